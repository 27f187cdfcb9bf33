// A writer of the program's database in a process of its own, as the main program is while it
// saves: the reminder tests meet its lock and what it leaves when it is killed.
//
//   die-while-saving <db>   writes so many rows in one transaction that pages reach the file
//                           before the commit, then kills itself: the journal stays behind
//   hold-lock <db> [ms]     holds the file's exclusive lock, prints "locked" and lets go after
//                           <ms> milliseconds, or when its standard input is closed
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int fail(sqlite3 *db, const char *step)
{
    std::fprintf(stderr, "%s: %s\n", step, db ? sqlite3_errmsg(db) : "no connection");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return fail(db, "open");
    if (std::strcmp(argv[1], "die-while-saving") == 0) {
        // A cache of a few pages spills the changed pages into the file long before the commit.
        if (sqlite3_exec(db, "PRAGMA cache_size = 4; BEGIN; CREATE TABLE ballast (t TEXT)", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            return fail(db, "begin");
        const std::string row = "INSERT INTO ballast VALUES ('" + std::string(1000, 'x') + "')";
        for (int i = 0; i < 200; ++i)
            if (sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return fail(db, "insert");
        if (sqlite3_exec(db, "UPDATE tab_zaehler SET Bezeichnung = 'halb gespeichert'", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return fail(db, "update");
        std::raise(SIGKILL);
        return 3;
    }
    if (std::strcmp(argv[1], "hold-lock") == 0) {
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, "lock");
        std::puts("locked");
        std::fflush(stdout);
        if (argc > 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
        else
            while (std::getchar() != EOF) {
            }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return 0;
    }
    return 2;
}
