/*
 * Holds the report list view's columns and rows as a Qt table model. The rows are either kept in
 * its own list or read on demand from a shared TListRowSource. While a source is set, the rows
 * list stays empty. Every change to single rows (append, remove one, reorder) first calls
 * takeSourceRows, which copies the source into rows and drops it. Displayed text and alignment are
 * not stored per cell but are asked of the view through shownText and shownAlignment.
 */
#pragma once

// The report list view's rows and columns (private to the control library).

#include "controls/tavo_dsg_list_view.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>

class TTavoDsgListModel : public QAbstractTableModel
{
public:
    struct Column
    {
        QString caption;
        Qt::Alignment alignment;
    };
    struct Row
    {
        QStringList cells;
        QString key;
        bool checked = false;
    };

    explicit TTavoDsgListModel(TTavoDsgListView *view) : QAbstractTableModel(view), m_view(view) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : count(); }
    // Reads the source's row count while a source is set, otherwise the size of the model's own
    // list.
    int count() const { return source ? source->rowCount() : int(rows.size()); }

    // A row's cells and key, from the source while there is one. The source's last row is kept, as
    // a row is asked for once per column when it is drawn.
    const QStringList &cellsOf(int row) const
    {
        if (!source)
            return rows.at(row).cells;
        // The cache is mutable so that this const accessor can refill it. The returned reference
        // stays valid only until another row is asked for.
        if (row != m_cachedRow) {
            m_cachedCells = source->rowCells(row);
            m_cachedRow = row;
        }
        return m_cachedCells;
    }
    QString keyOf(int row) const { return source ? source->rowKey(row) : rows.at(row).key; }
    // Rows that come from a source are never checked.
    bool checkedOf(int row) const { return !source && rows.at(row).checked; }

    // Replaces the rows by the source's (none for null).
    void setSource(std::shared_ptr<const TListRowSource> rowSource)
    {
        removeAllRows();
        // A null or empty source is not stored, so count() stays 0 and no rows are announced.
        if (!rowSource || rowSource->rowCount() <= 0)
            return;
        beginInsertRows(QModelIndex(), 0, rowSource->rowCount() - 1);
        // The source is assigned between begin and end, so attached views see the old count of 0
        // until the insertion is complete.
        source = std::move(rowSource);
        m_cachedRow = -1;
        endInsertRows();
    }
    // Copies the source's rows into the model, before a row is changed.
    void takeSourceRows()
    {
        if (!source)
            return;
        // Moving the source out makes count() read the own list from here on. No model signals are
        // sent because the row count and contents stay the same; rows were empty while the source
        // was set.
        const std::shared_ptr<const TListRowSource> from = std::move(source);
        source.reset();
        m_cachedRow = -1;
        m_cachedCells.clear();
        const int n = from->rowCount();
        rows.reserve(n);
        for (int i = 0; i < n; ++i)
            rows.append(Row{from->rowCells(i), from->rowKey(i), false});
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return m_view->shownText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_view->shownAlignment(index.column()) | Qt::AlignTop);
        // No check state is reported, so views draw no check boxes even for rows marked checked.
        case Qt::CheckStateRole:
            return QVariant();
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
            return QVariant();
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return columns.at(section).caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_view->shownAlignment(section) | Qt::AlignVCenter);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

    void appendRows(const QList<QStringList> &cells, const QStringList &keys)
    {
        if (cells.isEmpty())
            return;
        takeSourceRows();
        const int first = int(rows.size());
        // Appending 3 rows after 10 existing ones announces rows 10 to 12.
        beginInsertRows(QModelIndex(), first, first + int(cells.size()) - 1);
        rows.reserve(rows.size() + cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i)
            rows.append(Row{cells.at(i), i < keys.size() ? keys.at(i) : QString(), false});
        endInsertRows();
    }
    void removeAllRows()
    {
        // There is nothing to announce, but a source is still dropped.
        if (count() == 0) {
            source.reset();
            return;
        }
        beginRemoveRows(QModelIndex(), 0, count() - 1);
        rows.clear();
        source.reset();
        m_cachedRow = -1;
        m_cachedCells.clear();
        endRemoveRows();
    }
    void removeOneRow(int row)
    {
        takeSourceRows();
        // The row must be an existing index; it is checked only by QList.
        beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        endRemoveRows();
        // Row numbers below the removed row close up.
        if (m_view->indexDraw() && row < rows.size())
            emit dataChanged(index(row, 0), index(int(rows.size()) - 1, 0), {Qt::DisplayRole});
    }
    void insertColumn(const QString &caption, Qt::Alignment alignment)
    {
        const int c = int(columns.size());
        beginInsertColumns(QModelIndex(), c, c);
        columns.append(Column{caption, alignment});
        endInsertColumns();
    }
    void removeAllColumns()
    {
        if (columns.isEmpty())
            return;
        beginRemoveColumns(QModelIndex(), 0, int(columns.size()) - 1);
        columns.clear();
        endRemoveColumns();
    }
    // Puts the rows into the given order (order[k] = old index of the row that becomes row k).
    void reorder(const std::vector<int> &order)
    {
        takeSourceRows();
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // This is the inverse of order, mapping an old index to a new one: order {2,0,1} gives
        // newIndexOf {1,2,0}. The order must list every row exactly once.
        std::vector<int> newIndexOf(order.size());
        QList<Row> sorted;
        sorted.reserve(rows.size());
        for (size_t k = 0; k < order.size(); ++k) {
            sorted.append(std::move(rows[order[k]]));
            newIndexOf[size_t(order[k])] = int(k);
        }
        rows = std::move(sorted);
        // Persistent indexes, such as the selection and the current item, are moved to the new
        // positions so that they follow their rows.
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from)
            to.append(index(newIndexOf[size_t(i.row())], i.column()));
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    void columnShownTextsChanged(int column)
    {
        // A column number past the end is ignored.
        if (count() > 0 && column < columns.size())
            emit dataChanged(index(0, column), index(count() - 1, column), {Qt::DisplayRole});
    }
    void allChanged()
    {
        if (count() > 0 && !columns.isEmpty())
            emit dataChanged(index(0, 0), index(count() - 1, int(columns.size()) - 1));
        // Header captions are refreshed even when there are no rows.
        if (!columns.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(columns.size()) - 1);
    }

    // A column's position in this list is its column number in the model.
    QList<Column> columns;
    // The rows; empty while a source gives them.
    QList<Row> rows;
    // Takes precedence over rows everywhere while it is set.
    std::shared_ptr<const TListRowSource> source;

private:
    TTavoDsgListView *m_view;
    // -1 means nothing is cached; it is reset whenever the source changes or is dropped.
    mutable int m_cachedRow = -1;
    mutable QStringList m_cachedCells;
};
