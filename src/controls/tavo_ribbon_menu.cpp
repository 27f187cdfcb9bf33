/*
 * Implements the ribbon: a row of tabs, optionally preceded by a menu button, with the active
 * tab's tool bar shown below it. TTavoRibbonMenu keeps the tabs in m_tabs, places them in a row
 * with layoutTabs, and shows only the active tab's tool bar through updateToolBarVisibility. Each
 * tab owns its tool bar, which is reparented into the ribbon only to place it. Tabs and the menu
 * button read their colours and fonts from the ribbon while painting, so the style and font
 * setters re-run layoutTabs to repaint them. Keyboard steps through the visible tabs, and
 * configurable shortcuts open the menu button's popup.
 */
#include "controls/tavo_ribbon_menu.h"

#include "controls/tavo_ribbon_internal.h"

#include <QApplication>
#include <QChildEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace {

constexpr int kTabHeight = 24;
constexpr int kMenuButtonHeight = 23;
// Tabs and the menu button sit one pixel below the ribbon's top edge.
constexpr int kRowTop = 1;
// The area below the tab row, used for tool bars that size their height automatically.
constexpr int kToolBarHeight = TTavoRibbonMenu::kFullHeight - TTavoRibbonMenu::kTabRowHeight;

} // namespace

// ---------------------------------------------------------------------------------------------
// TTavoRibbonMenuTab

TTavoRibbonMenuTab::TTavoRibbonMenuTab(TTavoRibbonMenu *ribbon, int id) : QWidget(ribbon), m_ribbon(ribbon), m_id(id)
{
    setAttribute(Qt::WA_Hover);
    m_caption = QStringLiteral("MenuTab");
    // A starting size only; layoutTabs replaces it with sizeHint.
    resize(60, kTabHeight);
}

TTavoRibbonMenuTab::~TTavoRibbonMenuTab()
{
    // The tool bar belongs to the tab; the ribbon keeps it as a child only for placing.
    delete m_toolBar.data();
}

int TTavoRibbonMenuTab::index() const
{
    // The tab's position in the ribbon's list, or -1 once the tab has left the list.
    return static_cast<int>(m_ribbon->m_tabs.indexOf(this));
}

void TTavoRibbonMenuTab::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // -1 marks the cached width as stale, so sizeHint measures the caption again.
    m_captionWidth = -1;
    setAccessibleName(caption);
    m_ribbon->layoutTabs();
}

void TTavoRibbonMenuTab::setShowTab(bool on)
{
    if (on == m_showTab)
        return;
    m_showTab = on;
    m_ribbon->layoutTabs();
}

void TTavoRibbonMenuTab::setToolBar(TTavoRibbonToolBar *bar)
{
    if (bar == m_toolBar)
        return;
    // The tab owns its tool bar, so the previous bar is deleted. The new bar is then placed in the
    // ribbon and shown only if this tab is active.
    delete m_toolBar.data();
    m_toolBar = bar;
    if (bar)
        m_ribbon->placeToolBar(bar);
    m_ribbon->updateToolBarVisibility();
}

QSize TTavoRibbonMenuTab::sizeHint() const
{
    // Measured lazily in the bold font, so a tab's width is the same whether or not the active tab
    // is painted bold. A 40-pixel caption gives a 56-pixel-wide tab.
    if (m_captionWidth < 0)
        m_captionWidth = QFontMetrics(m_ribbon->m_boldMenuFont).horizontalAdvance(m_caption);
    return {m_captionWidth + 16, kTabHeight};
}

void TTavoRibbonMenuTab::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_ribbon->setTabIndex(index());
    // Every press is accepted, so none reaches the ribbon underneath.
    event->accept();
}

