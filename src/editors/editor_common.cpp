/*
 * Shared helpers of the record dialogs. Memo text is converted between the shown LF form and the
 * stored CR LF form, and cutMemo trims a memo to a limit measured in that stored form. The input
 * checks build message lines for invalid numbers, missing input and characters the database code
 * page turns into "?", and ask before a save. saveRecord turns the store's SaveResult or a DbError
 * into a message and a SaveOutcome. checkSaveAccept chains check, save and accept, so a dialog
 * closes only after a stored row.
 */
#include "editors/editor_common.h"

#include "calc/number_text.h"
#include "platform/codepage.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/db_error_text.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>

namespace zx {

namespace {

// Counts back from `end` until `excess` stored characters are covered; returns the start.
int cutStart(QTextDocument *document, int end, int *excess)
{
    int start = end;
    while (*excess > 0 && start > 0) {
        const QChar c = document->characterAt(start - 1);
        *excess -= (c == QChar(QChar::ParagraphSeparator) || c == QLatin1Char('\n')) ? 2 : 1;
        --start;
    }
    return start;
}

} // namespace

QString storedLineBreaks(const QString &text)
{
    QString stored = text;
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

QString shownLineBreaks(const QString &text)
{
    QString shown = text;
    // CR LF must become LF before lone CRs do; in the other order "\r\n" would turn into two line
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

int storedLength(const QString &plain)
{
    // Example: "a\nb" has 3 characters and one newline, so 4, the length of "a\r\nb".
    return int(plain.size() + plain.count(QLatin1Char('\n')));
}

void cutMemo(QPlainTextEdit *memo, int limit)
{
    int excess = storedLength(memo->toPlainText()) - limit;
    if (excess <= 0)
        return;
    // Keeps the memo's signals quiet while the removals below change its text.
    const QSignalBlocker blocker(memo);
    QTextDocument *document = memo->document();
    QTextCursor cursor = memo->textCursor();
    cursor.clearSelection();
    const int end = cursor.position();
    cursor.setPosition(cutStart(document, end, &excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Only when cutStart reached the document start with excess left is the rest taken from the
    // end. Example: limit 10, stored length 14, cursor at 1 removes the one character before it
    // and then 3 from the end.
    if (excess > 0) {
        QTextCursor tail(document);
        tail.movePosition(QTextCursor::End);
        const int tailEnd = tail.position();
        tail.setPosition(cutStart(document, tailEnd, &excess));
        tail.setPosition(tailEnd, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
    }
    // After removeSelectedText the cursor is collapsed at the start of the removed span; it goes
    // back into the memo there.
    memo->setTextCursor(cursor);
}

void setLimitedText(QLineEdit *edit, int limit, const QString &text)
{
    // QLineEdit truncates text longer than its maximum length, so the maximum is raised to the
    // text's length when needed: limit 40 with a 55-character value gives 55.
    edit->setMaxLength(qMax(limit, int(text.size())));
    edit->setText(text);
}

QString invalidNumberLine(const QLineEdit *edit, const QString &fieldName)
{
    const QString text = edit->text().trimmed();
    // Surrounding blanks are ignored, and an empty field yields no line.
    if (text.isEmpty() || readDecimal(text))
        return QString();
    return QStringLiteral("Im Feld \"") + fieldName + QStringLiteral("\" steht keine gültige Zahl!");
}

QString unstorableCharacters(const QString &text)
{
    QString found;
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the Basic Multilingual Plane is two UTF-16 units and one "?".
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView c = QStringView(text).mid(i, length);
        i += length;
        // A literal "?" is skipped because it converts to "?" itself and would always look
        // unstorable; characters already found are skipped so each is listed once.
        if (c == u"?" || found.contains(c))
            continue;
        // A character whose conversion comes out as exactly "?" counts as unstorable.
        if (toAnsi(c) == QByteArrayLiteral("?"))
            found += c;
    }
    return found;
}

bool confirmStorableText(const QList<StoredField> &fields)
{
    QString all;
    QWidget *first = nullptr;
    for (const StoredField &f : fields) {
        const QString chars = unstorableCharacters(f.text);
        // The first field in list order that holds such a character; it gets the focus after Nein.
        if (!chars.isEmpty() && !first)
            first = f.field;
        all += chars;
    }
    // Checking the joined results again removes characters found in several fields: "ab" and "bc"
    // give "abc".
    const QString chars = unstorableCharacters(all);
    if (chars.isEmpty())
        return true;
    QStringList shown;
    // Steps over surrogate pairs, so a character outside the Basic Multilingual Plane is shown as
    // one item; the items are separated by spaces.
    for (qsizetype i = 0; i < chars.size(); i += chars.at(i).isHighSurrogate() ? 2 : 1)
        shown << chars.mid(i, chars.at(i).isHighSurrogate() ? 2 : 1);
    const QString text = QStringLiteral("Folgende Zeichen können in der Datenbank nicht gespeichert werden und "
                                        "werden als \"?\" abgelegt:\r\n\r\n") +
                         shown.join(QLatin1Char(' ')) +
                         QStringLiteral("\r\n\r\nSollen die Daten trotzdem gespeichert werden?");
    if (askYesNo(text))
        return true;
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    return false;
}

bool reportMissingInput(const QStringList &missing)
{
    if (missing.isEmpty())
        return true;
    QString text = QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n");
    for (const QString &line : missing)
        text += line + QStringLiteral("\r\n");
    showInformation(text);
    return false;
}

SaveOutcome saveRecord(const std::function<SaveResult()> &save, const QString &keyColumn)
{
    // Only DbError is caught here; any other exception leaves this function.
    try {
        switch (save()) {
        case SaveResult::Saved:
            return SaveOutcome::Stored;
        case SaveResult::NoTable:
            showError(QStringLiteral("Die Daten wurden nicht gespeichert, weil die Tabelle dafür in der Datenbank "
                                     "fehlt.\nDie Datei wurde möglicherweise außerhalb des Programms geleert oder "
                                     "ersetzt."));
            return SaveOutcome::Failed;
        case SaveResult::NoKey:
            showError(QStringLiteral("Fehler beim Erstellen der \"") + keyColumn + QStringLiteral("\"!"));
            return SaveOutcome::Failed;
        case SaveResult::NoPosition:
            showError(QStringLiteral("Fehler beim Erstellen der \"PositionNr\"!"));
            return SaveOutcome::Failed;
        case SaveResult::NotFound:
            showError(QStringLiteral("Die Änderungen wurden nicht gespeichert, weil der Datensatz nicht mehr in der "
                                     "Datenbank vorhanden ist.\nEr wurde vermutlich inzwischen gelöscht."));
            return SaveOutcome::Failed;
        }
    } catch (const DbError &e) {
        // A locked, write-protected or full disk: the user learns which, and the dialog stays open.
        showError(dbErrorText(e));
        return SaveOutcome::Failed;
    }
    // A value outside the enumeration (never made by the store): nothing is known to be stored.
    showError(QStringLiteral("Die Daten wurden nicht gespeichert."));
    return SaveOutcome::Failed;
}

void checkSaveAccept(QDialog *dialog, const std::function<bool()> &check, const std::function<SaveOutcome()> &save)
{
    // An empty check function is skipped, so the save runs unchecked; a failing check returns
    // before anything is stored.
    if (check && !check())
        return;
    // saveRecord has already told the user why; the dialog just stays open.
    if (save() != SaveOutcome::Stored)
        return;
    dialog->accept();
}

} // namespace zx
