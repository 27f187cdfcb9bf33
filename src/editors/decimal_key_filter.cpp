/*
 * Enforces the number-field rule for every way text can enter a QLineEdit: key presses, the paste
 * shortcut, the context menu's paste entry and drag and drop. eventFilter treats context menus and
 * drops only on a QLineEdit, then handles key presses on any watched object. Pasted and dropped
 * text goes through pasteFiltered, which runs filtered() and inserts at the cursor or over the
 * selection. A typed point is sent again as a comma key, which then passes this filter on its
 * second way through.
 */
#include "editors/decimal_key_filter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace zx {

DecimalKeyFilter::DecimalKeyFilter(QObject *parent) : QObject(parent) {}

bool DecimalKeyFilter::isAcceptedChar(QChar c)
{
    // Backspace counts because key presses can carry it as text; filtered() removes it from pasted
    // text separately.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('\b');
}

QString DecimalKeyFilter::filtered(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        // e.g. "1.234,5a" becomes "1,234,5": the point turns into a comma, the letter is dropped.
        if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
        // A pasted backspace would insert a control character, so it is dropped here even though
        // isAcceptedChar allows it.
        if (c != QLatin1Char('\b') && isAcceptedChar(c))
            kept += c;
    }
    return kept;
}

namespace {

void pasteFiltered(QLineEdit *edit, const QString &text)
{
    if (edit->isReadOnly())
        return;
    const QString kept = DecimalKeyFilter::filtered(text);
    // Inserting empty text only matters over a selection: it then removes the selection, just as
    // an ordinary paste would replace it.
    if (!kept.isEmpty() || edit->hasSelectedText())
        edit->insert(kept);
}

// The standard menu's "Einfügen": named "edit-paste" in newer Qt versions, else known by its label.
QAction *pasteAction(QMenu *menu)
{
    if (auto *named = menu->findChild<QAction *>(QStringLiteral("edit-paste")))
        return named;
    // Translated in QLineEdit's context, so the label matches the text the standard menu shows.
    const QString label = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        // The menu text may carry the shortcut after a tab; only the part before it is compared.
        if (action->text().section(QLatin1Char('\t'), 0, 0) == label)
            return action;
    }
    return nullptr;
}

QString clipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a GUI application there is no clipboard, and the paste then inserts nothing.
    return clipboard ? clipboard->text() : QString();
}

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
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::ContextMenu) {
        // The standard menu, but its "Einfügen" keeps only what could have been typed.
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = edit->createStandardContextMenu();
        // popup() returns at once, so the menu frees itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction *paste = pasteAction(menu)) {
            // Drops the menu's own connection, so only the filtered paste runs.
            paste->disconnect();
            connect(paste, &QAction::triggered, edit, [edit] { pasteFiltered(edit, clipboardText()); });
        }
        menu->popup(menuEvent->globalPos());
        // True keeps QLineEdit from opening its own unfiltered menu.
        return true;
    }
    if (edit && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() && drop->mimeData()->hasText() && !edit->isReadOnly()) {
            edit->deselect();
            // The text goes where it was dropped, not where the cursor was before.
            edit->setCursorPosition(edit->cursorPositionAt(drop->position().toPoint()));
            pasteFiltered(edit, drop->mimeData()->text());
            edit->setFocus(Qt::MouseFocusReason);
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        // True in both branches keeps QLineEdit from inserting the raw dropped text itself.
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);

    auto *keyEvent = static_cast<QKeyEvent *>(event);

    // On a watched object that is not a QLineEdit, the paste shortcut is swallowed without
    // inserting anything.
    if (keyEvent->matches(QKeySequence::Paste)) {
        if (edit)
            pasteFiltered(edit, clipboardText());
        return true;
    }
    // Copy and cut stay off in number fields, even where the platform sends them without a
    // control character.
    if (keyEvent->matches(QKeySequence::Copy) || keyEvent->matches(QKeySequence::Cut))
        return true;

    const int key = keyEvent->key();
    if (isNonCharacterKey(key))
        return false;

    const QString text = keyEvent->text();
    if (text.isEmpty())
        return false; // arrows, Home, End, modifiers alone

    if (text == QLatin1String(".")) {
        // Keeps the modifiers and the auto-repeat flag; sendEvent delivers it synchronously to the
        // same object, so this filter sees "," and lets it pass.
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, keyEvent->modifiers(), QStringLiteral(","),
                        keyEvent->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &comma);
        return true;
    }

    // Only a single accepted character passes; longer text, as an input method may send, is
    // swallowed whole.
    if (text.size() == 1 && isAcceptedChar(text.at(0)))
        return false;

    return true;
}

void installDecimalKeyFilter(QLineEdit *edit)
{
    if (!edit)
        return;
    // The filter is a child of the edit and is deleted with it; calling this twice installs two
    // filters.
    edit->installEventFilter(new DecimalKeyFilter(edit));
}

} // namespace zx
