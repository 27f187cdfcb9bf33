/*
 * Implements selectFirstOnDown with an event filter that the list owns. A Down press without
 * modifiers first calls the callback, and the key is swallowed when the callback returns true.
 * Every other key, and any Down with a modifier, reaches the list unchanged.
 */
#include "app/first_down_key.h"

#include <QKeyEvent>
#include <QWidget>

namespace zx {

namespace {

class FirstDownKey : public QObject
{
public:
    // Parenting the filter to the list means it is deleted together with the list.
    FirstDownKey(QWidget *list, std::function<bool()> selectFirst)
        : QObject(list), m_selectFirst(std::move(selectFirst))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && m_selectFirst())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_selectFirst;
};

} // namespace

void selectFirstOnDown(QWidget *list, std::function<bool()> selectFirst)
{
    list->installEventFilter(new FirstDownKey(list, std::move(selectFirst)));
}

} // namespace zx
