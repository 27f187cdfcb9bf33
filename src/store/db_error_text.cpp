#include "store/db_error_text.h"

#include "store/database.h"

#include <sqlite3.h>

namespace zx {

QString dbErrorCause(int code)
{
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
        return QString();
    }
}

QString dbErrorText(const DbError &error)
{
    const QString cause = dbErrorCause(error.code());
    return cause.isEmpty() ? error.message() : cause + QStringLiteral("\n\n") + error.message();
}

QString dbErrorReason(const DbError &error)
{
    const QString cause = dbErrorCause(error.code());
    return cause.isEmpty() ? error.reason() : cause + QLatin1Char('\n') + error.reason();
}

} // namespace zx
