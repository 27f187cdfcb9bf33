/*
 * Implements a report list view on top of QTreeView. Rows and columns live in a TTavoDsgListModel;
 * a row may instead come from a TListRowSource until it is first edited. The view paints each row
 * itself in drawRow: a gradient bar, grid lines, an optional header-like first column, and elided
 * cell texts. paintEvent extends the grid below the last row, and event() draws the outer border.
 * Tooltips follow the mouse from row to row through viewportEvent, showHintAt and mouseMoveEvent,
 * with m_currentHint holding the text on show. Sorting is done once per setColumnSort call with
 * guardedMergeSort, then handed to the model as a new row order.
 */
#include "controls/tavo_dsg_list_view.h"

#include "controls/list_compare.h"
#include "controls/tavo_dsg_header_view_p.h"
#include "controls/tavo_dsg_list_model_p.h"
#include "controls/tavo_dsg_paint_p.h"
#include "controls/tavo_dsg_row_delegate_p.h"
#include "dialogs/wait_cursor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <optional>
#include <vector>

namespace {

// Colour of the grid between cells (the light grid of the classic report view).
const QColor kGridColor(226, 226, 226);

// Stable merge sort that stays inside its range even when the comparison is not a strict weak
// ordering (the numeric comparison treats two unreadable texts as equal to each other but not to
// everything else).
template <typename Less> void guardedMergeSort(std::vector<int> &items, Less less)
{
    // Bottom-up merge sort. Each pass writes every position of buffer once, because the lo loop
    // covers the whole range and the tail copies finish each pair of runs.
    std::vector<int> buffer(items.size());
    // Run widths double each pass. For 5 items, width 1 merges pairs (0,1) and (2,3) and copies 4
    // alone. Width 2 merges [0,2) with [2,4) and copies 4. Width 4 merges [0,4) with [4,5). The
    // next width, 8, ends the loop.
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
            // When lo + width runs past the end, mid and hi both clamp to size. The right run is
            // then empty and the left run is copied as is.
            const size_t mid = std::min(lo + width, items.size());
            const size_t hi = std::min(lo + 2 * width, items.size());
            size_t i = lo, j = mid, k = lo;
            // The right item is taken only when it is strictly less, so equal items keep their
            // input order. Every index stays below mid or hi whatever less returns, which is what
            // keeps an inconsistent comparison inside the range.
            while (i < mid && j < hi)
                buffer[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid)
                buffer[k++] = items[i++];
            while (j < hi)
                buffer[k++] = items[j++];
        }
        // Swapping makes buffer the result of this pass. The old contents become scratch space
        // that the next pass overwrites completely.
        items.swap(buffer);
    }
}

} // namespace

using namespace tavo_dsg;

// ---------------------------------------------------------------------------------------------
// View

TTavoDsgListView::TTavoDsgListView(QWidget *parent) : QTreeView(parent)
{
    // The colour set is loaded before anything can paint; setListViewStyle and setListViewColors
    // replace it later.
    m_colors.setStyle(dsStandard);

    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    // setFont sends a FontChange while m_header is still null, which is why changeEvent returns
    // early until the header exists.
    setFont(f);

    m_model = new TTavoDsgListModel(this);
    m_header = new TTavoDsgHeaderView(this);
    setHeader(m_header);
    // setModel installs a new selection model, so the selectionChanged connection below must come
    // after it.
    setModel(m_model);
    setItemDelegate(new TTavoDsgRowDelegate(this));

    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    header()->setStretchLastSection(false);
    viewport()->setMouseTracking(true);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);

    // selectedRow() is read after the change, so a cleared selection is reported as -1.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this]() { emit rowSelected(selectedRow()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
    connect(m_header, &QHeaderView::sectionClicked, this, &TTavoDsgListView::columnClicked);
    // Row painting positions its grid lines and texts from the section widths, so any resize
    // repaints every row.
    connect(m_header, &QHeaderView::sectionResized, this, [this]() { viewport()->update(); });
}

