#include "decimal_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace zx {

DecimalKeyFilter::DecimalKeyFilter(QObject *parent) : QObject(parent) {}

bool DecimalKeyFilter::isAcceptedChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('\b');
}

namespace {

// Keys that produce no character of their own in the field: navigation, editing
// and the keys the dialog itself acts on.
bool isNonCharacterKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

} // namespace

bool DecimalKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);

    auto *keyEvent = static_cast<QKeyEvent *>(event);

    // The clipboard shortcuts would bring in arbitrary text: swallow them even
    // where the platform sends them without a control character.
    if (keyEvent->matches(QKeySequence::Copy) || keyEvent->matches(QKeySequence::Cut) ||
        keyEvent->matches(QKeySequence::Paste)) {
        return true;
    }

    const int key = keyEvent->key();
    if (isNonCharacterKey(key))
        return false;

    const QString text = keyEvent->text();
    if (text.isEmpty())
        return false; // arrows, Home, End, modifiers alone

    if (text == QLatin1String(".")) {
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, keyEvent->modifiers(), QStringLiteral(","),
                        keyEvent->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &comma);
        return true;
    }

    if (text.size() == 1 && isAcceptedChar(text.at(0)))
        return false;

    return true;
}

void installDecimalKeyFilter(QLineEdit *edit)
{
    if (!edit)
        return;
    edit->installEventFilter(new DecimalKeyFilter(edit));
}

} // namespace zx
