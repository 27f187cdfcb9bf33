#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TForm_Verbrauch;

namespace zx {

class Database;
class StartupPrefetch;

// What the start-up of the main program left: the open database and the main window, or the
// exit code when it had to end after a message.
struct StartupResult
{
    std::unique_ptr<Database> db;
    std::unique_ptr<TForm_Verbrauch> window;
    int exitCode = 0;
    bool ok() const { return window != nullptr; }
};

// The program's database opened (and brought up to date) ahead of the start-up steps, in the
// thread that took the single-instance lock, when the file was there: the steps show its errors
// where they would show their own.
struct EarlyDatabase
{
    std::unique_ptr<Database> db;
    QString path;
    bool opened = false;
    QStringList errors;
};
// Opens the file at `path` that way when it exists; nothing (no db) when it does not.
EarlyDatabase openDatabaseEarly(const QString &path);

// Runs the start-up steps after the single-instance check and the application object: program
// formats, help-file check, the two folders, settings, database, main window with its lists.
// Every failure has shown its message when this returns without a window; an exception that a
// step did not catch ends the start like that too (endFailedStart), so none escapes.
StartupResult startMainProgram();
// The same with the first lists being read since the program started (see
// StartupPrefetch::forRememberedSelection); without them they are read once the database is open.
StartupResult startMainProgram(std::unique_ptr<StartupPrefetch> early);
// The same with the database opened early as well, when `database` holds one for the path the
// steps use; otherwise they open it themselves.
StartupResult startMainProgram(std::unique_ptr<StartupPrefetch> early, EarlyDatabase database);

// Ends a start that an exception broke off; call it inside the catch block. Shows the exception
// in the error box with the note that the program ends, drops the window without letting it store
// the settings, closes the database and gives the exit code (1).
int endFailedStart(StartupResult &result);

} // namespace zx