TTavoDsgListView::~TTavoDsgListView() = default;

// --- Columns ---

int TTavoDsgListView::addColumn(const QString &caption, int width, Qt::Alignment alignment)
{
    // Only the horizontal bits are kept: Qt::AlignRight | Qt::AlignVCenter is stored as
    // Qt::AlignRight.
    m_model->insertColumn(caption, alignment & Qt::AlignHorizontal_Mask);
    // insertColumn appends, so the new column is the last one, and its width is set by that index.
    const int c = int(m_model->columns.size()) - 1;
    setColumnWidth(c, width);
    return c;
}

void TTavoDsgListView::clearColumns()
{
    clearRows();
    m_model->removeAllColumns();
}

int TTavoDsgListView::columnCount() const
{
    return int(m_model->columns.size());
}

QString TTavoDsgListView::columnCaption(int column) const
{
    return column >= 0 && column < m_model->columns.size() ? m_model->columns.at(column).caption : QString();
}

void TTavoDsgListView::setColumnCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_model->columns.size())
        return;
    m_model->columns[column].caption = caption;
    // The header reads captions from the model, so the model announces the change before the
    // header is repainted.
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
    m_header->viewport()->update();
}

Qt::Alignment TTavoDsgListView::columnAlignment(int column) const
{
    return column >= 0 && column < m_model->columns.size() ? m_model->columns.at(column).alignment
                                                           : Qt::Alignment(Qt::AlignLeft);
}

void TTavoDsgListView::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= m_model->columns.size())
        return;
    m_model->columns[column].alignment = alignment & Qt::AlignHorizontal_Mask;
    repaintAll();
}

Qt::Alignment TTavoDsgListView::shownAlignment(int column) const
{
    // CenterCaption overrides whatever alignment column 0 was given.
    if (column == 0 && m_centerCaption)
        return Qt::AlignHCenter;
    const Qt::Alignment a = columnAlignment(column);
    // The combination is reduced to one of three values, with right taking precedence over centre.
    // AlignRight | AlignHCenter draws right-aligned; AlignJustify alone falls through to left.
    if (a & Qt::AlignRight)
        return Qt::AlignRight;
    if (a & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// --- Rows ---

int TTavoDsgListView::rowCount() const
{
    return m_model->count();
}

int TTavoDsgListView::addRow(const QStringList &cells, const QString &key)
{
    // The single row and its key are wrapped as one-element lists. An empty key is still passed as
    // one key for the row.
    m_model->appendRows({cells}, {key});
    // The index is only correct because appendRows adds at the end.
    return rowCount() - 1;
}

void TTavoDsgListView::addRows(const QList<QStringList> &rows, const QStringList &keys)
{
    m_model->appendRows(rows, keys);
}

void TTavoDsgListView::setRows(const QList<QStringList> &rows, const QStringList &keys)
{
    m_model->removeAllRows();
    m_model->appendRows(rows, keys);
}

void TTavoDsgListView::setRowSource(std::shared_ptr<const TListRowSource> source)
{
    m_model->setSource(std::move(source));
}

// Default lookup: one rowKey call per row until a match. A source that can index its keys may
// override it.
int TListRowSource::rowOfKey(const QString &key) const
{
    const int n = rowCount();
    for (int i = 0; i < n; ++i)
        if (rowKey(i) == key)
            return i;
    return -1;
}

void TTavoDsgListView::clearRows()
{
    m_model->removeAllRows();
}

void TTavoDsgListView::removeRow(int row)
{
    if (row >= 0 && row < rowCount())
        m_model->removeOneRow(row);
}

QString TTavoDsgListView::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return QString();
    const QStringList &cells = m_model->cellsOf(row);
    return column < cells.size() ? cells.at(column) : QString();
}

void TTavoDsgListView::setCellText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // Must precede any write to m_model->rows. While a source is set, that list does not yet hold
    // the rows.
    m_model->takeSourceRows();
    QStringList &cells = m_model->rows[row].cells;
    // Short rows are padded with empty cells. A row of 2 cells set at column 4 gains three empties
    // and ends with 5 cells.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    const QModelIndex i = m_model->index(row, column);
    emit m_model->dataChanged(i, i, {Qt::DisplayRole});
}

