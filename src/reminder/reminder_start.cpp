#include "reminder/reminder_start.h"

#include "app_core/settings.h"
#include "calc/program_formats.h"
#include "platform/clock.h"
#include "platform/message_seam.h"
#include "platform/sound.h"
#include "reminder/calibration_due.h"
#include "reminder/dlg_ablesewecker.h"
#include "schedule/next_termin.h"
#include "store/database.h"
#include "store/db_error_text.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// The resources live in a static library; naming them here keeps the linker from dropping them.
static void initReminderResources()
{
    Q_INIT_RESOURCE(reminder);
}

namespace zx {

namespace {

// The reminder does not roll back a journal left by a save that was stopped: it never writes the
// user's file, and the journal may belong to a main program that is only slow to finish (a
// network drive, a lock this machine cannot see). Rivadivir rolls it back at its next read.
void showBeingWritten()
{
    showInformation(QStringLiteral("Die Zählerdaten werden gerade gespeichert, oder ein Speichervorgang wurde "
                                   "unterbrochen. Bitte starten Sie die Erinnerung in Kürze noch einmal.\n"
                                   "Erscheint diese Meldung wieder, starten Sie einmal Rivadivir: Es stellt den "
                                   "zuletzt gespeicherten Stand wieder her."));
}

} // namespace

QByteArray warningWave()
{
    initReminderResources();
    QFile f(QStringLiteral(":/reminder/warning.wav"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ReminderFindings readReminderFindings()
{
    ReminderFindings found;
    if (!QFileInfo(programDataFolder()).isDir()) {
        found.outcome = ReminderFindings::Outcome::NoDataFolder;
        return found;
    }

    // Read-only: the reminder must never create or change the main program's file. A missing or
    // unreadable file simply means there is nothing to remind of.
    const QString path = databaseFilePath();
    if (!QFileInfo(path).isFile())
        return found;
    auto db = std::make_unique<Database>();
    try {
        db->open(path, Database::OpenMode::ReadOnly);
    } catch (const DbError &e) {
        if (dbBeingWritten(e))
            found.outcome = ReminderFindings::Outcome::BeingWritten;
        return found;
    }

    try {
        const QDate day = today();
        found.due = dueTermine(*db, day);
        if (readEichungSetting(settingsFilePath()))
            found.calibrations = dueCalibrations(*db, day);
    } catch (const DbError &e) {
        found.due.clear();
        found.calibrations.clear();
        if (dbBeingWritten(e)) {
            found.outcome = ReminderFindings::Outcome::BeingWritten;
        } else {
            found.outcome = ReminderFindings::Outcome::Failed;
            found.errorText = dbErrorText(e);
        }
        return found;
    }
    if (!found.due.isEmpty() || !found.calibrations.isEmpty()) {
        found.outcome = ReminderFindings::Outcome::Due;
        found.db = std::move(db);
    }
    return found;
}

ReminderStart startReminder()
{
    applyProgramFormats();
    return startReminder(readReminderFindings());
}

ReminderStart startReminder(ReminderFindings found)
{
    ReminderStart result;
    applyProgramFormats();
    switch (found.outcome) {
    case ReminderFindings::Outcome::NoDataFolder:
        showError(QStringLiteral("Das Verzeichnis für die Programmdaten wurde nicht gefunden!"));
        result.exitCode = 1;
        return result;
    case ReminderFindings::Outcome::NothingDue:
        return result;
    case ReminderFindings::Outcome::BeingWritten:
        showBeingWritten();
        return result;
    case ReminderFindings::Outcome::Failed:
        showError(found.errorText);
        result.exitCode = 1;
        return result;
    case ReminderFindings::Outcome::Due:
        break;
    }

    // The window is built only when something is due: most log-ons end without one.
    auto window = std::make_unique<TDLG_Ablesewecker>();
    window->showTermine(found.due);
    window->showEichungen(found.calibrations);

    playWav(warningWave());
    result.db = std::move(found.db);
    result.window = std::move(window);
    return result;
}

} // namespace zx
