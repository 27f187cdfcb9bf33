/*
 * Adds one application-wide event filter that turns an unmodified Return or keypad Enter on a
 * focused push button into a click when Qt would not handle it itself. Installing twice is
 * prevented by looking up the filter's object name among the application's direct children.
 */
#include "controls/button_enter_key.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace zx {

namespace {

class ButtonEnterKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Only the keypad flag may be set, so Shift+Enter or Ctrl+Enter pass on unchanged.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        // A button that may be the default already reacts to Enter by itself.
        if (!button || !button->hasFocus() || button->autoDefault() || button->isDefault())
            return false;
        if (button->isEnabled() && button->isVisible())
            button->click();
        // The key is consumed even when the button is disabled or hidden, so it reaches nothing
        // else.
        return true;
    }
};

} // namespace

void installButtonEnterKey(QCoreApplication *app)
{
    static const QString name = QStringLiteral("zx_button_enter_key");
    // The filter's object name marks an earlier installation; the application owns the filter.
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new ButtonEnterKey(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace zx
