/*
 * Lays out and paints a ribbon tool bar: a row of tool buttons, then any nested tool bars placed
 * to their right, over a gradient background with an optional caption band. Buttons keep a back
 * pointer to their bar and read its font, colours and image list when they measure and paint, so
 * the bar's setters repaint or re-lay the buttons themselves. Every change that can alter a
 * button's width ends in relayout, which places buttons and nested bars, resizes the bar when it
 * sizes itself and then lays out the enclosing tool bar, so size changes travel outward. Removal
 * goes through childEvent, while style and font settings travel inward into nested bars.
 */
#include "controls/tavo_ribbon_tool_bar.h"

#include "controls/tavo_ribbon_internal.h"
#include "controls/tavo_ribbon_menu.h"

#include <QApplication>
#include <QChildEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// A button starts 3 pixels down and is 68 high, ending at row 71 of the 94-row bar; its picture
// fills rows 3 to 34 and the 33-row text area starts right below at row 35. A separator starts at
// row 0 and its 93 rows end just above the bar's bottom line at row 93.
constexpr int kButtonHeight = 68;
constexpr int kButtonMinWidth = 38;
constexpr int kButtonMinFixedWidth = 24;
constexpr int kPictureSize = 32;
constexpr int kPictureTop = 3;
constexpr int kTextAreaHeight = 33;
constexpr int kTextInset = 3;
constexpr int kGroupHeight = 72;
constexpr int kSeparatorHeight = 93;
constexpr int kSeparatorWidth = 3;
constexpr int kBarHeight = 94;

// Splits a caption into at most two lines at a blank, choosing the split whose wider line is
// narrowest, so that large buttons stay compact. Lines keep their "&" marks; widths are measured
// without them.
QStringList wrapCaption(const QString &caption, const QFontMetrics &fm, int *widest)
{
    // Splitting on single blanks with empty parts skipped collapses runs of blanks, so lines are
    // rejoined with one blank each.
    const QStringList words = caption.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto width = [&fm](const QString &line) { return fm.horizontalAdvance(zx::ribbon::stripAccessMark(line)); };
    QStringList best;
    // An empty or one-word caption stays on one line; an empty one yields no lines and a width of
    // 0.
    if (words.size() <= 1) {
        best = words;
        *widest = words.isEmpty() ? 0 : width(words.first());
        return best;
    }
    int bestWidth = -1;
    // Tries every split point: for "Save all files" it compares "Save" / "all files" with "Save
    // all" / "files" and keeps whichever has the narrower wider line. With the strict comparison
    // an equal width keeps the earlier split. Any caption of two or more words ends on exactly two
    // lines.
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QString first = words.mid(0, k).join(QLatin1Char(' '));
        const QString second = words.mid(k).join(QLatin1Char(' '));
        const int w = std::max(width(first), width(second));
        if (bestWidth < 0 || w < bestWidth) {
            bestWidth = w;
            best = QStringList{first, second};
        }
    }
    *widest = bestWidth;
    return best;
}

// Takes the font by value and returns its bold form; captions are measured and split in bold while
// paintEvent draws them in the plain menu font.
QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TTavoRibbonToolButton

TTavoRibbonToolButton::TTavoRibbonToolButton(TTavoRibbonToolBar *bar) : QAbstractButton(bar), m_bar(bar)
{
    // Tab reaches the buttons; a mouse click leaves the focus where the user works.
    setFocusPolicy(Qt::TabFocus);
    // WA_Hover makes Qt repaint the button when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
    // Provisional size until the bar's relayout gives the button its computed geometry.
    resize(kButtonMinWidth, kButtonHeight);
}

int TTavoRibbonToolButton::index() const
{
    // Counts hidden buttons and separators too; -1 once the bar's destructor has cleared the back
    // pointer.
    return m_bar ? static_cast<int>(m_bar->m_buttons.indexOf(this)) : -1;
}

