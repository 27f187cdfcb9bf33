#pragma once

#include <QString>

namespace zx {

class DbError;

// A German sentence that tells the user what most likely went wrong, by SQLite result code
// (an extended code counts as its primary code). Empty for codes without a common cause a user
// could act on.
QString dbErrorCause(int code);

// The text a user is shown for a failed database step: the cause first when there is one (by
// result code, else read from SQLite's text, as for a missing column), then, after an empty line,
// the step and SQLite's own text as detail.
QString dbErrorText(const DbError &error);

// True when a read-only connection failed because another connection writes the file: it holds
// the lock past the wait, or it stopped in the middle of a save and left its journal behind,
// which only a writing connection may roll back.
bool dbBeingWritten(const DbError &error);

// For messages that already name the failed step: the cause and SQLite's text on the next line,
// or SQLite's text alone when there is no cause.
QString dbErrorReason(const DbError &error);

} // namespace zx