void TTavoRibbonMenuTab::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void TTavoRibbonMenuTab::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void TTavoRibbonMenuTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TTavoRibbonMenuColors &c = m_ribbon->menuColors();
    const int w = width();
    const int h = height();
    QColor font = c.TabInactiveFont;

    if (m_active || m_hover) {
        const QColor top = m_active ? c.TabActive1 : c.TabHover1;
        const QColor bottom = m_active ? c.TabActive2 : c.TabHover2;
        const QColor outer = m_active ? c.TabFrameActive : c.TabFrameHover;
        const QColor inner = m_active ? c.TabInnerFrameActive : c.TabInnerFrameHover;
        font = m_active ? c.TabActiveFont : c.TabHoverFont;
        // The active tab opens into its tool bar: its last row stays in the bar colour. A hovered
        // tab keeps the row's base line.
        const bool open = m_active && !m_ribbon->collapse();
        // An active tab on an expanded ribbon paints down to its last row so it flows into the
        // bar. Otherwise the last row is left for the base line.
        const int bodyBottom = open ? h : h - 1;
        QPainterPath outline;
        // Half-pixel coordinates put one-pixel antialiased lines on pixel centres. The top corners
        // are rounded with a radius of 3.
        outline.moveTo(0.5, bodyBottom);
        outline.lineTo(0.5, 3.5);
        outline.quadTo(0.5, 0.5, 3.5, 0.5);
        outline.lineTo(w - 3.5, 0.5);
        outline.quadTo(w - 0.5, 0.5, w - 0.5, 3.5);
        outline.lineTo(w - 0.5, bodyBottom);
        p.save();
        // The gradient is clipped to the outline so that the corners stay rounded.
        p.setClipPath(outline);
        zx::ribbon::fillVertical(p, QRect(0, 0, w, bodyBottom), top, bottom);
        p.restore();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(inner);
        p.drawLine(QPointF(1.5, 3.5), QPointF(1.5, bodyBottom));
        p.drawLine(QPointF(3.5, 1.5), QPointF(w - 3.5, 1.5));
        p.drawLine(QPointF(w - 1.5, 3.5), QPointF(w - 1.5, bodyBottom));
        p.setPen(outer);
        p.drawPath(outline);
        p.setRenderHint(QPainter::Antialiasing, false);
        // A hovered tab, or the active tab while the ribbon is collapsed, redraws the row's base
        // line under itself.
        if (!open) {
            p.setPen(c.TabFrameActive);
            p.drawLine(0, h - 1, w - 1, h - 1);
        }
    } else {
        // An idle tab only repeats the row background and its base line.
        p.fillRect(rect(), c.TabBackColor);
        p.setPen(c.TabFrameActive);
        p.drawLine(0, h - 1, w - 1, h - 1);
    }

    QFont f = m_ribbon->menuFont();
    if (m_active && m_ribbon->activeBold())
        f.setBold(true);
    p.setFont(f);
    p.setPen(font);
    // The caption is centred, one pixel inside the top and bottom edges.
    p.drawText(QRect(0, 1, w, h - 2), Qt::AlignCenter, m_caption);

    // The tab row has the keyboard focus: the active tab carries the focus mark.
    if (m_active && m_ribbon->hasFocus()) {
        QPen pen(font, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The dotted focus frame is inset 3 pixels on each side.
        p.drawRect(QRect(3, 3, w - 7, h - 7));
    }
}

// ---------------------------------------------------------------------------------------------
// TTavoRibbonMenuButton

TTavoRibbonMenuButton::TTavoRibbonMenuButton(TTavoRibbonMenu *ribbon) : QWidget(ribbon), m_ribbon(ribbon)
{
    setAttribute(Qt::WA_Hover);
}

QSize TTavoRibbonMenuButton::sizeHint() const
{
    const QFontMetrics fm(m_ribbon->boldMenuFont());
    // The width is the caption in bold plus 32 pixels, which leaves room for the 10-pixel left
    // padding and the triangle. The height is fixed.
    return {fm.horizontalAdvance(m_ribbon->menuButton().Caption) + 32, kMenuButtonHeight};
}

void TTavoRibbonMenuButton::trigger(bool fromKeyboard)
{
    // A disabled button neither emits the signal nor opens the menu.
    if (!isEnabled())
        return;
    // The signal comes first so that the menu's entries can be brought up to date before it opens.
    emit m_ribbon->menuButtonClicked();
    QMenu *menu = m_ribbon->menuButton().PopupMenu;
    if (!menu)
        return;
    // Opens below the button's bottom-left corner. popup() does not block, so the code after it
    // runs while the menu is open.
    menu->popup(mapToGlobal(QPoint(0, height())));
    // When opened from the keyboard, the first visible, enabled action that is not a separator is
    // highlighted so the arrow keys and Enter work at once.
    if (fromKeyboard) {
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
                menu->setActiveAction(a);
                break;
            }
        }
    }
}

void TTavoRibbonMenuButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The hover look is dropped before the popup opens.
        m_hover = false;
        update();
        trigger();
    }
    event->accept();
}

void TTavoRibbonMenuButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void TTavoRibbonMenuButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void TTavoRibbonMenuButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TTavoRibbonMenuButtonPropertys &b = m_ribbon->menuButton();
    // The hover colours are used only while the button is enabled.
    const bool hover = m_hover && isEnabled();
    const int w = width();
    const int h = height();
    // The button is filled in two halves with separate gradients. With h = 23, the top half covers
    // rows 0 to 10 and the bottom half the remaining 12 rows.
    const int half = h / 2;

    QPainterPath outer;
    outer.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2.5, 2.5);
    p.save();
    p.setClipPath(outer);
    zx::ribbon::fillVertical(p, QRect(0, 0, w, half), hover ? b.HoverColor1 : b.Color1,
                             hover ? b.HoverColor2 : b.Color2);
    zx::ribbon::fillVertical(p, QRect(0, half, w, h - half), hover ? b.HoverColor3 : b.Color3,
                             hover ? b.HoverColor4 : b.Color4);
    p.restore();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(hover ? b.HoverFrameInner : b.FrameInner);
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 1.5, 1.5);
    p.setPen(hover ? b.HoverFrameOuter : b.FrameOuter);
    p.drawPath(outer);

    QFont f = m_ribbon->menuFont();
    // The menu button's caption is bold whenever activeBold is set, not only for an active state.
    if (m_ribbon->activeBold())
        f.setBold(true);
    p.setFont(f);
    const QColor text = hover ? b.HoverFontColor : b.FontColor;
    p.setPen(text);
    const QFontMetrics fm(f);
    // The caption starts 10 pixels from the left, and its width is measured in the painted font so
    // the triangle follows it directly.
    const QRect textRect(10, 0, fm.horizontalAdvance(b.Caption), h);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, b.Caption);

    // Down-pointing triangle after the caption.
    const qreal tx = textRect.right() + 7;
    // The triangle is 7 pixels wide and 4 tall, starting 7 pixels right of the caption and centred
    // roughly on the middle row.
    const qreal ty = h / 2.0 - 1.5;
    p.setPen(Qt::NoPen);
    p.setBrush(text);
    p.drawPolygon(QPolygonF({QPointF(tx, ty), QPointF(tx + 7, ty), QPointF(tx + 3.5, ty + 4)}));
}

// ---------------------------------------------------------------------------------------------
// TTavoRibbonMenu

TTavoRibbonMenu::TTavoRibbonMenu(QWidget *parent) : QWidget(parent)
{
    // Installed before any part widget exists, so its factory already serves the first
    // accessibility queries; later ribbons skip the installation.
    zx::ribbon::installAccessibility();
    setMenuFontOnly(QApplication::font("QMenu"));
    // The colours and menu button colours start from the default style.
    m_colors = zx::ribbonMenuColors(m_menuStyle);
    zx::applyMenuButtonColors(m_menuStyle, m_menuButton);
    m_menuButtonControl = new TTavoRibbonMenuButton(this);
    m_menuButtonControl->setAccessibleName(m_menuButton.Caption);
    // Tab reaches the tab row first, then the buttons of the active tab.
    setFocusPolicy(Qt::TabFocus);
    // A fixed height: the full height while expanded, switched by setCollapse.
    setFixedHeight(kFullHeight);
    resize(400, kFullHeight);
    layoutTabs();
}

TTavoRibbonMenu::~TTavoRibbonMenu()
{
    // Tabs free their tool bars; do it while the tab list is still intact.
    const auto tabs = m_tabs;
    m_tabs.clear();
    qDeleteAll(tabs);
}

TTavoRibbonMenuTab *TTavoRibbonMenu::addTab(const QString &caption)
{
    // Ids come from a counter that only grows, so tabById stays unambiguous after removals.
    auto *t = new TTavoRibbonMenuTab(this, m_nextId++);
    m_tabs.append(t);
    const int index = static_cast<int>(m_tabs.size()) - 1;
    // An empty caption is replaced by "MenuTab" and the new index, so a third tab without a
    // caption becomes "MenuTab 2".
    t->m_caption = caption.isEmpty() ? QStringLiteral("MenuTab %1").arg(index) : caption;
    t->setAccessibleName(t->m_caption);
    // Each tab gets its own tool bar in the ribbon's current style and font; setToolBar reparents
    // it into the ribbon.
    auto *bar = new TTavoRibbonToolBar;
    bar->setRibbonStyle(m_menuStyle);
    bar->setMenuFont(m_menuFont);
    t->setToolBar(bar);
    t->show();
    layoutTabs();
    return t;
}