void TTavoRibbonToolButton::setCaption(const QString &caption)
{
    // An unchanged caption returns early, so no relayout runs.
    if (caption == m_caption)
        return;
    m_caption = caption;
    // QAbstractButton::setText also makes an Alt+letter shortcut from an "&" in the caption, which
    // the next step drops again for separators.
    setText(caption);
    // Only command buttons answer their access letter.
    if (m_mode != bmButton)
        setShortcut(QKeySequence());
    relayoutBar();
    update();
}

// Always splits with wrapCaption, even when Autosize is off and paintEvent lets Qt wrap instead,
// so these lines can differ from what a fixed-width button shows. "&" marks are removed; without a
// bar the list is empty.
QStringList TTavoRibbonToolButton::captionLines() const
{
    if (!m_bar)
        return {};
    int widest = 0;
    QStringList lines = wrapCaption(m_caption, QFontMetrics(boldOf(m_bar->menuFont())), &widest);
    for (QString &line : lines)
        line = zx::ribbon::stripAccessMark(line);
    return lines;
}

void TTavoRibbonToolButton::setHint(const QString &hint)
{
    m_hint = hint;
    // The hint always becomes the accessible description; only the tool tip depends on ShowHint.
    setAccessibleDescription(hint);
    updateToolTip();
}

void TTavoRibbonToolButton::setShowHint(bool on)
{
    m_showHint = on;
    updateToolTip();
}

void TTavoRibbonToolButton::updateToolTip()
{
    setToolTip(m_showHint ? m_hint : QString());
}

void TTavoRibbonToolButton::setShowButton(bool on)
{
    if (on == m_showButton)
        return;
    m_showButton = on;
    // The flag, not the widget's visibility, decides: relayout hides buttons with the flag off and
    // shows hidden ones with it on, so a direct hide() or show() is undone by the next layout.
    setVisible(on);
    relayoutBar();
}

void TTavoRibbonToolButton::setDropButton(bool on)
{
    // The drop arrow is only painted into the existing caption area, so the width stays and no
    // relayout is needed.
    m_dropButton = on;
    update();
}

void TTavoRibbonToolButton::setAutosize(bool on)
{
    if (on == m_autosize)
        return;
    m_autosize = on;
    relayoutBar();
}

void TTavoRibbonToolButton::setButtonWidth(int width)
{
    if (width == m_width)
        return;
    // Used only while Autosize is off; computeSize raises anything below 24, so a width of 10
    // gives a 24-pixel button.
    m_width = width;
    relayoutBar();
}

void TTavoRibbonToolButton::setDowned(bool on)
{
    if (on == m_downed)
        return;
    m_downed = on;
    update();
}

void TTavoRibbonToolButton::setImageIndex(int index)
{
    // Indexes out of the image list's range, negatives included, show no image; an explicit
    // picture wins over the index.
    m_imageIndex = index;
    update();
}

void TTavoRibbonToolButton::setPicture(const QIcon &picture)
{
    m_picture = picture;
    update();
}

// The image list is read at paint time, so replacing it with setImages changes every button that
// uses an index.
QIcon TTavoRibbonToolButton::effectivePicture() const
{
    if (!m_picture.isNull())
        return m_picture;
    if (m_bar && m_imageIndex >= 0 && m_imageIndex < m_bar->images().size())
        return m_bar->images().at(m_imageIndex);
    return QIcon();
}

void TTavoRibbonToolButton::setButtonMode(TTavoRibbonButtonMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Switching back to bmButton rebuilds the access-letter shortcut from the stored caption.
    setShortcut(mode == bmButton ? QKeySequence::mnemonic(m_caption) : QKeySequence());
    // Separators are inert: no hover, no press, no click, no focus.
    setAttribute(Qt::WA_TransparentForMouseEvents, mode != bmButton);
    // Separators also leave the Tab order.
    setFocusPolicy(mode == bmButton ? Qt::TabFocus : Qt::NoFocus);
    relayoutBar();
    update();
}

