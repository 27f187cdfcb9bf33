#pragma once

#include "reminder/calibration_due.h"
#include "schedule/next_termin.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class TDLG_Ablesewecker;

namespace zx {

class Database;

// What the reminder's start-up left: the window with the due readings (the warning sound already
// playing), or the exit code when the program ends without one.
struct ReminderStart
{
    std::unique_ptr<Database> db;
    std::unique_ptr<TDLG_Ablesewecker> window;
    int exitCode = 0;
    bool ok() const { return window != nullptr; }
};

// The steps after the single-instance check: program formats, the program-data folder (missing:
// error message, exit code 1), the database opened read-only (missing or unreadable: silent end),
// the due readings and, unless the settings switch it off, the meters whose calibration has
// ended or ends soon (neither: silent end), then the sound. A query that fails on a damaged file is
// shown as an error, its German cause first (exit code 1). While the main program writes, or
// after it was stopped in the middle of a save, a note says so (exit code 0). The database file
// is never written.
ReminderStart startReminder();

// What the start-up reads before it shows anything. Reading it needs neither the application
// object nor a window and shows no message, so the program reads it while the application starts.
struct ReminderFindings
{
    enum class Outcome {
        Due,          // db, due and calibrations hold what the window shows
        NothingDue,   // no file, an unreadable one, or nothing due: a silent end
        NoDataFolder, // the program-data folder is missing
        BeingWritten, // the main program writes, or a save was stopped
        Failed,       // a query failed; errorText says why
    };
    Outcome outcome = Outcome::NothingDue;
    QString errorText;
    std::unique_ptr<Database> db;
    QList<TerminRow> due;
    QList<CalibrationDue> calibrations;
};
ReminderFindings readReminderFindings();
// The rest of startReminder(): the messages, or the window and the sound.
ReminderStart startReminder(ReminderFindings findings);

// The warning sound WAVE_WARNING: RIFF WAVE, PCM, mono, 22050 Hz, 16 bit, about 0.36 s.
QByteArray warningWave();

} // namespace zx
