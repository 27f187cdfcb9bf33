/*
 * Turns an errno value or an English failure text from the system, libzip or SQLite into a German
 * cause a user can act on. errnoCause maps errno codes to fixed texts. causeFromText first looks
 * for the C library's strerror wording of those codes inside the message, then for fixed phrases.
 * explainFailure tries the code first, then the text, and puts the cause above the original
 * detail.
 */
#include "platform/error_cause.h"

#include <cerrno>
#include <cstring>

namespace zx {

namespace {

QString noSpace()
{
    return QStringLiteral("Auf dem Datenträger ist nicht genügend freier Speicherplatz.");
}

QString noPermission()
{
    return QStringLiteral("Es fehlt die Berechtigung für den Zugriff auf die Datei oder den Ordner.");
}

QString nameTooLong()
{
    return QStringLiteral("Der Dateiname oder der Pfad ist zu lang.");
}

QString readOnly()
{
    return QStringLiteral("Der Datenträger ist schreibgeschützt.");
}

QString notFound()
{
    return QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden.");
}

QString damaged()
{
    return QStringLiteral("Die Datei ist beschädigt.");
}

QString missingColumn()
{
    return QStringLiteral("Der Datei fehlt eine erwartete Tabelle oder Spalte; sie stammt vermutlich von einem "
                          "anderen Programm oder ist beschädigt.");
}

QString isFolder()
{
    return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
}

QString ioError()
{
    return QStringLiteral("Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten.");
}

} // namespace

QString errnoCause(int err)
{
    // Several codes share one text: a reached quota and a file grown too large both read as lack
    // of space, and ENOTDIR reads as not found.
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return noSpace();
    case EACCES:
    case EPERM:
        return noPermission();
    case ENAMETOOLONG:
        return nameTooLong();
    case EROFS:
        return readOnly();
    case ENOENT:
    case ENOTDIR:
        return notFound();
    case EISDIR:
        return isFolder();
    case EIO:
        return ioError();
    default:
        return QString();
    }
}

QString causeFromText(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // The system's own texts (strerror in the C locale, which Qt and the libraries pass on), then
    // libzip's error names and SQLite's texts.
    static const int kErrnos[] = {ENOSPC, EDQUOT, EFBIG, ENAMETOOLONG, EROFS, EACCES, EPERM, ENOENT, EISDIR, EIO};
    // Each code's strerror text is fetched at call time and searched for case-insensitively. An
    // empty text is skipped so that it cannot match every message.
    for (int err : kErrnos) {
        const QString sys = QString::fromLocal8Bit(std::strerror(err));
        if (!sys.isEmpty() && text.contains(sys, Qt::CaseInsensitive))
            return errnoCause(err);
    }
    struct Pattern
    {
        const char *text;
        QString (*cause)();
    };
    // Tried in order, and the first match wins: a text holding both "Permission denied" and "No
    // such file or directory" gets the permission cause.
    static const Pattern kPatterns[] = {
        {"No space left", noSpace},
        {"File too large", noSpace},
        {"Disk quota", noSpace},
        {"File name too long", nameTooLong},
        {"Read-only file system", readOnly},
        {"Permission denied", noPermission},
        {"Operation not permitted", noPermission},
        {"ZIP_ER_RDONLY", readOnly},
        {"No such file or directory", notFound},
        {"Is a directory", isFolder},
        {"ZIP_ER_NOENT", notFound},
        {"database disk image is malformed", damaged},
        {"file is not a database", damaged},
        {"file is encrypted or is not a database", damaged},
        {"Not a zip archive", damaged},
        {"ZIP_ER_NOZIP", damaged},
        {"Zip archive inconsistent", damaged},
        {"ZIP_ER_INCONS", damaged},
        {"no such column", missingColumn},
        {"no such table", missingColumn},
        {"database or disk is full", noSpace},
        {"attempt to write a readonly database", readOnly},
    };
    for (const Pattern &p : kPatterns)
        if (text.contains(QLatin1String(p.text), Qt::CaseInsensitive))
            return p.cause();
    return QString();
}

QString explainFailure(const QString &detail, int err)
{
    // A mapped errno wins over the text; err 0 or an unmapped code falls back to reading the
    // detail.
    QString cause = err != 0 ? errnoCause(err) : QString();
    if (cause.isEmpty())
        cause = causeFromText(detail);
    // For example, detail "No space left on device" with err 0 gives the space cause, a newline,
    // then that detail.
    if (cause.isEmpty())
        return detail;
    if (detail.isEmpty())
        return cause;
    return cause + QLatin1Char('\n') + detail;
}

} // namespace zx