// Widths by case: 3 for both separator kinds (72 or 93 high); Width, but at least 24, without
// Autosize; 38 for a blank caption; otherwise the widest line plus 3 pixels on each side, at least
// 38: a widest line of 50 gives 56, one of 20 gives 38.
QSize TTavoRibbonToolButton::computeSize() const
{
    switch (m_mode) {
    case bmGroup:
        return {kSeparatorWidth, kGroupHeight};
    case bmSeparator:
        return {kSeparatorWidth, kSeparatorHeight};
    case bmButton:
        break;
    }
    if (!m_autosize)
        return {std::max(m_width, kButtonMinFixedWidth), kButtonHeight};
    if (!m_bar || m_caption.trimmed().isEmpty())
        return {kButtonMinWidth, kButtonHeight};
    const QFont font = boldOf(m_bar->menuFont());
    // The width is cached in mutable fields and measured again only when the caption or the bold
    // font differs from the last measurement, so setMenuFont needs no explicit invalidation.
    if (m_measuredWidth < 0 || m_measuredCaption != m_caption || m_measuredFont != font) {
        int widest = 0;
        wrapCaption(m_caption, QFontMetrics(font), &widest);
        m_measuredCaption = m_caption;
        m_measuredFont = font;
        m_measuredWidth = widest;
    }
    return {std::max(m_measuredWidth + 2 * kTextInset, kButtonMinWidth), kButtonHeight};
}

QSize TTavoRibbonToolButton::sizeHint() const
{
    return computeSize();
}

void TTavoRibbonToolButton::relayoutBar()
{
    if (m_bar)
        m_bar->relayout();
}

bool TTavoRibbonToolButton::hitButton(const QPoint &pos) const
{
    // Separators never count a press, even if a mouse event reaches them.
    return m_mode == bmButton && rect().contains(pos);
}