QString TTavoDsgListView::shownText(int row, int column) const
{
    // Row numbers are 1-based positions, not stored text, so they follow sorting and removal.
    if (column == 0 && m_indexDraw && row >= 0 && row < rowCount())
        return QString::number(row + 1);
    return cellText(row, column);
}

QList<int> TTavoDsgListView::columnWidths() const
{
    QList<int> widths;
    const int cols = columnCount();
    widths.reserve(cols);
    for (int c = 0; c < cols; ++c)
        widths.append(columnWidth(c));
    return widths;
}

TListSnapshot TTavoDsgListView::snapshot() const
{
    TListSnapshot snap;
    const int cols = columnCount();
    snap.columns.reserve(cols);
    for (int c = 0; c < cols; ++c)
        snap.columns.append({columnCaption(c), columnWidth(c), shownAlignment(c)});
    const int rows = rowCount();
    snap.rows.reserve(rows);
    snap.keys.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        cells.reserve(cols);
        for (int c = 0; c < cols; ++c)
            cells.append(shownText(r, c));
        snap.rows.append(cells);
        snap.keys.append(rowKey(r));
    }
    return snap;
}

QStringList TTavoDsgListView::rowCells(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->cellsOf(row) : QStringList();
}

QString TTavoDsgListView::rowKey(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->keyOf(row) : QString();
}

void TTavoDsgListView::setRowKey(int row, const QString &key)
{
    if (row < 0 || row >= rowCount())
        return;
    m_model->takeSourceRows();
    m_model->rows[row].key = key;
}

int TTavoDsgListView::rowOfKey(const QString &key) const
{
    // With a source, lookup goes to the source, which may answer faster than the scan below.
    if (m_model->source)
        return m_model->source->rowOfKey(key);
    for (int i = 0; i < rowCount(); ++i) {
        if (m_model->rows.at(i).key == key)
            return i;
    }
    return -1;
}

bool TTavoDsgListView::isRowChecked(int row) const
{
    return row >= 0 && row < rowCount() && m_model->checkedOf(row);
}

void TTavoDsgListView::setRowChecked(int row, bool checked)
{
    if (row < 0 || row >= rowCount())
        return;
    m_model->takeSourceRows();
    m_model->rows[row].checked = checked;
    // Only the viewport is repainted; the model is not told. The mark shows only while CheckedOn
    // is set.
    viewport()->update();
}

// --- Selection ---

int TTavoDsgListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Selection mode is single, so at most one row is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString TTavoDsgListView::selectedKey() const
{
    return rowKey(selectedRow());
}

