#include "tavo_data_lines_list_box.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <vector>

namespace {

const QColor kInactiveTitle(80, 116, 121);
const QColor kInactiveText(112, 124, 132);
const QColor kNoDataColor(127, 127, 127);
// The flat lowered bevel around the list.
const QColor kBevelColor(160, 160, 160);
// Room kept free at a card's right edge, so a cut text's "…" does not touch the frame.
constexpr int kTextRightMargin = 4;

// Height of a text line in the font (the classic text height of "X": ascent plus descent).
int textHeightX(const QFont &font)
{
    return QFontMetrics(font).height();
}

// Marks every property of the font as chosen, so a painter on the (bold) list box does not fill in
// the control font's weight or style for properties the caller left at their defaults.
QFont ownFont(QFont f)
{
    f.setFamilies(f.families().isEmpty() ? QStringList{f.family()} : f.families());
    f.setWeight(f.weight());
    f.setItalic(f.italic());
    f.setUnderline(f.underline());
    f.setStrikeOut(f.strikeOut());
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize());
    else
        f.setPointSizeF(f.pointSizeF());
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------

class TTavoDataLinesModel : public QAbstractListModel
{
public:
    struct Entry
    {
        QString text;
        std::unique_ptr<TItemData> data;
        int height = 0;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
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
            return e.data ? e.data->Title : e.text;
        case Qt::AccessibleDescriptionRole: {
            if (!e.data)
                return QString();
            QStringList parts;
            if (!e.data->Header.isEmpty())
                parts.append(e.data->Header);
            parts.append(e.data->Lines);
            return parts.join(QLatin1Char('\n'));
        }
        case Qt::SizeHintRole:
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
        beginRemoveRows(QModelIndex(), row, row);
        entries.erase(entries.begin() + row);
        endRemoveRows();
    }
    void clear()
    {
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

// ---------------------------------------------------------------------------------------------

class TTavoDataLinesDelegate : public QStyledItemDelegate
{
public:
    explicit TTavoDataLinesDelegate(TTavoDataLinesListBox *box) : QStyledItemDelegate(box), m_box(box) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return index.data(Qt::SizeHintRole).toSize();
    }

    // A card whose texts end in "…" shows them whole as its hint.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const TItemData *d = m_box->m_model->entries[size_t(index.row())].data.get();
        QStringList texts;
        bool cut = false;
        if (d) {
            const int width = std::max(0, option.rect.right() + 1 - textLeft(option.rect, d) - kTextRightMargin);
            auto add = [&](const QFont &f, const QString &text) {
                if (text.isEmpty())
                    return;
                texts << text;
                cut = cut || QFontMetrics(f).horizontalAdvance(text) > width;
            };
            add(m_box->font(), d->Title);
            add(m_box->m_fontHeader, d->Header);
            if (m_box->m_showLines)
                for (const QString &line : d->Lines)
                    add(m_box->m_fontLines, line);
        }
        if (!cut) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), texts.join(QLatin1Char('\n')), view, option.rect);
        return true;
    }

    // Where the texts of a card start: after the colour bar and the symbol.
    int textLeft(const QRect &r, const TItemData *d) const
    {
        int x = m_box->m_showColors ? r.left() + 12 : r.left() + 4;
        if (d)
            x += d->Symbol.width() + 4;
        return x;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TTavoDataLinesModel::Entry &e = m_box->m_model->entries[size_t(index.row())];
        const TBarColors &c = m_box->m_barColors;
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = m_box->m_focused;
        const QRect r = option.rect;
        const int left = r.left();
        const int top = r.top();
        const int right = r.left() + r.width();
        const int bottom = r.top() + r.height();

        p->save();

        // Background gradient.
        QColor g1, g2;
        if (selected && focused) {
            g1 = c.BarFocused1;
            g2 = c.BarFocused2;
        } else if (selected) {
            g1 = c.BarSelected1;
            g2 = c.BarSelected2;
        } else if (m_box->m_drawMods && index.row() % 2 == 1) {
            g1 = c.ModsColor1;
            g2 = c.ModsColor2;
        } else {
            g1 = c.BarColor1;
            g2 = c.BarColor2;
        }
        if (g1 == g2) {
            p->fillRect(r, g1);
        } else {
            QLinearGradient g(0, top, 0, bottom);
            g.setColorAt(0, g1);
            g.setColorAt(1, g2);
            p->fillRect(r, g);
        }

        // An entry without data is drawn from its list text alone.
        const TItemData *d = e.data.get();
        const QString title = d ? d->Title : e.text;
        const bool active = d ? d->Activ : true;
        const QColor barColor = d ? d->Color : QColor(Qt::white);

        p->setClipRect(r);
        if (m_box->m_showColors)
            p->fillRect(QRect(QPoint(left + 4, top + 2), QPoint(left + 10 - 1, bottom - 3 - 1)), barColor);

        const int x = textLeft(r, d);
        int y = top + 2;

        if (d) {
            if (!d->Symbol.isNull()) {
                // Drawn as 24-bit colour; the top-left pixel's colour counts as transparent.
                QImage img = d->Symbol.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_ARGB32);
                const QRgb key = img.pixel(0, 0);
                for (int py = 0; py < img.height(); ++py) {
                    auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
                    for (int px = 0; px < img.width(); ++px) {
                        if (line[px] == key)
                            line[px] = 0;
                    }
                }
                p->drawImage(m_box->m_showColors ? left + 12 : left + 4, y, img);
            }
        }

        const int textWidth = std::max(0, right - x - kTextRightMargin);
        // A text wider than the card ends in "…": a name or number cut off silently would read
        // as a different one.
        auto drawLine = [&](const QFont &f, const QString &text) {
            const QFontMetrics fm(f);
            p->drawText(QRect(x, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                        fm.elidedText(text, Qt::ElideRight, textWidth));
        };
        QFont font = m_box->font();
        p->setFont(font);
        p->setPen(active ? m_box->m_titleColor : kInactiveTitle);
        drawLine(font, title);
        y += textHeightX(font) + 2;

        const QString header = d ? d->Header : QString();
        if (!header.isEmpty()) {
            font = m_box->m_fontHeader;
            p->setFont(font);
            p->setPen(active ? m_box->m_fontHeaderColor : kInactiveText);
            drawLine(font, header);
        }
        y += textHeightX(font) + 2;

        if (m_box->m_showLines && d) {
            font = m_box->m_fontLines;
            p->setFont(font);
            p->setPen(active ? m_box->m_fontLinesColor : kInactiveText);
            const int lineHeight = textHeightX(font);
            for (const QString &line : d->Lines) {
                drawLine(font, line);
                y += lineHeight;
            }
        }

        // Separator lines; the top one lies on the previous card's bottom line.
        p->setClipping(false);
        p->setPen(QPen(selected && focused ? c.LineFocused : c.LineColor, 1));
        if (index.row() > 0)
            p->drawLine(left, top - 1, right - 1, top - 1);
        p->drawLine(left, bottom - 1, right - 1, bottom - 1);

        p->restore();
    }