void TTavoRibbonToolButton::enterEvent(QEnterEvent *event)
{
    // Only command buttons take the hover look; leaveEvent clears it in any mode.
    if (m_mode == bmButton) {
        m_hover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void TTavoRibbonToolButton::leaveEvent(QEvent *event)
{
    if (m_hover) {
        m_hover = false;
        update();
    }
    QAbstractButton::leaveEvent(event);
}

void TTavoRibbonToolButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
        m_mode == bmButton) {
        // Enter is accepted even when the button is disabled or its bar hidden, so it does not
        // travel on to parent widgets such as the ribbon; a button on a hidden bar never clicks.
        if (isEnabled() && m_bar && m_bar->isVisible())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TTavoRibbonToolButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // Focus changes the painted look, so the button repaints on both gain and loss.
    update();
}

void TTavoRibbonToolButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void TTavoRibbonToolButton::changeEvent(QEvent *event)
{
    // A button disabled under the pointer must not keep its hover look once enabled again elsewhere.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_hover = false;
    QAbstractButton::changeEvent(event);
}

// The rounded frame is inset half a pixel so the one-pixel antialiased pen falls on whole pixels.
// The gradients are clipped to it, then the clip is dropped so the frame line is not cut. The
// split is capped at the height, so a button lower than 25 pixels gets only the top gradient.
void TTavoRibbonToolButton::paintBackground(QPainter &p, bool down)
{
    if (!m_bar)
        return;
    const TTavoRibbonButtonColors c = m_bar->buttonColors();
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, 2, 2);
    p.save();
    p.setClipPath(path);
    const int split = std::min(25, height());
    zx::ribbon::fillVertical(p, QRect(0, 0, width(), split), down ? c.DownColor1 : c.HoverColor1,
                             down ? c.DownColor2 : c.HoverColor2);
    zx::ribbon::fillVertical(p, QRect(0, split, width(), height() - split), down ? c.DownColor3 : c.HoverColor3,
                             down ? c.DownColor4 : c.HoverColor4);
    p.restore();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(down ? c.DownFrame : c.HoverFrame);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void TTavoRibbonToolButton::paintSeparator(QPainter &p)
{
    if (!m_bar)
        return;
    const TTavoRibbonButtonColors c = m_bar->buttonColors();
    // For a 93-row separator half is 46: rows 0 to 45 fade from SeparatorStart into the middle
    // colour and rows 46 to 92 back out to SeparatorEnd; column 1 takes the dark Separator,
    // columns 0 and 2 SeparatorLight.
    const int half = height() / 2;
    // A dark middle line between two light ones, each fading out towards both ends.
    for (int col = 0; col < kSeparatorWidth; ++col) {
        const QColor mid = col == 1 ? c.Separator : c.SeparatorLight;
        zx::ribbon::fillVertical(p, QRect(col, 0, 1, half), c.SeparatorStart, mid);
        zx::ribbon::fillVertical(p, QRect(col, half, 1, height() - half), mid, c.SeparatorEnd);
    }
}

void TTavoRibbonToolButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Separators paint before the bar check; paintSeparator makes that check itself.
    if (m_mode != bmButton) {
        paintSeparator(p);
        return;
    }
    if (!m_bar)
        return;
    const bool enabled = isEnabled();
    // Downed shows the pressed look even on a disabled button, while a live press counts only when
    // enabled. The pressed look wins over hover.
    const bool down = m_downed || (enabled && isDown());
    // The keyboard focus looks like the pointer over the button, with a dotted mark inside.
    const bool focused = hasFocus();
    const bool hover = enabled && !down && (m_hover || focused);
    if (down || hover)
        paintBackground(p, down);

    const QIcon icon = effectivePicture();
    if (!icon.isNull()) {
        // The pixmap is asked for at 32 by 32 logical pixels at the screen's ratio and centred by
        // its logical size, so an icon that only offers 16 pixels sits at (width - 16) / 2.
        QPixmap pix = icon.pixmap(QSize(kPictureSize, kPictureSize), devicePixelRatioF());
        if (!enabled)
            pix = zx::ribbon::greyed(pix);
        const QSize size = pix.deviceIndependentSize().toSize();
        p.drawPixmap((width() - size.width()) / 2, kPictureTop, pix);
    }

    const TTavoRibbonButtonColors c = m_bar->buttonColors();
    p.setFont(m_bar->menuFont());
    p.setPen(enabled ? c.FontColor : c.FontDisabled);
    // The text area is the button's last 33 rows, inset 3 pixels on each side: for a 56-wide
    // button it starts at x 3, y 35 and is 50 wide.
    const QRect textArea(kTextInset, height() - kTextAreaHeight, width() - 2 * kTextInset, kTextAreaHeight);
    // With Autosize the text shows the same two-line split its width was computed from; without it
    // Qt wraps the caption to the fixed width, possibly into more lines.
    if (m_autosize) {
        int widest = 0;
        const QStringList lines = wrapCaption(m_caption, QFontMetrics(boldOf(m_bar->menuFont())), &widest);
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, lines.join(QLatin1Char('\n')));
    } else {
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                   m_caption.trimmed());
    }

    if (focused) {
        p.save();
        p.setPen(QPen(c.FontColor, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // Inset 2 pixels on the left and top; since a stroked rectangle spans one pixel more than
        // its size, it also ends 2 pixels in from the right and bottom.
        p.drawRect(rect().adjusted(2, 2, -3, -3));
        p.restore();
    }

    // A small downward triangle, 7 pixels wide and 3.5 high, whose top edge lies 6 pixels above
    // the button's bottom, in the caption or the disabled colour.
    if (m_dropButton) {
        const int cx = width() / 2;
        const int y = height() - 6;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? c.FontColor : c.FontDisabled);
        p.drawPolygon(QPolygonF({QPointF(cx - 3.5, y), QPointF(cx + 3.5, y), QPointF(cx, y + 3.5)}));
    }
}

// ---------------------------------------------------------------------------------------------
// TTavoRibbonToolBar

TTavoRibbonToolBar::TTavoRibbonToolBar(QWidget *parent) : QWidget(parent)
{
    zx::ribbon::installAccessibility();
    // Starts with the application's menu font; a ribbon passes its own font on through
    // setMenuFont.
    m_menuFont = QApplication::font("QMenu");
    m_colors = zx::ribbonToolBarColors(m_style);
    m_buttonColors = zx::ribbonButtonColors(m_style);
    // Provisional width; relayout replaces it when AutoWidth is on, otherwise it stays until the
    // bar is resized.
    resize(400, kBarHeight);
}

