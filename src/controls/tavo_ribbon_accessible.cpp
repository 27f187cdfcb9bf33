// Accessibility of the ribbon's parts: tabs, menu button, tool bars and tool buttons are real
// widgets, so only their roles, texts, states and actions need describing.
#include "controls/tavo_ribbon_internal.h"
#include "controls/tavo_ribbon_menu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>

namespace {

// Reported as a PushButton in button mode and as a Separator in every other mode.
class ToolButtonAccessible : public QAccessibleWidget
{
public:
    explicit ToolButtonAccessible(TTavoRibbonToolButton *b)
        : QAccessibleWidget(b, b->buttonMode() == bmButton ? QAccessible::PushButton : QAccessible::Separator)
    {
    }

    TTavoRibbonToolButton *button() const { return static_cast<TTavoRibbonToolButton *>(object()); }

    // The mode is read again on each query, so a mode change made after the interface was created
    // is still reflected.
    QAccessible::Role role() const override
    {
        return button()->buttonMode() == bmButton ? QAccessible::PushButton : QAccessible::Separator;
    }

    QString text(QAccessible::Text t) const override
    {
        TTavoRibbonToolButton *b = button();
        switch (t) {
        case QAccessible::Name:
            // An explicit accessibleName wins. Otherwise the caption is used with its access marks
            // removed and its whitespace simplified, so "&Save  as" becomes "Save as".
            if (!b->accessibleName().isEmpty())
                return b->accessibleName();
            return zx::ribbon::stripAccessMark(b->caption()).simplified();
        case QAccessible::Description:
            if (!b->accessibleDescription().isEmpty())
                return b->accessibleDescription();
            return b->hint();
        case QAccessible::Accelerator:
            // The caption's access letter as a key sequence, for example Alt+S for "&Save". It is
            // empty when the caption has no mark.
            return QKeySequence::mnemonic(b->caption()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        TTavoRibbonToolButton *b = button();
        // The button is pressed when either downed() or isDown() reports it.
        s.pressed = b->downed() || b->isDown();
        s.hotTracked = b->isHovered();
        return s;
    }

    QStringList actionNames() const override
    {
        TTavoRibbonToolButton *b = button();
        // Only enabled buttons in button mode offer an action; separators and disabled buttons
        // offer none.
        if (b->buttonMode() == bmButton && b->isEnabled())
            return {pressAction()};
        return {};
    }

    void doAction(const QString &name) override
    {
        TTavoRibbonToolButton *b = button();
        // Visibility is checked as well, so buttons on a hidden tool bar (an inactive tab's bar)
        // are not clicked.
        if (name == pressAction() && b->buttonMode() == bmButton && b->isEnabled() && b->isVisible())
            b->click();
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        // The key binding is the same accelerator text that text() builds from the caption.
        const QString key = text(QAccessible::Accelerator);
        if (name == pressAction() && !key.isEmpty())
            return {key};
        return {};
    }
};

class TabAccessible : public QAccessibleWidget
{
public:
    explicit TabAccessible(TTavoRibbonMenuTab *t) : QAccessibleWidget(t, QAccessible::PageTab) {}

    TTavoRibbonMenuTab *tab() const { return static_cast<TTavoRibbonMenuTab *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return tab()->caption();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // The active tab is reported as selected, and a tab whose showTab is off as invisible.
        s.selected = tab()->isActive();
        s.invisible = !tab()->showTab();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &name) override
    {
        // Goes through the ribbon's setTabIndex, so a before-change callback can still refuse the
        // switch.
        if (name == pressAction())
            tab()->ribbon()->setTabIndex(tab()->index());
    }
};

class MenuButtonAccessible : public QAccessibleWidget
{
public:
    explicit MenuButtonAccessible(TTavoRibbonMenuButton *b) : QAccessibleWidget(b, QAccessible::ButtonMenu) {}

    TTavoRibbonMenuButton *menuButton() const { return static_cast<TTavoRibbonMenuButton *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        // The name comes from the ribbon's menu button properties, with access marks removed.
        if (t == QAccessible::Name)
            return zx::ribbon::stripAccessMark(menuButton()->ribbon()->menuButton().Caption);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The button has a popup whenever a popup menu is set in the ribbon's properties.
        s.hasPopup = menuButton()->ribbon()->menuButton().PopupMenu != nullptr;
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &name) override
    {
        // Both action names do the same thing: trigger() emits menuButtonClicked and then opens
        // the popup if one is set.
        if (name == showMenuAction() || name == pressAction())
            menuButton()->trigger();
    }
};

class ToolBarAccessible : public QAccessibleWidget
{
public:
    explicit ToolBarAccessible(TTavoRibbonToolBar *bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}

    QString text(QAccessible::Text t) const override
    {
        // Falls back to the tool bar's caption only when no accessibleName has been set.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TTavoRibbonToolBar *>(object())->caption();
        return QAccessibleWidget::text(t);
    }
};

class RibbonAccessible : public QAccessibleWidget
{
public:
    // Adds only the PageTabList role; the tabs, menu button and tool bars are real child widgets
    // with their own interfaces.
    explicit RibbonAccessible(TTavoRibbonMenu *ribbon) : QAccessibleWidget(ribbon, QAccessible::PageTabList) {}
};

// Dispatches on qobject_cast and ignores the class name. Objects of any other type get null, so
// Qt's other factories apply.
QAccessibleInterface *ribbonFactory(const QString &, QObject *object)
{
    if (auto *b = qobject_cast<TTavoRibbonToolButton *>(object))
        return new ToolButtonAccessible(b);
    if (auto *t = qobject_cast<TTavoRibbonMenuTab *>(object))
        return new TabAccessible(t);
    if (auto *m = qobject_cast<TTavoRibbonMenuButton *>(object))
        return new MenuButtonAccessible(m);
    if (auto *bar = qobject_cast<TTavoRibbonToolBar *>(object))
        return new ToolBarAccessible(bar);
    if (auto *r = qobject_cast<TTavoRibbonMenu *>(object))
        return new RibbonAccessible(r);
    return nullptr;
}

} // namespace

namespace zx::ribbon {

void installAccessibility()
{
    // The function-local static makes repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(ribbonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zx::ribbon