void TTavoRibbonMenu::removeTab(int index)
{
    TTavoRibbonMenuTab *t = tab(index);
    if (!t)
        return;
    // Removing the active tab leaves no tab active and emits no changed signal. Removing an
    // earlier tab shifts the active index, so with active 3, removing 1 gives 2.
    m_tabs.removeAt(index);
    if (m_tabIndex == index)
        m_tabIndex = -1;
    else if (m_tabIndex > index)
        --m_tabIndex;
    // The tab's destructor also deletes its tool bar. The tab has already left m_tabs, so
    // childEvent finds nothing for it.
    delete t;
    layoutTabs();
}

TTavoRibbonMenuTab *TTavoRibbonMenu::tab(int index) const
{
    // Out-of-range indices, including -1 for no active tab, give null.
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

TTavoRibbonMenuTab *TTavoRibbonMenu::tabById(int id) const
{
    for (TTavoRibbonMenuTab *t : m_tabs)
        if (t->id() == id)
            return t;
    return nullptr;
}

bool TTavoRibbonMenu::setTabIndex(int index)
{
    // Returns false for an out-of-range index or a veto, and true for the current index without
    // emitting changed again.
    if (index < 0 || index >= m_tabs.size())
        return false;
    if (index == m_tabIndex)
        return true;
    // The before-change callback receives the ribbon and the wanted index and can refuse the
    // switch.
    if (m_beforeChange && !m_beforeChange(this, index))
        return false;
    m_tabIndex = index;
    for (int i = 0; i < m_tabs.size(); ++i) {
        TTavoRibbonMenuTab *t = m_tabs.at(i);
        // The active tab is raised so its outline lies over its neighbours, and all other tabs are
        // lowered.
        t->m_active = i == index;
        if (t->m_active)
            t->raise();
        else
            t->lower();
        t->update();
    }
    updateToolBarVisibility();
    // Emitted only after the tool bars have been switched.
    emit changed(index);
    return true;
}

void TTavoRibbonMenu::setMenuButtonShortcuts(const QList<QKeySequence> &keys)
{
    // Earlier shortcuts are deleted, so each call replaces the whole set.
    qDeleteAll(m_menuShortcuts);
    m_menuShortcuts.clear();
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // Acts only while the menu button is shown and the ribbon is visible. trigger(true)
            // highlights the first usable action.
            if (m_menuButton.ShowButton && isVisible())
                m_menuButtonControl->trigger(true);
        });
        m_menuShortcuts.append(shortcut);
    }
}

int TTavoRibbonMenu::neighbourTab(int step) const
{
    const int n = static_cast<int>(m_tabs.size());
    int i = m_tabIndex;
    for (int k = 0; k < n; ++k) {
        // Steps with wrap-around and skips hidden tabs. With no active tab and n = 4, step 1 gives
        // (-1 + 1 + 4) % 4 = 0 and step -1 gives (0 - 1 + 4) % 4 = 3. From index 3, step 1 gives
        // 0.
        i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
        if (m_tabs.at(i)->m_showTab)
            return i;
    }
    // Reached when there are no tabs or none is visible. If the current tab is the only visible
    // one, the loop returns it instead.
    return -1;
}

void TTavoRibbonMenu::stepTab(int step)
{
    const int next = neighbourTab(step);
    if (next < 0 || next == m_tabIndex)
        return;
    QWidget *focus = QApplication::focusWidget();
    // True when the focus is on a widget inside the ribbon rather than on the tab row itself.
    const bool onButton = focus && focus != this && isAncestorOf(focus);
    if (!setTabIndex(next))
        return;
    if (!onButton)
        return;
    // The old button is hidden now; the first button of the new bar that takes focus gets it, else
    // the tab row, so the keys keep working in the ribbon.
    TTavoRibbonToolBar *bar = m_tabs.at(next)->toolBar();
    QWidget *target = this;
    if (bar) {
        for (TTavoRibbonToolButton *b : bar->findChildren<TTavoRibbonToolButton *>()) {
            // Takes the first enabled button in button mode that is visible within the ribbon;
            // separators are skipped.
            if (b->buttonMode() == bmButton && b->isVisibleTo(this) && b->isEnabled()) {
                target = b;
                break;
            }
        }
    }
    target->setFocus(Qt::TabFocusReason);
}

