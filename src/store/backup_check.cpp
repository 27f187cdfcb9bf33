#include "store/backup_check.h"

#include "store/database.h"

#include <QFileInfo>

namespace zx {

bool isSoundDatabaseFile(const QString &path)
{
    if (QFileInfo(path).size() <= 0)
        return false;
    try {
        Database db;
        db.open(path, Database::OpenMode::ReadOnly);
        // A sound file answers with exactly one row "ok"; a damaged one lists what is wrong.
        const QueryResult result = db.query(QStringLiteral("PRAGMA quick_check"));
        return result.rowCount() == 1 && result.fieldAsText(0) == QLatin1String("ok");
    } catch (const DbError &) {
        return false;
    }
}

} // namespace zx
