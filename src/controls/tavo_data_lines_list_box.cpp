/*
 * Implements the card list box on a QListView: the entries live in a private list model that the
 * box owns, and a friend delegate paints each card from its entry and from the box's look fields.
 * Entries get their card height once, when appended, from the current fonts and the ShowLines
 * flag; later look changes only repaint. Lookups by ID take the first entry with data carrying
 * that ID, and accessors of the selection go through selectedData(), which yields nullptr both
 * without a selection and for an entry without data. Click, key and focus handling turn view
 * events into the box's own signals and its focused colour scheme.
 */
#include "controls/tavo_data_lines_list_box.h"

#include "controls/tavo_data_lines_delegate_p.h"
#include "controls/tavo_data_lines_look_p.h"
#include "controls/tavo_data_lines_model_p.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <vector>

// ---------------------------------------------------------------------------------------------

TTavoDataLinesListBox::TTavoDataLinesListBox(QWidget *parent) : QListView(parent)
{
    // The control's own font is the title font; header and line fonts pass through ownFont so they
    // do not take on the bold weight when painted on this widget.
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(10);
    title.setBold(true);
    setFont(title);
    QFont header(QStringLiteral("Arial"));
    header.setPointSize(9);
    m_fontHeader = ownFont(header);
    QFont lines(QStringLiteral("Arial"));
    lines.setPointSize(8);
    m_fontLines = ownFont(lines);

    // Model and delegate are parented to the box and go with it.
    m_model = new TTavoDataLinesModel(this);
    setModel(m_model);
    setItemDelegate(new TTavoDataLinesDelegate(this));

    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    // Cards differ in height, so every row's size hint has to be asked for.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Texts are elided to the card's width instead of scrolling sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by pixels rather than by whole items, since cards differ in height.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);

    // A click on empty space below the last card gives an invalid index and emits nothing.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit itemClicked();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit itemDoubleClicked();
    });
    // The top separator of a card lies outside its own rectangle: repaint all when the selection moves.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, viewport(), qOverload<>(&QWidget::update));
}

TTavoDataLinesListBox::~TTavoDataLinesListBox() = default;

int TTavoDataLinesListBox::heightFor(const TItemData *data) const
{
    // Without data: ItemHeight plus 8, so 83 with the default 75.
    if (!data)
        return m_itemHeight + 8;
    // Title and header heights count even when the header is empty; e.g. font heights 16, 15 and
    // 13 with three lines shown: 16 + 15 + 39 + 8 = 78.
    int h = textHeightX(font()) + textHeightX(m_fontHeader);
    if (m_showLines)
        h += textHeightX(m_fontLines) * int(data->Lines.size());
    return h + 8;
}

void TTavoDataLinesListBox::AddItemData(const QString &aID, int aPosition, const QString &aTitle,
                                        const QString &aHeader, const QStringList &aLines, bool aActiv,
                                        const QImage &aSymbol, const QColor &aColor, int aTyp)
{
    auto data = std::make_unique<TItemData>();
    data->ID = aID;
    data->Position = aPosition;
    data->Title = aTitle;
    data->Header = aHeader;
    data->Lines = aLines;
    data->Activ = aActiv;
    // copy() gives the entry pixel data of its own, so the delegate's per-paint conversion reads
    // an image the caller cannot change.
    data->Symbol = aSymbol.copy();
    data->Color = aColor;
    data->Typ = aTyp;
    // The list text (DisplayRole) is the title as it was when the entry was added.
    TTavoDataLinesModel::Entry e;
    e.text = aTitle;
    e.height = heightFor(data.get());
    e.data = std::move(data);
    m_model->append(std::move(e));
}

void TTavoDataLinesListBox::AddItemsData(const QList<TItemData> &items)
{
    // The same heights as heightFor(), with the font metrics taken once for the whole batch.
    const int titleAndHeader = textHeightX(font()) + textHeightX(m_fontHeader);
    // With ShowLines off the lines add nothing, as in heightFor.
    const int line = m_showLines ? textHeightX(m_fontLines) : 0;
    std::vector<TTavoDataLinesModel::Entry> entries;
    entries.reserve(size_t(items.size()));
    for (const TItemData &item : items) {
        auto data = std::make_unique<TItemData>(item);
        data->Symbol = item.Symbol.copy();
        TTavoDataLinesModel::Entry e;
        e.text = item.Title;
        e.height = titleAndHeader + line * int(item.Lines.size()) + 8;
        e.data = std::move(data);
        entries.push_back(std::move(e));
    }
    // One insert notification for the whole batch; an empty list changes nothing.
    m_model->appendAll(std::move(entries));
}

void TTavoDataLinesListBox::addItem(const QString &text)
{
    TTavoDataLinesModel::Entry e;
    e.text = text;
    e.height = heightFor(nullptr);
    m_model->append(std::move(e));
}