void TTavoRibbonMenu::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+PageDown and Ctrl+PageUp step tabs whether the tab row or one of its children had the
    // focus, as long as the key reaches this handler.
    if (ctrl && (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp)) {
        stepTab(event->key() == Qt::Key_PageDown ? 1 : -1);
        event->accept();
        return;
    }
    // Plain Left and Right step tabs only while the tab row itself has focus, so arrow keys inside
    // tool bars are left alone.
    if (hasFocus() && !ctrl && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        stepTab(event->key() == Qt::Key_Right ? 1 : -1);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TTavoRibbonMenu::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The active tab is repainted so that its focus frame appears.
    if (TTavoRibbonMenuTab *t = tab(m_tabIndex))
        t->update();
}

void TTavoRibbonMenu::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The active tab is repainted so that its focus frame disappears.
    if (TTavoRibbonMenuTab *t = tab(m_tabIndex))
        t->update();
}

void TTavoRibbonMenu::updateToolBarVisibility()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        TTavoRibbonToolBar *bar = m_tabs.at(i)->toolBar();
        if (!bar)
            continue;
        // Only the active tab's bar is shown, and no bar is shown while collapsed.
        const bool show = i == m_tabIndex && !m_collapse;
        bar->setVisible(show);
        if (show)
            bar->raise();
    }
}

void TTavoRibbonMenu::placeToolBar(TTavoRibbonToolBar *bar)
{
    if (bar->parentWidget() != this)
        bar->setParent(this);
    // A bar with autoWidth is only moved under the tab row and keeps its size. Other bars span the
    // ribbon's width, with kToolBarHeight as their height when autoHeight is set and their own
    // height otherwise.
    if (bar->autoWidth())
        bar->move(0, kTabRowHeight);
    else
        bar->setGeometry(0, kTabRowHeight, width(), bar->autoHeight() ? kToolBarHeight : bar->height());
}

void TTavoRibbonMenu::setMenuButton(const TTavoRibbonMenuButtonPropertys &props)
{
    m_menuButton = props;
    // The accessible name follows the caption, and the layout is redone because the button's width
    // depends on the caption.
    m_menuButtonControl->setAccessibleName(props.Caption);
    layoutTabs();
}

void TTavoRibbonMenu::setMenuFont(const QFont &font)
{
    setMenuFontOnly(font);
    // Each tab's tool bar gets the new font as well.
    for (TTavoRibbonMenuTab *t : std::as_const(m_tabs))
        if (t->toolBar())
            t->toolBar()->setMenuFont(font);
    layoutTabs();
}

void TTavoRibbonMenu::setFontStyle(TTavoRibbonFontStyle style)
{
    // The style is stored, and rfsDefault leaves the current font unchanged.
    m_fontStyle = style;
    switch (style) {
    case rfsSystem:
        setMenuFont(QApplication::font("QMenu"));
        break;
    case rfsStandard:
        setMenuFont(QFont(QStringLiteral("Tahoma"), 8));
        break;
    case rfsLarge:
        setMenuFont(QFont(QStringLiteral("Tahoma"), 10));
        break;
    case rfsDefault:
        break;
    }
}

void TTavoRibbonMenu::setMenuStyle(TTavoRibbonStyle style)
{
    m_menuStyle = style;
    // The colours are recomputed from the style, which replaces any colours set through
    // setMenuColors. The menu button's colours are updated too.
    m_colors = zx::ribbonMenuColors(style);
    zx::applyMenuButtonColors(style, m_menuButton);
    for (TTavoRibbonMenuTab *t : std::as_const(m_tabs))
        if (t->toolBar())
            t->toolBar()->setRibbonStyle(style);
    layoutTabs();
}

void TTavoRibbonMenu::setMenuColors(const TTavoRibbonMenuColors &colors)
{
    m_colors = colors;
    // layoutTabs also repaints the button and tabs, which picks up the new colours.
    layoutTabs();
}

