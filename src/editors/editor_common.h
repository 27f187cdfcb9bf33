#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What the record dialogs share about their records: memos, input checks and the save.
namespace zx {

// Memos: the files keep line breaks as CR LF, and a memo's limit counts that stored form.
QString storedLineBreaks(const QString &text);
QString shownLineBreaks(const QString &text);
// Length as stored: each line break counts as CR LF.
int storedLength(const QString &plain);
// Cuts a memo back to `limit` stored characters. What was just typed or pasted sits before the
// cursor, so that is what goes; only when that is not enough is the end cut.
void cutMemo(QPlainTextEdit *memo, int limit);

// A stored value may be longer than the field's usual limit; it is shown and kept whole.
void setLimitedText(QLineEdit *edit, int limit, const QString &text);

// A number field that holds text the program's number reader does not take (decimal comma, no
// thousands separator): the line naming it in the missing-input message. Empty when the field is
// empty (whether that is allowed is the caller's rule) or holds a number.
QString invalidNumberLine(const QLineEdit *edit, const QString &fieldName);

// The characters of `text` the database's code page cannot hold (they would be stored as "?"), each
// once, in the order they first appear.
QString unstorableCharacters(const QString &text);

// One field whose text is about to be stored.
struct StoredField
{
    QWidget *field;
    QString text;
};

// Before a save: when a field holds characters the database would store as "?", ask whether to save
// anyway. Nein puts the focus on the first such field and returns false.
bool confirmStorableText(const QList<StoredField> &fields);

// The missing-input message of the editors: "Folgende Angaben fehlen oder sind unvollständig:"
// with one line per item. True (and no message) when nothing is missing.
bool reportMissingInput(const QStringList &missing);

// What a record dialog's save came to.
enum class SaveOutcome {
    Stored, // the row was written and committed
    Failed  // nothing was written; the user was told and the dialog stays open
};

// Runs a record save of the store and tells the user when it stored nothing: a missing table (a file
// emptied or replaced behind the program's back), a key that could not be made as "Fehler beim
// Erstellen der \"<keyColumn>\"!" (the position number likewise), a database error with its cause.
// The store writes nothing and leaves a new record's key empty unless the save was committed, so a
// second Save after a failure inserts again.
SaveOutcome saveRecord(const std::function<SaveResult()> &save, const QString &keyColumn);

// The Save button of a record dialog: check the input (which tells the user what is missing),
// store, and close with OK only when the row was stored.
void checkSaveAccept(QDialog *dialog, const std::function<bool()> &check, const std::function<SaveOutcome()> &save);

} // namespace zx
