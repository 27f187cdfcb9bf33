#pragma once

namespace zx {

// The name of an SQLite file layer that reads a database file in blocks of kReadAheadBlock bytes
// for connections that only read it, where they read it in order or close together: walking a
// table (the start-up lists, the reminder, the check of a backup copy) then takes one system call
// per block instead of one per page. Journals and
// other files go straight to the system's layer. What it keeps is dropped whenever another
// program could have changed the file: when the connection's lock on it ends or begins, on any
// write, and for good once the file turns out to be in write-ahead-log mode.
// Registered on first use; null when SQLite could not register it (the default layer is used).
const char *readAheadFileLayer();

constexpr int kReadAheadBlock = 64 * 1024;

} // namespace zx
