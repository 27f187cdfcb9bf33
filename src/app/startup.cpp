#include "app/startup.h"

#include "app/feature_commands.h"
#include "app/form_verbrauch.h"
#include "app/startup_prefetch.h"
#include "app_core/application.h"
#include "app_core/help_engine.h"
#include "app_core/printers.h"
#include "app_core/settings.h"
#include "backup/backup_files.h"
#include "calc/program_formats.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTimer>

namespace zx {

namespace {

constexpr int kPrinterCheckDelayMs = 100;

// The system's printers and the index of its default printer among them.
void resolveSystemPrinters()
{
    const PrinterList printers = systemPrinters();
    int current = printers.defaultIndex;
    if (current < 0 && !printers.names.isEmpty())
        current = 0;
    settings().resolvePrinters(int(printers.names.size()), current);
}

} // namespace

namespace {

// The start-up steps; fills `result` as they go. Throws what a step did not catch itself.
void runStartupSteps(StartupResult &result, std::unique_ptr<StartupPrefetch> prefetch)
{
    applyProgramFormats();

    if (!helpFileExists())
        showError(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));

    if (!createSettingsFolder()) {
        showError(QStringLiteral("Verzeichnis für die Einstellungen konnte nicht angelegt werden!"));
        result.exitCode = 1;
        return;
    }
    const QString dataFolder = programDataFolder();
    if (!QDir().mkpath(dataFolder)) {
        showError(QStringLiteral("Verzeichnis für die Programmdaten konnte nicht angelegt werden!"));
        result.exitCode = 1;
        return;
    }
    removeLeftoverCopies(dataFolder, QStringLiteral("Rivadivir.dbs")); // of a restore that was killed

    // The printers are asked for once the window is on screen: the print system takes a while to answer.
    settings().read(settingsFilePath(), SettingsEnvironment::fromSystem(-1, -1));

    result.db = std::make_unique<Database>();
    const DatabaseOpenOutcome opened = openProgramDatabase(*result.db, databaseFilePath());
    for (const QString &error : opened.errors)
        showError(error);
    if (!opened.opened) {
        result.exitCode = 1;
        return;
    }

    // The first lists are read in a second thread while the window is built.
    if (prefetch)
        prefetch->expectSchemaOf(*result.db);
    else
        prefetch = std::make_unique<StartupPrefetch>(databaseFilePath(), settings().lastObjekt, settings().lastZaehler);
    prefetch->waitForFontConfiguration();
    result.window = std::make_unique<TForm_Verbrauch>(*result.db);
    installFeatureCommands(*result.window);
    result.window->setStartupPrefetch(std::move(prefetch));
    result.window->initialize();
    QTimer::singleShot(kPrinterCheckDelayMs, result.window.get(), &resolveSystemPrinters);
}

} // namespace

StartupResult startMainProgram()
{
    return startMainProgram(nullptr);
}

StartupResult startMainProgram(std::unique_ptr<StartupPrefetch> early)
{
    StartupResult result;
    settings().setWritable(true);
    try {
        runStartupSteps(result, std::move(early));
    } catch (...) {
        endFailedStart(result);
    }
    return result;
}

int endFailedStart(StartupResult &result)
{
    // Nothing catches before the event loop runs: the error gets the box of any later one, and the
    // program ends. The window was never used, so its state at shutdown must not reach the file.
    const QString text = currentExceptionText();
    settings().setWritable(false);
    result.window.reset();
    result.db.reset();
    showUncaughtError(text + QStringLiteral("\n\nDas Programm wird beendet."));
    result.exitCode = 1;
    return result.exitCode;
}

} // namespace zx