void TTavoDsgListView::selectRow(int row, bool ensureVisible)
{
    if (row < 0 || row >= rowCount()) {
        // Out-of-range input, including -1, clears the selection but leaves the current index
        // where it was.
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = m_model->index(row, 0);
    // ClearAndSelect with Rows moves the current index and selects the whole row in one step.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (ensureVisible)
        ensureRowVisible(row);
}

void TTavoDsgListView::ensureRowVisible(int row)
{
    if (row >= 0 && row < rowCount())
        scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
}

int TTavoDsgListView::rowAt(const QPoint &viewportPos) const
{
    const QModelIndex i = indexAt(viewportPos);
    if (i.isValid())
        return i.row();
    // Right of the last column still belongs to the row.
    const QModelIndex first = indexAt(QPoint(header()->sectionViewportPosition(0), viewportPos.y()));
    // A point below the last row finds no index in column 0 either, so it yields -1.
    return first.isValid() ? first.row() : -1;
}

int TTavoDsgListView::FindSubItem(int SubIndex, const QString &FindString, bool AutoSelect)
{
    if (FindString.isEmpty() || rowCount() == 0)
        return -1;
    // The wait cursor stays up until the function returns, including the early return on a match.
    zx::WaitCursor wait;
    bool cleared = false;
    for (int row = 0; row < rowCount(); ++row) {
        // Column SubIndex + 1: SubIndex -1 searches the captions. A column beyond a row's cells
        // reads as empty and never matches.
        if (cellText(row, SubIndex + 1).contains(FindString, Qt::CaseInsensitive)) {
            if (AutoSelect)
                selectRow(row, true);
            return row;
        }
        // The selection is cleared at most once, at the first non-matching row. A match in row 0
        // leaves it untouched.
        if (!cleared) {
            selectionModel()->clearSelection();
            cleared = true;
        }
    }
    return -1;
}

QString TTavoDsgListView::hintText(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    QString text;
    // With IndexDraw on, column 0 shows only the row number, so the caption line is left out.
    if (!m_indexDraw)
        text = columnCaption(0) + QStringLiteral(": ") + cellText(row, 0) + QLatin1Char('\n');
    // Columns Name, Size, Date with cells a, 1, x give "Name: a\nSize: 1\nDate: x". A sub-item
    // whose caption is empty contributes only its text.
    for (int sub = 0; sub + 1 < columnCount(); ++sub) {
        if (sub > 0)
            text += QLatin1Char('\n');
        const QString caption = columnCaption(sub + 1);
        if (!caption.isEmpty())
            text += caption + QStringLiteral(": ");
        text += cellText(row, sub + 1);
    }
    return text;
}

// --- Look ---

void TTavoDsgListView::repaintAll()
{
    // allChanged lets the model report every cell; the widget and header repaints cover the header
    // gradient and border.
    m_model->allChanged();
    viewport()->update();
    m_header->viewport()->update();
    update();
}

void TTavoDsgListView::setSelBold(bool on)
{
    m_selBold = on;
    viewport()->update();
}

void TTavoDsgListView::setDrawMods(bool on)
{
    m_drawMods = on;
    viewport()->update();
}

void TTavoDsgListView::setIndexDraw(bool on)
{
    // Returning early on no change avoids announcing column 0 texts needlessly.
    if (m_indexDraw == on)
        return;
    m_indexDraw = on;
    // Column 0 switches between caption and row number, so its shown texts are announced as
    // changed.
    m_model->columnShownTextsChanged(0);
    viewport()->update();
}

void TTavoDsgListView::setFixedCols(bool on)
{
    m_fixedCols = on;
    repaintAll();
}

void TTavoDsgListView::setCheckedOn(bool on)
{
    m_checkedOn = on;
    viewport()->update();
}

void TTavoDsgListView::setHeaderFrame(bool on)
{
    m_headerFrame = on;
    repaintAll();
}

void TTavoDsgListView::setCenterCaption(bool on)
{
    m_centerCaption = on;
    repaintAll();
}

void TTavoDsgListView::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void TTavoDsgListView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void TTavoDsgListView::setBorderVisible(bool on)
{
    m_borderVisible = on;
    // The frame is switched with the border so that event() never draws the border over an area
    // the frame does not reserve.
    setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    update();
}

void TTavoDsgListView::setListViewColors(const TListViewColors &colors)
{
    m_colors = colors;
    repaintAll();
}

void TTavoDsgListView::setListViewStyle(TDSGStyle style)
{
    m_colors.setStyle(style);
    repaintAll();
}

void TTavoDsgListView::setColumnSort(int column)
{
    // The column is recorded even when it is out of range or there is nothing to sort.
    m_columnSort = column;
    if (column < 0 || column >= columnCount() || rowCount() < 2)
        return;

    // The rows must be held by the view before their order can be changed.
    m_model->takeSourceRows();
    const QList<TTavoDsgListModel::Row> &rows = m_model->rows;
    std::vector<int> order(size_t(rows.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);

    // cellText reads the stored text, so sorting by column 0 uses captions even while row numbers
    // are shown.
    auto text = [&](int row) { return cellText(row, column); };
    switch (m_sortStyle) {
    case sNumeric: {
        // Each text is parsed once, so n parses are done rather than two for every comparison.
        std::vector<zx::ListInteger> keys(order.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = zx::parseListInteger(text(int(i)));
        guardedMergeSort(order, [&](int a, int b) {
            const zx::ListInteger &x = keys[size_t(a)];
            const zx::ListInteger &y = keys[size_t(b)];
            // Two keys that are both incomplete compare equal, so they keep their order among
            // themselves. If either key is complete, plain value order decides.
            return (x.complete || y.complete) && x.value < y.value;
        });
        break;
    }
    case sDateTime: {
        std::vector<std::optional<double>> keys(order.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = zx::parseListDateTime(text(int(i)));
        guardedMergeSort(order, [&](int a, int b) {
            const std::optional<double> &x = keys[size_t(a)];
            const std::optional<double> &y = keys[size_t(b)];
            // Two missing dates compare equal. A missing date paired with a present one counts as
            // 0.0.
            return (x || y) && x.value_or(0.0) < y.value_or(0.0);
        });
        break;
    }
    case sAlphaNum:
        // No cache is used here: both texts are fetched for every comparison.
        guardedMergeSort(order, [&](int a, int b) { return QString::localeAwareCompare(text(a), text(b)) < 0; });
        break;
    }
    // order lists the old row indices in their new sequence.
    m_model->reorder(order);
    if (m_indexDraw)
        m_model->columnShownTextsChanged(0);
    viewport()->update();
}

int TTavoDsgListView::rowHeight() const
{
    // A font 16 pixels high still gets 20; one 18 pixels high gets 22.
    return std::max(20, QFontMetrics(font()).height() + 4);
}

// --- Painting ---

void TTavoDsgListView::drawRow(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const int top = option.rect.top();
    const int h = option.rect.height();
    const int bottom = top + h;
    const int left = header()->sectionViewportPosition(0);
    const int right = left + header()->length();
    // The row is selected if any index in it is; with SelectRows that is the whole row.
    const bool selected = selectionModel()->isRowSelected(row, QModelIndex());
    const bool focused = hasFocus();
    const TListViewColors &c = m_colors;

    p->save();

    // Background.
    QColor g1, g2;
    // Priority runs: selected with focus, selected without focus, odd rows (the 2nd, 4th, … on
    // screen) while DrawMods is on, then plain. This is why focus events repaint the viewport.
    if (selected && focused) {
        g1 = c.BarFocused1;
        g2 = c.BarFocused2;
    } else if (selected) {
        g1 = c.BarSelected1;
        g2 = c.BarSelected2;
    } else if (m_drawMods && row % 2 == 1) {
        g1 = c.ModsColor1;
        g2 = c.ModsColor2;
    } else {
        g1 = c.BarColor1;
        g2 = c.BarColor2;
    }
    // The bar covers only the columns' span; the viewport to the right keeps its white base.
    fillVerticalGradient(p, QRect(left, top, right - left, h), g1, g2);

    const int columns = columnCount();
    if (m_gridLines) {
        p->setPen(kGridColor);
        Lines grid;
        // One pixel up from the row's bottom and each column's last pixel column, matching the
        // grid paintEvent draws below the rows.
        hLine(grid, left, right, bottom - 1);
        for (int j = 0; j < columns; ++j) {
            if (!isColumnHidden(j))
                vLine(grid, header()->sectionViewportPosition(j) + columnWidth(j) - 1, top, bottom);
        }
        drawLines(p, grid);
    }

    // Fixed first column, drawn like a header cell.
    const int w0 = columns > 0 ? columnWidth(0) : 0;
    if (m_fixedCols && columns > 0) {
        // For h = 20, an unselected row splits at top + 6 and a selected one at top + 10. The
        // selected second band mirrors the first, so the cell looks pressed.
        const int split = top + (selected ? h / 2 : h / 3);
        fillVerticalGradient(p, QRect(left, top, w0, split - top), c.HeaderColor1, c.HeaderColor2);
        if (selected)
            fillVerticalGradient(p, QRect(left, split, w0, bottom - split), c.HeaderColor2, c.HeaderColor1);
        else
            fillVerticalGradient(p, QRect(left, split, w0, bottom - split), c.HeaderColor3, c.HeaderColor4);
        if (m_headerFrame) {
            p->setPen(c.LineColor);
            // The frame lines stop two pixels above the row's bottom, leaving the grid line below
            // them.
            hLine(p, left, left + w0, bottom - 2);
            vLine(p, left + w0 - 1, top, bottom - 2);
        }
    }

    // Text colour and weight.
    const bool checked = m_checkedOn && m_model->checkedOf(row);
    // Checked rows are drawn dark red, or a dim red when disabled, but only while CheckedOn is
    // set.
    QColor textColor;
    if (isEnabled())
        textColor = checked ? QColor(139, 0, 0) : QColor(Qt::black);
    else
        textColor = checked ? QColor(139, 58, 58) : QColor(128, 128, 128);
    QFont f = font();
    f.setBold(m_selBold && selected);
    p->setFont(f);
    p->setPen(textColor);
    // A text wider than its cell ends in a visible mark (the hint shows it whole): clipped at
    // the cell's edge, a right-aligned number would lose its leading digits and read as another.
    const QFontMetrics fm(f);
    // The text is taken by value so the copy can be changed. Line breaks become spaces before
    // eliding, so the width is measured on the single line that is drawn.
    const auto fitted = [&fm](QString text, int width) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')); // one line
        return fm.elidedText(text, Qt::ElideRight, width);
    };

    for (int j = 0; j < columns; ++j) {
        if (isColumnHidden(j))
            continue;
        const int cx = header()->sectionViewportPosition(j);
        const int wj = columnWidth(j);
        if (j == 0 && m_indexDraw) {
            // Row numbers sit right-aligned with a 6-pixel right margin and no left margin. They
            // are neither clipped nor checked for width.
            const QRect r(QPoint(left, top + 1), QPoint(left + w0 - 6 - 1, bottom - 1));
            p->drawText(r, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                        fitted(QString::number(row + 1), r.width()));
            continue;
        }
        const Qt::Alignment a = shownAlignment(j);
        // Right-aligned text gets 6 pixels of margin on both sides, other text only on the left.
        // For cx = 100 and wj = 80, r spans 106..173 (68 px) right-aligned, or 106..179 (74 px)
        // otherwise.
        const int textRight = (a & Qt::AlignRight) ? cx + wj - 6 : cx + wj;
        const QRect r(QPoint(cx + 6, top + 1), QPoint(textRight - 1, bottom - 1));
        // Columns of 6 pixels or less, or 12 or less when right-aligned, leave no room and draw
        // nothing.
        if (r.width() <= 0)
            continue;
        p->save();
        // The clip keeps a glyph from spilling into the next cell; save and restore limit it to
        // this cell.
        p->setClipRect(r, Qt::IntersectClip);
        p->drawText(r, int(a | Qt::AlignTop | Qt::TextSingleLine), fitted(cellText(row, j), r.width()));
        p->restore();
    }
    p->restore();
}

void TTavoDsgListView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!m_gridLines || columnCount() == 0)
        return;
    // The grid continues below the last row, as in the classic report view.
    int y = 0;
    if (rowCount() > 0) {
        // The last row's rectangle is in viewport coordinates, so when it lies below the visible
        // area y passes bottom and nothing is drawn.
        const QRect last = visualRect(m_model->index(rowCount() - 1, 0));
        y = last.bottom() + 1;
    }
    const int bottom = viewport()->height();
    if (y >= bottom)
        return;
    QPainter p(viewport());
    p.setPen(kGridColor);
    const int left = header()->sectionViewportPosition(0);
    const int right = left + header()->length();
    // Using rowHeight keeps the continued lines on the same pitch as the real rows.
    const int h = rowHeight();
    Lines grid;
    for (int j = 0; j < columnCount(); ++j) {
        if (!isColumnHidden(j))
            vLine(grid, header()->sectionViewportPosition(j) + columnWidth(j) - 1, y, bottom);
    }
    // With y = 100, h = 20 and bottom = 150, lines fall at 119 and 139, each on a row's would-be
    // bottom pixel.
    for (int ly = y + h - 1; ly < bottom; ly += h)
        hLine(grid, left, right, ly);
    drawLines(&p, grid);
}

bool TTavoDsgListView::event(QEvent *event)
{
    const bool result = QTreeView::event(event);
    // For a scroll area, paintEvent paints the viewport, so the border on the widget itself is
    // drawn here. It goes on top of the frame the base handler just painted. The rectangle shrinks
    // by one so its right and bottom edges fall inside.
    if (event->type() == QEvent::Paint && m_borderVisible) {
        QPainter p(this);
        p.setPen(m_borderColor);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return result;
}

void TTavoDsgListView::showHintAt(const QPoint &viewportPos, const QPoint &globalPos)
{
    const int row = rowAt(viewportPos);
    const QString text = hintText(row);
    if (text.isEmpty()) {
        m_currentHint.clear();
        QToolTip::hideText();
        return;
    }
    // The same text already on screen is left alone rather than shown again.
    if (text == m_currentHint && QToolTip::isVisible())
        return;
    m_currentHint = text;
    QToolTip::hideText(); // withdraw the old hint so the new one shows at once
    const QRect rowRect = visualRect(m_model->index(row, 0));
    // The hint stays while the mouse is within the row's band across the whole viewport. It shows
    // for at most 10 seconds.
    QToolTip::showText(globalPos, text, viewport(), QRect(0, rowRect.top(), viewport()->width(), rowRect.height()),
                       10000);
}

bool TTavoDsgListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        showHintAt(help->pos(), help->globalPos());
        // Returning true keeps the base view from showing a tooltip of its own.
        return true;
    }
    if (event->type() == QEvent::Leave)
        m_currentHint.clear();
    return QTreeView::viewportEvent(event);
}

