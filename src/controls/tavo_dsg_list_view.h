#pragma once

#include "controls/tavo_dsg_styles.h"

#include <QStringList>
#include <QTreeView>

#include <memory>

class TTavoDsgListModel;
class TTavoDsgHeaderView;

// A copy of what a list view shows, taken at one moment: columns with their widths, the shown
// texts and the keys.
struct TListSnapshot
{
    struct Column
    {
        QString caption;
        int width = 0;                           // screen pixels, as the user sized it
        Qt::Alignment alignment = Qt::AlignLeft; // as drawn: left, right or centred
    };
    QList<Column> columns;
    QList<QStringList> rows; // shown texts: column 0 is the row number while IndexDraw is on
    QStringList keys;        // one per row
};

// Rows a list view reads only when it needs them, for lists of very many rows of which a screenful
// is drawn: the view keeps nothing per row until a row is changed.
class TListRowSource
{
public:
    virtual ~TListRowSource() = default;
    virtual int rowCount() const = 0;
    // The row's cells, column 0 (the caption) first.
    virtual QStringList rowCells(int row) const = 0;
    virtual QString rowKey(int row) const = 0;
    // First row carrying the key, or -1.
    virtual int rowOfKey(const QString &key) const;
};

// Report list view with its own row and header painting: gradient rows, alternate shading, an
// optional fixed first column with row numbers, a bold selected row, a framed gradient header,
// a one-pixel border and a hint showing the whole row under the mouse. Rows are held in an internal
// table model, so filling tens of thousands of rows costs no per-item widgets.
//
// Column 0 holds the row's caption, column i + 1 its sub-item i. Each row may carry a key string
// (the record it stands for) and a checked flag.
class TTavoDsgListView : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(bool SelBold READ selBold WRITE setSelBold)
    Q_PROPERTY(bool DrawMods READ drawMods WRITE setDrawMods)
    Q_PROPERTY(bool IndexDraw READ indexDraw WRITE setIndexDraw)
    Q_PROPERTY(bool FixedCols READ fixedCols WRITE setFixedCols)
    Q_PROPERTY(bool CheckedOn READ checkedOn WRITE setCheckedOn)
    Q_PROPERTY(bool HeaderFrame READ headerFrame WRITE setHeaderFrame)
    Q_PROPERTY(bool CenterCaption READ centerCaption WRITE setCenterCaption)
    Q_PROPERTY(int ColumnSort READ columnSort WRITE setColumnSort)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)

