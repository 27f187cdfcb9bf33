/*
 * Holds the list box's entries in a vector whose order is the row order, and shows them to the
 * view as a flat list of selectable, non-editable rows. Each Entry carries its list text, optional
 * TItemData and the card height, which data() hands out as the size hint. The box and its delegate
 * read the vector directly; the box adds and removes rows through append, appendAll, removeAt and
 * clear, which wrap the change in the matching begin/end notifications, and calls changed() after
 * editing an entry's data in place.
 */
#pragma once

// The meter list box's entries (private to the control library).

#include "controls/tavo_data_lines_list_box.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

class TTavoDataLinesModel : public QAbstractListModel
{
public:
    struct Entry
    {
        // The DisplayRole text; for entries with data, the title given when adding.
        QString text;
        // Null for entries made by addItem.
        std::unique_ptr<TItemData> data;
        int height = 0;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent has no children, which keeps the list flat.
        return parent.isValid() ? 0 : int(entries.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(entries.size()))
            return QVariant();
        const Entry &e = entries[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return e.text;
        case Qt::AccessibleTextRole:
            // Accessible name: the current title for entries with data, else the list text.
            return e.data ? e.data->Title : e.text;
        case Qt::AccessibleDescriptionRole: {
            if (!e.data)
                return QString();
            QStringList parts;
            if (!e.data->Header.isEmpty())
                parts.append(e.data->Header);
            // Description: the header if present, then each data line, one per text line; empty
            // without data.
            parts.append(e.data->Lines);
            return parts.join(QLatin1Char('\n'));
        }
        case Qt::SizeHintRole:
            // Width 1; only the height comes from the entry.
            return QSize(1, e.height);
        default:
            return QVariant();
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

    void append(Entry entry)
    {
        const int row = int(entries.size());
        beginInsertRows(QModelIndex(), row, row);
        entries.push_back(std::move(entry));
        endInsertRows();
    }
    void appendAll(std::vector<Entry> &&more)
    {
        // Returning early avoids beginInsertRows with a last row below the first.
        if (more.empty())
            return;
        const int row = int(entries.size());
        beginInsertRows(QModelIndex(), row, row + int(more.size()) - 1);
        for (Entry &e : more)
            entries.push_back(std::move(e));
        endInsertRows();
    }
    void removeAt(int row)
    {
        // No bounds check: the box passes rows it has checked or found.
        beginRemoveRows(QModelIndex(), row, row);
        entries.erase(entries.begin() + row);
        endRemoveRows();
    }
    void clear()
    {
        // With no rows, beginRemoveRows would get a last row of -1, so empty returns early.
        if (entries.empty())
            return;
        beginRemoveRows(QModelIndex(), 0, int(entries.size()) - 1);
        entries.clear();
        endRemoveRows();
    }
    void changed(int row)
    {
        const QModelIndex i = index(row, 0);
        emit dataChanged(i, i);
    }

    std::vector<Entry> entries;
};
