#pragma once

#include <QString>

namespace zx {

// Whether a file is a sound SQLite database: it opens read-only (nothing is written, no journal
// is made) and SQLite's quick check walks every page without finding a fault. An empty file,
// which SQLite takes for an empty database, does not count: every file the program writes holds
// its tables, so an empty one is a copy that went wrong. A backup is only put in place, and a
// restore only closes the live database, once its file has passed this.
bool isSoundDatabaseFile(const QString &path);

// What a file offered as a backup turned out to be.
enum class BackupFileState {
    Usable,         // sound, and holds the program's four tables with their key columns
    Unreadable,     // cannot be opened for reading (`err` says why)
    Damaged,        // empty, not a database, or the quick check found faults
    NotProgramData, // a sound database without the program's tables
};

struct BackupFileCheck
{
    BackupFileState state = BackupFileState::Damaged;
    int err = 0;    // errno when the file could not be opened
    QString detail; // the system's or SQLite's own text, for whoever looks closer
};

// Checks a backup before a restore: any other SQLite file would pass the quick check, replace the
// user's data and leave the next start with an empty program.
BackupFileCheck checkBackupFile(const QString &path);

} // namespace zx