private:
    TTavoDataLinesListBox *m_box;
};

// ---------------------------------------------------------------------------------------------

TTavoDataLinesListBox::TTavoDataLinesListBox(QWidget *parent) : QListView(parent)
{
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

    m_model = new TTavoDataLinesModel(this);
    setModel(m_model);
    setItemDelegate(new TTavoDataLinesDelegate(this));

    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);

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
    if (!data)
        return m_itemHeight + 8;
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
    data->Symbol = aSymbol.copy();
    data->Color = aColor;
    data->Typ = aTyp;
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
        for (const QString &line : d->Lines)
            text += line + QStringLiteral("\r\n");
    }
    return text;
}

int TTavoDataLinesListBox::GetItemPosition() const
{
    const TItemData *d = selectedData();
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
    emit itemClicked();
    return true;
}

bool TTavoDataLinesListBox::UpdateItemDataStrings(const QString &aID, int aPosition, const QString &aTitle,
                                                  const QString &aHeader, const QStringList &aLines, bool aActiv)
{
    const int i = firstIndexOfID(aID);
    if (i < 0)
        return false;
    TItemData *d = m_model->entries[size_t(i)].data.get();
    d->Position = aPosition;
    d->Title = aTitle;
    d->Header = aHeader;
    d->Lines = aLines;
    d->Activ = aActiv;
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
    setBarColors(TBarColors());
}

int TTavoDataLinesListBox::count() const
{
    return int(m_model->entries.size());
}

int TTavoDataLinesListBox::itemIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TTavoDataLinesListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex i = m_model->index(index, 0);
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
    if (itemIndex() != before && itemIndex() >= 0)
        emit itemClicked();
}

void TTavoDataLinesListBox::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    viewport()->update();
}
