#pragma once

#include <QString>

namespace zx {

// Whether a file is a sound SQLite database: it opens read-only (nothing is written, no journal
// is made) and SQLite's quick check walks every page without finding a fault. An empty file,
// which SQLite takes for an empty database, does not count: every file the program writes holds
// its tables, so an empty one is a copy that went wrong. A backup is only put in place, and a
// restore only closes the live database, once its file has passed this.
bool isSoundDatabaseFile(const QString &path);

} // namespace zx