void TTavoRibbonMenu::setActiveBold(bool on)
{
    m_activeBold = on;
    layoutTabs();
}

void TTavoRibbonMenu::setCollapse(bool on)
{
    if (on == m_collapse)
        return;
    m_collapse = on;
    // Collapsing shrinks the ribbon to the tab row and hides every bar. The tabs are repainted
    // because the active tab's open look depends on this flag.
    setFixedHeight(on ? kTabRowHeight : kFullHeight);
    updateToolBarVisibility();
    for (TTavoRibbonMenuTab *t : std::as_const(m_tabs))
        t->update();
    update();
}

QFont TTavoRibbonMenu::boldMenuFont() const
{
    return m_boldMenuFont;
}

void TTavoRibbonMenu::setMenuFontOnly(const QFont &font)
{
    m_menuFont = font;
    m_boldMenuFont = font;
    // The bold copy is used for measuring and for the menu button's size hint.
    m_boldMenuFont.setBold(true);
    for (TTavoRibbonMenuTab *t : std::as_const(m_tabs))
        t->m_captionWidth = -1;
}

void TTavoRibbonMenu::layoutTabs()
{
    // Tabs start 2 pixels in, or 2 pixels after the menu button, and sit 2 pixels apart. An
    // 80-pixel button puts the first tab at x = 82, and a 56-pixel tab puts the next one at 140.
    int x = 2;
    if (m_menuButton.ShowButton) {
        const QSize size = m_menuButtonControl->sizeHint();
        m_menuButtonControl->setGeometry(0, kRowTop, size.width(), size.height());
        m_menuButtonControl->show();
        x = size.width() + 2;
    } else {
        m_menuButtonControl->hide();
    }
    m_menuButtonControl->update();
    for (TTavoRibbonMenuTab *t : std::as_const(m_tabs)) {
        // Hidden tabs take no room in the row.
        if (!t->m_showTab) {
            t->hide();
            continue;
        }
        const QSize size = t->sizeHint();
        t->setGeometry(x, kRowTop, size.width(), size.height());
        t->show();
        t->update();
        x += size.width() + 2;
    }
    update();
}

QSize TTavoRibbonMenu::sizeHint() const
{
    return {400, m_collapse ? kTabRowHeight : kFullHeight};
}

QSize TTavoRibbonMenu::minimumSizeHint() const
{
    return {0, m_collapse ? kTabRowHeight : kFullHeight};
}

void TTavoRibbonMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (TTavoRibbonMenuTab *t : std::as_const(m_tabs))
        if (TTavoRibbonToolBar *bar = t->toolBar(); bar && !bar->autoWidth())
            bar->resize(width(), bar->height());
}

void TTavoRibbonMenu::childEvent(QChildEvent *event)
{
    // A tab freed directly (not through removeTab) leaves the collection too.
    if (event->type() == QEvent::ChildRemoved) {
        // Compared as QObject: the child may be half destroyed already.
        qsizetype i = -1;
        // Searches the whole list; if the child appears more than once, the last match is taken.
        for (qsizetype k = 0; k < m_tabs.size(); ++k)
            if (static_cast<QObject *>(m_tabs.at(k)) == event->child())
                i = k;
        if (i >= 0) {
            // The active index is adjusted the same way as in removeTab.
            m_tabs.removeAt(i);
            if (m_tabIndex == i)
                m_tabIndex = -1;
            else if (m_tabIndex > i)
                --m_tabIndex;
            layoutTabs();
        }
    }
    QWidget::childEvent(event);
}

void TTavoRibbonMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(QRect(0, 0, w, kTabRowHeight), m_colors.TabBackColor);
    // The bar's gradient and bottom line are painted only when the ribbon is taller than the tab
    // row, that is, while it is expanded.
    if (h > kTabRowHeight)
        zx::ribbon::fillVertical(p, QRect(0, kTabRowHeight, w, h - kTabRowHeight), m_colors.BarColor1,
                                 m_colors.BarColor2);
    p.setPen(m_colors.TabFrameActive);
    // The base line under the tab row; tabs that open into the bar paint over it.
    p.drawLine(0, kTabRowHeight - 1, w - 1, kTabRowHeight - 1);
    if (h > kTabRowHeight) {
        p.setPen(m_colors.BarBottomLine);
        p.drawLine(0, h - 1, w - 1, h - 1);
    }
}