const TItemData *TTavoDataLinesListBox::selectedData(bool *hasSelection) const
{
    const int i = itemIndex();
    // hasSelection tells no selection apart from a selected entry without data, as both return
    // nullptr.
    if (hasSelection)
        *hasSelection = i >= 0;
    return itemData(i);
}

bool TTavoDataLinesListBox::GetItemData(QString &aID, int &aPosition, QString &aTitle, QString &aHeader,
                                        QStringList &aLines, bool &aActiv) const
{
    bool hasSelection = false;
    const TItemData *d = selectedData(&hasSelection);
    if (!hasSelection)
        return false;
    // aPosition keeps whatever the caller passed in this case.
    if (!d) {
        aID.clear();
        aTitle.clear();
        aHeader.clear();
        aLines.clear();
        aActiv = true;
        return false;
    }
    aID = d->ID;
    aPosition = d->Position;
    aTitle = d->Title;
    aHeader = d->Header;
    aLines = d->Lines;
    aActiv = d->Activ;
    return true;
}

QString TTavoDataLinesListBox::GetItemDataID() const
{
    const TItemData *d = selectedData();
    return d ? d->ID : QString();
}

QString TTavoDataLinesListBox::GetItemDataTitle() const
{
    const TItemData *d = selectedData();
    return d ? d->Title : QString();
}

QString TTavoDataLinesListBox::GetItemDataHeader() const
{
    const TItemData *d = selectedData();
    return d ? d->Header : QString();
}

QString TTavoDataLinesListBox::GetItemDataLines() const
{
    const TItemData *d = selectedData();
    QString text;
    if (d) {
        // Every line ends in CR LF, the last one too: lines a and b give a, CR LF, b, CR LF; no
        // selection, no data or no lines give an empty string.
        for (const QString &line : d->Lines)
            text += line + QStringLiteral("\r\n");
    }
    return text;
}

int TTavoDataLinesListBox::GetItemPosition() const
{
    const TItemData *d = selectedData();
    // 0 stands both for no selection or data and for a stored position 0.
    return d ? d->Position : 0;
}

int TTavoDataLinesListBox::GetItemDataTyp() const
{
    const TItemData *d = selectedData();
    return d ? d->Typ : 0;
}

QColor TTavoDataLinesListBox::GetItemDataColor() const
{
    const TItemData *d = selectedData();
    return d ? d->Color : kNoDataColor;
}

QString TTavoDataLinesListBox::GetItemDataIDFromIndex(int AIndex) const
{
    const TItemData *d = itemData(AIndex);
    return d ? d->ID : QString();
}

int TTavoDataLinesListBox::GetItemPositionFromIndex(int AIndex) const
{
    const TItemData *d = itemData(AIndex);
    return d ? d->Position : 0;
}

int TTavoDataLinesListBox::firstIndexOfID(const QString &aID) const
{
    // Linear scan; entries without data never match, and with duplicate IDs the lowest row wins.
    for (size_t i = 0; i < m_model->entries.size(); ++i) {
        const TItemData *d = m_model->entries[i].data.get();
        if (d && d->ID == aID)
            return int(i);
    }
    return -1;
}

bool TTavoDataLinesListBox::SetItemIndexFromID(const QString &aID)
{
    const int i = firstIndexOfID(aID);
    if (i < 0)
        return false;
    setItemIndex(i);
    // Emitted even when that entry was already selected.
    emit itemClicked();
    return true;
}

bool TTavoDataLinesListBox::UpdateItemDataStrings(const QString &aID, int aPosition, const QString &aTitle,
                                                  const QString &aHeader, const QStringList &aLines, bool aActiv)
{
    const int i = firstIndexOfID(aID);
    if (i < 0)
        return false;
    // firstIndexOfID matches only entries with data, so d is not null here.
    TItemData *d = m_model->entries[size_t(i)].data.get();
    d->Position = aPosition;
    d->Title = aTitle;
    d->Header = aHeader;
    d->Lines = aLines;
    d->Activ = aActiv;
    // dataChanged tells the view; the full viewport update also redraws the separator this card
    // shares with the card above.
    m_model->changed(i);
    viewport()->update();
    return true;
}

bool TTavoDataLinesListBox::UpdateItemDataSymbol(const QString &aID, const QImage &aSymbol)
{
    const int i = firstIndexOfID(aID);
    if (i < 0)
        return false;
    m_model->entries[size_t(i)].data->Symbol = aSymbol.copy();
    m_model->changed(i);
    viewport()->update();
    return true;
}

void TTavoDataLinesListBox::DeleteItemData(int aIndex)
{
    // Out-of-range indexes, -1 included, are ignored here, because removeAt itself does not check.
    if (aIndex >= 0 && aIndex < count())
        m_model->removeAt(aIndex);
}