TTavoRibbonToolBar::~TTavoRibbonToolBar()
{
    // The buttons still point here while QWidget frees them.
    for (TTavoRibbonToolButton *b : std::as_const(m_buttons))
        b->m_bar = nullptr;
    m_buttons.clear();
    m_toolBars.clear();
}

void TTavoRibbonToolBar::setCaption(const QString &caption)
{
    m_caption = caption;
    // The caption doubles as the bar's accessible name.
    setAccessibleName(caption);
    update();
}

void TTavoRibbonToolBar::setShowCaption(bool on)
{
    m_showCaption = on;
    update();
}

void TTavoRibbonToolBar::setCaptionGradient(bool on)
{
    m_captionGradient = on;
    update();
}

void TTavoRibbonToolBar::setAutoSnap(bool on)
{
    // AutoSnap and AutoTop are read only in moveEvent, so they take effect at the bar's next move,
    // not at once.
    m_autoSnap = on;
}

void TTavoRibbonToolBar::setAutoTop(bool on)
{
    m_autoTop = on;
}

void TTavoRibbonToolBar::setAutoWidth(bool on)
{
    m_autoWidth = on;
    relayout();
}

void TTavoRibbonToolBar::setAutoHeight(bool on)
{
    m_autoHeight = on;
    relayout();
}

void TTavoRibbonToolBar::setImages(const QList<QIcon> &images)
{
    m_images = images;
    relayout();
    // Buttons look their images up by index when painting, so each one repaints.
    for (TTavoRibbonToolButton *b : std::as_const(m_buttons))
        b->update();
}

void TTavoRibbonToolBar::setRibbonStyle(TTavoRibbonStyle style)
{
    // Reloads both colour sets, overwriting any set through setColors or setButtonColors, and
    // passes the style down into every nested bar.
    m_style = style;
    m_colors = zx::ribbonToolBarColors(style);
    m_buttonColors = zx::ribbonButtonColors(style);
    for (TTavoRibbonToolBar *bar : std::as_const(m_toolBars))
        bar->setRibbonStyle(style);
    relayout();
    update();
}

void TTavoRibbonToolBar::setMenuFont(const QFont &font)
{
    // Passed down into nested bars; autosized buttons measure again because their cached width
    // depends on the font.
    m_menuFont = font;
    for (TTavoRibbonToolBar *bar : std::as_const(m_toolBars))
        bar->setMenuFont(font);
    relayout();
    update();
}

void TTavoRibbonToolBar::setColors(const TTavoRibbonToolBarColors &colors)
{
    // Affects only this bar; nested bars keep their colours.
    m_colors = colors;
    update();
}

void TTavoRibbonToolBar::setButtonColors(const TTavoRibbonButtonColors &colors)
{
    m_buttonColors = colors;
    for (TTavoRibbonToolButton *b : std::as_const(m_buttons))
        b->update();
}

TTavoRibbonToolButton *TTavoRibbonToolBar::addButton(const QString &caption, const QIcon &picture, const QString &hint)
{
    auto *b = new TTavoRibbonToolButton(this);
    m_buttons.append(b);
    // The number is the button's index at creation: the third button is named
    // "TTavoRibbonToolButton2" and, given a null caption, captioned "Button 2". After a removal a
    // new button can repeat an existing name, and findButton then returns the first.
    b->setObjectName(QStringLiteral("TTavoRibbonToolButton%1").arg(m_buttons.size() - 1));
    // Only a null caption gets the default; an empty literal, as addGroup and addSeparator pass,
    // stays empty.
    b->setCaption(caption.isNull() ? QStringLiteral("Button %1").arg(m_buttons.size() - 1) : caption);
    b->setPicture(picture);
    if (!hint.isEmpty()) {
        b->setHint(hint);
        b->setShowHint(true);
    }
    // A child added to a shown widget stays hidden until shown.
    b->show();
    relayout();
    return b;
}