void TTavoDsgListView::mouseMoveEvent(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
    // A hint already showing follows the mouse from row to row.
    if (QToolTip::isVisible() && !m_currentHint.isEmpty()) {
        const QString text = hintText(rowAt(event->position().toPoint()));
        // Moving onto a row without a hint also goes through showHintAt, which hides the tooltip.
        if (text != m_currentHint)
            showHintAt(event->position().toPoint(), event->globalPosition().toPoint());
    }
}

void TTavoDsgListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Both keys are taken here and not passed on; -1 is emitted when nothing is selected.
        emit enterPressed(selectedRow());
        event->accept();
        return;
    case Qt::Key_Delete:
        emit deletePressed(selectedRow());
        event->accept();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void TTavoDsgListView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    // The selected bar's colours depend on focus, so every row may need repainting.
    viewport()->update();
}

void TTavoDsgListView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void TTavoDsgListView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    if (!m_header)
        return; // still under construction
    if (event->type() == QEvent::FontChange) {
        m_header->setFont(font());
        m_header->updateGeometry();
        // Row height follows the font, so items are laid out again and the scroll ranges
        // recomputed.
        doItemsLayout();
        updateGeometries();
    } else if (event->type() == QEvent::EnabledChange) {
        // Text colours depend on isEnabled, so every cell is drawn again.
        repaintAll();
    }
}