bool TTavoDataLinesListBox::DeleteItemDataFromID(const QString &aID)
{
    const int i = firstIndexOfID(aID);
    if (i < 0)
        return false;
    m_model->removeAt(i);
    return true;
}

void TTavoDataLinesListBox::ClearItemsData()
{
    m_model->clear();
}

void TTavoDataLinesListBox::SetDefaultColors()
{
    // A default-constructed TBarColors holds the built-in colours.
    setBarColors(TBarColors());
}

int TTavoDataLinesListBox::count() const
{
    return int(m_model->entries.size());
}

int TTavoDataLinesListBox::itemIndex() const
{
    // Single selection by rows, so at most one row is listed.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TTavoDataLinesListBox::setItemIndex(int index)
{
    // Any out-of-range index clears; NoUpdate moves the current index away without selecting
    // anything.
    if (index < 0 || index >= count()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex i = m_model->index(index, 0);
    // ClearAndSelect replaces the old selection. No itemClicked follows, since only clicks, moving
    // keys and SetItemIndexFromID emit it.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

QString TTavoDataLinesListBox::itemText(int index) const
{
    return index >= 0 && index < count() ? m_model->entries[size_t(index)].text : QString();
}

const TItemData *TTavoDataLinesListBox::itemData(int index) const
{
    return index >= 0 && index < count() ? m_model->entries[size_t(index)].data.get() : nullptr;
}

int TTavoDataLinesListBox::itemHeightAt(int index) const
{
    return index >= 0 && index < count() ? m_model->entries[size_t(index)].height : 0;
}

void TTavoDataLinesListBox::setDrawMods(bool on)
{
    m_drawMods = on;
    viewport()->update();
}

void TTavoDataLinesListBox::setShowLines(bool on)
{
    // The look setters only repaint: stored card heights stay, so ShowLines or fonts changed after
    // adding do not resize existing cards.
    m_showLines = on;
    viewport()->update();
}

void TTavoDataLinesListBox::setShowColors(bool on)
{
    m_showColors = on;
    viewport()->update();
}

void TTavoDataLinesListBox::setFontHeader(const QFont &font)
{
    // Through ownFont so the bold control font does not fill in properties the caller left unset.
    m_fontHeader = ownFont(font);
    viewport()->update();
}

void TTavoDataLinesListBox::setFontHeaderColor(const QColor &color)
{
    m_fontHeaderColor = color;
    viewport()->update();
}

void TTavoDataLinesListBox::setFontLines(const QFont &font)
{
    m_fontLines = ownFont(font);
    viewport()->update();
}

void TTavoDataLinesListBox::setFontLinesColor(const QColor &color)
{
    m_fontLinesColor = color;
    viewport()->update();
}

void TTavoDataLinesListBox::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    viewport()->update();
}

void TTavoDataLinesListBox::setBarColors(const TBarColors &colors)
{
    m_barColors = colors;
    viewport()->update();
}

bool TTavoDataLinesListBox::event(QEvent *event)
{
    // The base class handles the event first and draws its frame; the bevel is then painted over
    // the frame's outer line on the widget itself, not on the viewport. Adjusting by -1 keeps
    // drawRect's right and bottom edges inside the widget.
    const bool result = QListView::event(event);
    if (event->type() == QEvent::Paint && frameStyle() != QFrame::NoFrame) {
        QPainter p(this);
        p.setPen(kBevelColor);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return result;
}

void TTavoDataLinesListBox::focusInEvent(QFocusEvent *event)
{
    // m_focused picks the focused colour pair for the selected card; the whole viewport repaints
    // because that card's top separator lies in its neighbour.
    m_focused = true;
    viewport()->update();
    QListView::focusInEvent(event);
}

void TTavoDataLinesListBox::focusOutEvent(QFocusEvent *event)
{
    m_focused = false;
    viewport()->update();
    QListView::focusOutEvent(event);
}

void TTavoDataLinesListBox::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Delete are taken here and never reach QListView.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        event->accept();
        return;
    case Qt::Key_Delete:
        emit deletePressed();
        event->accept();
        return;
    default:
        break;
    }
    // Moving the selection with the keyboard counts as a click, as in a classic list box.
    const int before = itemIndex();
    QListView::keyPressEvent(event);
    // Emits only when the keys moved the selection to an entry; keys that leave it alone or clear
    // it emit nothing.
    if (itemIndex() != before && itemIndex() >= 0)
        emit itemClicked();
}

void TTavoDataLinesListBox::resizeEvent(QResizeEvent *event)
{
    // Elision depends on the width, so all cards repaint.
    QListView::resizeEvent(event);
    viewport()->update();
}
