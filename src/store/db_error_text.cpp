/*
 * Turns a DbError into German text for the user. dbErrorCause maps SQLite's primary result code to
 * an explanation. causeOf falls back to causeFromText on the error's reason when the code gives
 * none. dbErrorText puts the cause above the full message, and dbErrorReason puts it above the
 * reason alone. dbBeingWritten tells whether the error came from another connection holding the
 * file.
 */
#include "store/db_error_text.h"

#include "platform/error_cause.h"
#include "store/database.h"

#include <sqlite3.h>

namespace zx {

QString dbErrorCause(int code)
{
    // The mask drops the extended-code bits, so SQLITE_IOERR_READ (266) becomes 10, SQLITE_IOERR;
    // a code of 0, which the layer uses for its own refusals, falls to the default.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet. Bitte schließen Sie "
                              "das andere Programm und versuchen Sie es erneut.");
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datenbankdatei oder ihr Ordner ist schreibgeschützt oder nicht zugänglich. Bitte "
                              "prüfen Sie die Zugriffsrechte.");
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger ist voll. Bitte schaffen Sie freien Speicherplatz und versuchen Sie es "
                              "erneut.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datenbankdatei ist beschädigt oder keine gültige Datenbank.");
    case SQLITE_IOERR:
        return QStringLiteral("Beim Lesen oder Schreiben der Datenbankdatei ist ein Fehler aufgetreten. Bitte prüfen "
                              "Sie den Datenträger.");
    default:
        // Empty means no known cause, and causeOf then tries the reason text.
        return QString();
    }
}

namespace {

// A statement that fails with SQLite's plain error code (a missing column or table in a file
// written elsewhere) carries its cause in the text only.
QString causeOf(const DbError &error)
{
    const QString cause = dbErrorCause(error.code());
    return cause.isEmpty() ? causeFromText(error.reason()) : cause;
}

} // namespace

QString dbErrorText(const DbError &error)
{
    const QString cause = causeOf(error);
    // A blank line separates the cause from the step and reason; with no cause, only the message
    // is shown.
    return cause.isEmpty() ? error.message() : cause + QStringLiteral("\n\n") + error.message();
}

bool dbBeingWritten(const DbError &error)
{
    // The same masking as dbErrorCause, so extended busy and lock codes count too.
    switch (error.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY: // reading needs a rollback first (a "hot" journal)
        return true;
    default:
        return false;
    }
}

QString dbErrorReason(const DbError &error)
{
    const QString cause = causeOf(error);
    // A single newline joins them, and the step name is left out.
    return cause.isEmpty() ? error.reason() : cause + QLatin1Char('\n') + error.reason();
}

} // namespace zx
