#include "store/backup_check.h"

#include "store/database.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zx {

namespace {

// The tables a backup must hold and, in each, the columns rows are found and linked by. Only
// columns every version of the file had: those added later are added at the next start.
struct RequiredTable
{
    const char *name;
    std::initializer_list<const char *> columns;
};

const RequiredTable kRequiredTables[] = {
    {"tab_objekte", {"Objekt_ID"}},
    {"tab_zaehler", {"Zaehler_ID"}},
    {"tab_daten", {"Daten_ID", "Zaehler_ID"}},
    {"tab_kontakte", {"Kontakt_ID", "Zaehler_ID"}},
};

BackupFileCheck withState(BackupFileState state, const QString &detail = QString(), int err = 0)
{
    BackupFileCheck check;
    check.state = state;
    check.detail = detail;
    check.err = err;
    return check;
}

// The quick check's answer: empty when the file is sound, else what SQLite found wrong.
QString quickCheckFaults(Database &db)
{
    // A sound file answers with exactly one row "ok"; a damaged one lists what is wrong.
    QueryResult result = db.query(QStringLiteral("PRAGMA quick_check"));
    if (result.rowCount() == 1 && result.fieldAsText(0) == QLatin1String("ok"))
        return QString();
    QStringList faults;
    for (; !result.atEnd() && faults.size() < 3; result.next())
        faults << result.fieldAsText(0).trimmed();
    return faults.isEmpty() ? QStringLiteral("quick_check gave no answer") : faults.join(QLatin1Char('\n'));
}

bool holdsProgramTables(Database &db)
{
    QSet<QString> tables;
    QueryResult names = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (; !names.atEnd(); names.next())
        tables.insert(names.fieldAsText(0).toLower());
    for (const RequiredTable &table : kRequiredTables) {
        const QString name = QString::fromLatin1(table.name);
        if (!tables.contains(name))
            return false;
        QSet<QString> columns;
        QueryResult info = db.query(QStringLiteral("PRAGMA table_info(") + name + QStringLiteral(")"));
        if (info.rowCount() == 0)
            return false;
        const int nameField = info.fieldIndex(QStringLiteral("name"));
        for (; !info.atEnd(); info.next())
            columns.insert(info.fieldAsText(nameField).toLower());
        for (const char *column : table.columns)
            if (!columns.contains(QString::fromLatin1(column).toLower()))
                return false;
    }
    return true;
}

} // namespace

bool isSoundDatabaseFile(const QString &path)
{
    if (QFileInfo(path).size() <= 0)
        return false;
    try {
        Database db;
        db.open(path, Database::OpenMode::ReadOnly);
        return quickCheckFaults(db).isEmpty();
    } catch (const DbError &) {
        return false;
    }
}

BackupFileCheck checkBackupFile(const QString &path)
{
    // SQLite says only "unable to open" for a file it may not read; the system names the cause.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        return withState(BackupFileState::Unreadable, QString::fromLocal8Bit(std::strerror(err)), err);
    }
    ::close(fd);
    if (QFileInfo(path).size() <= 0)
        return withState(BackupFileState::Damaged);
    try {
        Database db;
        db.open(path, Database::OpenMode::ReadOnly);
        const QString faults = quickCheckFaults(db);
        if (!faults.isEmpty())
            return withState(BackupFileState::Damaged, faults);
        if (!holdsProgramTables(db))
            return withState(BackupFileState::NotProgramData);
        return withState(BackupFileState::Usable);
    } catch (const DbError &e) {
        return withState(BackupFileState::Damaged, e.reason());
    }
}

} // namespace zx
