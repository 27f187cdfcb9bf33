#pragma once

#include <QString>
#include <QStringList>

namespace zx {
class Database;
}

// The start-up path of the main program without its window: the one place the database fuzz
// target and the reliability tests call, so that both follow the store when it changes.
namespace zxfuzz {

struct OpenResult
{
    bool opened = false;
    bool refusedAtOpen = false; // SQLite refused the file itself (nothing may have changed)
    QStringList messages;       // what the user would be told
};

OpenResult openAsAtStartup(zx::Database &db, const QString &path);

// The meter list and the readings table of every listed meter (at most a few dozen), as the main
// window fills them. Throws DbError as the store does.
void readAsAtStartup(zx::Database &db);

} // namespace zxfuzz
