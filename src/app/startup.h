#pragma once

#include <QString>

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

// Runs the start-up steps after the single-instance check and the application object: program
// formats, help-file check, the two folders, settings, database, main window with its lists.
// Every failure has shown its message when this returns without a window; an exception that a
// step did not catch ends the start like that too (endFailedStart), so none escapes.
StartupResult startMainProgram();
// The same with the first lists being read since the program started (see
// StartupPrefetch::forRememberedSelection); without them they are read once the database is open.
StartupResult startMainProgram(std::unique_ptr<StartupPrefetch> early);

// Ends a start that an exception broke off; call it inside the catch block. Shows the exception
// in the error box with the note that the program ends, drops the window without letting it store
// the settings, closes the database and gives the exit code (1).
int endFailedStart(StartupResult &result);

} // namespace zx