TTavoRibbonToolButton *TTavoRibbonToolBar::addGroup()
{
    TTavoRibbonToolButton *b = addButton(QStringLiteral(""));
    // The new entry is laid out as a command button first; setButtonMode then lays the bar out
    // again with the separator size.
    b->setButtonMode(bmGroup);
    return b;
}

TTavoRibbonToolButton *TTavoRibbonToolBar::addSeparator()
{
    TTavoRibbonToolButton *b = addButton(QStringLiteral(""));
    b->setButtonMode(bmSeparator);
    return b;
}

void TTavoRibbonToolBar::removeButton(TTavoRibbonToolButton *button)
{
    // Buttons of other bars, nested ones included, are ignored.
    if (m_buttons.contains(button))
        delete button; // childEvent drops it from the list and lays the bar out again
}

TTavoRibbonToolButton *TTavoRibbonToolBar::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

TTavoRibbonToolButton *TTavoRibbonToolBar::findButton(const QString &name) const
{
    // Depth first: this bar's buttons, then each nested bar in order along with its own nested
    // bars.
    for (TTavoRibbonToolButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    for (TTavoRibbonToolBar *bar : m_toolBars)
        if (TTavoRibbonToolButton *b = bar->findButton(name))
            return b;
    return nullptr;
}

TTavoRibbonToolBar *TTavoRibbonToolBar::addToolBar(const QString &caption)
{
    auto *bar = new TTavoRibbonToolBar;
    bar->setCaption(caption);
    // AutoSnap off keeps moveEvent from pinning the bar; AutoWidth is set directly, skipping the
    // relayout that setAutoWidth would run before the bar has a parent.
    bar->setAutoSnap(false);
    bar->m_autoWidth = true;
    bar->setRibbonStyle(m_style);
    bar->setMenuFont(m_menuFont);
    addToolBar(bar);
    return bar;
}

void TTavoRibbonToolBar::addToolBar(TTavoRibbonToolBar *bar)
{
    // Null, an already listed bar and the bar itself are ignored.
    if (!bar || m_toolBars.contains(bar) || bar == this)
        return;
    // Reparenting raises ChildRemoved in a previous parent bar, whose childEvent drops the bar
    // from its list; the show below is needed because setParent hides the widget.
    bar->setParent(this);
    m_toolBars.append(bar);
    bar->show();
    relayout();
}

TTavoRibbonToolBar *TTavoRibbonToolBar::parentToolBar() const
{
    // Null when the parent is the ribbon or any other widget, which ends relayout's outward chain.
    return qobject_cast<TTavoRibbonToolBar *>(parentWidget());
}

void TTavoRibbonToolBar::childEvent(QChildEvent *event)
{
    if (event->type() == QEvent::ChildRemoved) {
        QObject *child = event->child();
        const auto sameObject = [child](QObject *o) { return o == child; };
        // A child is in at most one list, so the tool-bar list is searched only when no button
        // matched; only a real removal triggers a layout.
        const bool removed = m_buttons.removeIf([&](TTavoRibbonToolButton *b) { return sameObject(b); }) > 0 ||
                             m_toolBars.removeIf([&](TTavoRibbonToolBar *b) { return sameObject(b); }) > 0;
        if (removed)
            relayout();
    }
    QWidget::childEvent(event);
}

void TTavoRibbonToolBar::relayout()
{
    // Returns at once while a layout of this bar is already running.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // Buttons start 4 pixels in and stand 2 apart; a separator gets 2 extra pixels before it and 4
    // after. A 38-wide button at 4 moves x to 44; a separator after it then sits at 46 and moves x
    // to 53.
    int x = 4;
    int lastRight = 0;
    bool anyButton = false;
    for (TTavoRibbonToolButton *b : std::as_const(m_buttons)) {
        // Buttons switched off take no room.
        if (!b->m_showButton) {
            b->hide();
            continue;
        }
        const QSize size = b->computeSize();
        int top = 3;
        if (b->m_mode == bmSeparator) {
            top = 0;
            x += 2;
        }
        const QRect geometry(x, top, size.width(), size.height());
        if (b->geometry() != geometry)
            b->setGeometry(geometry);
        if (b->isHidden())
            b->show();
        anyButton = true;
        lastRight = geometry.x() + geometry.width();
        x += size.width() + (b->m_mode == bmSeparator ? 4 : 2);
    }
    // Nested bars start at the right edge of the last shown button, since x - 4 never exceeds it
    // with gaps of at most 4, or at 0 when no button is shown.
    int barX = anyButton ? std::max(x - 4, lastRight) : 0;
    for (TTavoRibbonToolBar *bar : std::as_const(m_toolBars)) {
        // Hidden nested bars take no room; shown ones keep their own width and get 94 rows with
        // AutoHeight, else their own height.
        if (bar->isHidden())
            continue;
        const int h = bar->m_autoHeight ? kBarHeight : bar->height();
        if (bar->geometry() != QRect(barX, 0, bar->width(), h))
            bar->setGeometry(barX, 0, bar->width(), h);
        barX += bar->width();
    }
    int w = width();
    if (m_autoWidth)
        w = m_toolBars.isEmpty() ? x - 4 : barX;
    const int h = m_autoHeight ? kBarHeight : height();
    if (w != width() || h != height())
        resize(w, h);
    // Cleared before the enclosing bar lays out, so later changes here can lay this bar out again.
    m_inLayout = false;
    if (TTavoRibbonToolBar *outer = parentToolBar())
        outer->relayout();
}

QSize TTavoRibbonToolBar::sizeHint() const
{
    // The width follows the current size, so a layout keeps whatever relayout chose.
    return {width(), kBarHeight};
}

void TTavoRibbonToolBar::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A tab's bar keeps its place under the tab row.
    if (m_autoSnap && qobject_cast<TTavoRibbonMenu *>(parentWidget())) {
        // With AutoSnap and the ribbon as parent the bar is pinned to x 0 and, with AutoTop, to y
        // 25 just below the tab row; the move here raises one more moveEvent, which finds the
        // target reached and stops.
        const QPoint target(0, m_autoTop ? TTavoRibbonMenu::kTabRowHeight : y());
        if (pos() != target)
            move(target);
    }
}

void TTavoRibbonToolBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    zx::ribbon::fillVertical(p, rect(), m_colors.BarColor1, m_colors.BarColor2);
    p.setPen(m_colors.BarBottomLine);
    // The bottom line takes the last row, row 93 in a 94-row bar.
    p.drawLine(0, h - 1, w - 1, h - 1);

    if (!m_showCaption || m_caption.isEmpty())
        return;
    const QFontMetrics fm(m_menuFont);
    const int th = fm.height();
    if (m_captionGradient) {
        // The band ends two rows above the bottom: with 94 rows and a font height of 13 it covers
        // rows 75 to 91, from x 2 and w - 6 wide, shading from BarColor2 at both ends to BarColor1
        // in the middle.
        const QRect band(2, h - th - 6, w - 6, th + 4);
        const int half = band.width() / 2;
        zx::ribbon::fillHorizontal(p, QRect(band.x(), band.y(), half, band.height()), m_colors.BarColor2,
                                   m_colors.BarColor1);
        zx::ribbon::fillHorizontal(p, QRect(band.x() + half, band.y(), band.width() - half, band.height()),
                                   m_colors.BarColor1, m_colors.BarColor2);
        p.setPen(zx::ribbon::adjustLuma(m_colors.BarColor2, 10));
        p.drawLine(band.left(), band.top(), band.right(), band.top());
    }
    p.setFont(m_menuFont);
    p.setPen(m_colors.BarCaption);
    // The caption is centred across the full width and starts 2 rows into the band, at y 77 in the
    // example above.
    p.drawText(QRect(0, h - th - 4, w, th), Qt::AlignHCenter | Qt::AlignTop, m_caption);
}