public:
    explicit TTavoDsgListView(QWidget *parent = nullptr);
    ~TTavoDsgListView() override;

    // --- Columns ---
    // Appends a column; returns its index. Alignment: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    int addColumn(const QString &caption, int width, Qt::Alignment alignment = Qt::AlignLeft);
    // Removes every row and every column.
    void clearColumns();
    int columnCount() const;
    QString columnCaption(int column) const;
    void setColumnCaption(int column, const QString &caption);
    Qt::Alignment columnAlignment(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // The alignment the column is drawn with (column 0 centred while CenterCaption is on).
    Qt::Alignment shownAlignment(int column) const;
    // Widths: QTreeView::columnWidth() / setColumnWidth(); the user may resize columns.
    // Every column's width as shown now, in column order.
    QList<int> columnWidths() const;

    // --- Rows ---
    int rowCount() const;
    // Appends one row (cells[0] is the caption); returns its index.
    int addRow(const QStringList &cells, const QString &key = QString());
    // Appends many rows at once; keys may be empty or one per row.
    void addRows(const QList<QStringList> &rows, const QStringList &keys = QStringList());
    // Replaces every row.
    void setRows(const QList<QStringList> &rows, const QStringList &keys = QStringList());
    // Replaces every row by the source's, read as they are drawn or asked for. Changing a row
    // (adding, removing, sorting, a cell, a key, a check mark) first copies every row into the view.
    void setRowSource(std::shared_ptr<const TListRowSource> source);
    void clearRows();
    void removeRow(int row);
    // The stored text of a cell (caption for column 0); empty for an absent cell.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // The text the row shows in that column: the row number in column 0 while IndexDraw is on.
    QString shownText(int row, int column) const;
    QStringList rowCells(int row) const;
    QString rowKey(int row) const;
    void setRowKey(int row, const QString &key);
    // First row carrying the key, or -1.
    int rowOfKey(const QString &key) const;
    // Columns and rows as shown now.
    TListSnapshot snapshot() const;
    bool isRowChecked(int row) const;
    void setRowChecked(int row, bool checked);

    // --- Selection ---
    // The selected row, or -1.
    int selectedRow() const;
    // The selected row's key, or empty text.
    QString selectedKey() const;
    // Selects the row (and makes it current); -1 clears the selection.
    void selectRow(int row, bool ensureVisible = true);
    void ensureRowVisible(int row);
    // The row at a point of the viewport, or -1.
    int rowAt(const QPoint &viewportPos) const;

    // First row whose sub-item SubIndex (column SubIndex + 1) contains FindString, ignoring letter
    // case; -1 when none. With AutoSelect the row found is selected and scrolled into view. Every
    // row passed that does not match clears the selection.
    int FindSubItem(int SubIndex, const QString &FindString, bool AutoSelect);

    // The hint shown while the mouse is over the row: "caption: text" lines; empty for -1.
    QString hintText(int row) const;

    // --- Look ---
    bool selBold() const { return m_selBold; }
    void setSelBold(bool on);
    bool drawMods() const { return m_drawMods; }
    void setDrawMods(bool on);
    bool indexDraw() const { return m_indexDraw; }
    void setIndexDraw(bool on);
    bool fixedCols() const { return m_fixedCols; }
    void setFixedCols(bool on);
    bool checkedOn() const { return m_checkedOn; }
    void setCheckedOn(bool on);
    bool headerFrame() const { return m_headerFrame; }
    void setHeaderFrame(bool on);
    bool centerCaption() const { return m_centerCaption; }
    void setCenterCaption(bool on);
    bool gridLines() const { return m_gridLines; }
    void setGridLines(bool on);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    // The one-pixel border; off for lists that sit borderless on a picture.
    bool borderVisible() const { return m_borderVisible; }
    void setBorderVisible(bool on);

    const TListViewColors &listViewColors() const { return m_colors; }
    void setListViewColors(const TListViewColors &colors);
    TDSGStyle listViewStyle() const { return m_colors.Style; }
    // Loads the style's colour set.
    void setListViewStyle(TDSGStyle style);

    TSortStyle sortStyle() const { return m_sortStyle; }
    void setSortStyle(TSortStyle style) { m_sortStyle = style; }
    int columnSort() const { return m_columnSort; }
    // Sorts the rows once, ascending, by that column with the current SortStyle; -1 or an index
    // beyond the last column only records the value.
    void setColumnSort(int column);

    // Height of every row: at least 20 pixels, more when the font needs it.
    int rowHeight() const;

signals:
    // The selection changed (row -1: nothing selected).
    void rowSelected(int row);
    void rowDoubleClicked(int row);
    void enterPressed(int row);
    void deletePressed(int row);
    void columnClicked(int column);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TTavoDsgHeaderView;
    friend class TTavoDsgListModel;

    void repaintAll();
    void showHintAt(const QPoint &viewportPos, const QPoint &globalPos);

    TTavoDsgListModel *m_model = nullptr;
    TTavoDsgHeaderView *m_header = nullptr;
    TListViewColors m_colors;
    QColor m_borderColor{159, 174, 194};
    TSortStyle m_sortStyle = sAlphaNum;
    int m_columnSort = -1;
    bool m_selBold = true;
    bool m_drawMods = true;
    bool m_indexDraw = false;
    bool m_fixedCols = false;
    bool m_checkedOn = false;
    bool m_headerFrame = true;
    bool m_centerCaption = false;
    bool m_gridLines = true;
    bool m_borderVisible = true;
    QString m_currentHint;
};
