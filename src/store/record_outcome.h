#pragma once

#include <QString>

// What the record functions of the store report instead of telling the user themselves: the
// caller (a dialog or the main window) decides what is shown.
namespace zx {

enum class LoadResult {
    Loaded,
    NotFound, // the table exists, the key does not
    NoTable,
};

enum class SaveResult {
    Saved,      // written and committed; a new record now holds its key
    NoTable,    // the table is missing: nothing was written
    NoKey,      // no new key could be made: nothing was written
    NoPosition, // (meters) no position number could be made: nothing was written
    NotFound,   // the record to change is no longer stored (deleted meanwhile): nothing was written
};

// A delete either ran (deleted true), was refused before touching the file (refusal holds the
// message for the user) or failed and was rolled back (failure holds the database's reason).
struct DeleteOutcome
{
    bool deleted = false;
    QString refusal;
    QString failure;
};

} // namespace zx
