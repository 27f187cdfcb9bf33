/*
 * Keeps this run's window places, last selections and options and moves them between the settings
 * file and the Settings members. reset() gives every member its default, which depends on the
 * screen and printers in a SettingsEnvironment. read() and write() cover the main window's
 * sections, while readChart(), readPreview() and their writers cover one section each, so each
 * window can load its part when it opens. A read() made with printerCount -1 leaves the printer
 * index pending until resolvePrinters() supplies the real count. settings() hands out the one
 * shared instance, and readRememberedSelection() applies read()'s rules for LAST and CONFIG to
 * callers that need them earlier.
 */
#include "app_core/settings.h"

#include "platform/message_check_box.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace zx {

namespace {
// The section names of the file; reading and writing use the same constants, so a value written is
// found again under the same section.
const QString kWindow = QStringLiteral("WINDOW");
const QString kSplitter = QStringLiteral("SPLITTER");
const QString kLast = QStringLiteral("LAST");
const QString kPrinter = QStringLiteral("PRINTER");
const QString kConfig = QStringLiteral("CONFIG");
const QString kBackup = QStringLiteral("BACKUP");
const QString kChart = QStringLiteral("CHART");
const QString kPreview = QStringLiteral("PREVIEW");
const QString kUpdate = QStringLiteral("UPDATE");
const QString kExport = QStringLiteral("EXPORT");

// Size of the default main window, which defaultMainWindow() centres on the screen.
constexpr int kMainWidth = 850;
constexpr int kMainHeight = 550;
} // namespace

QString settingsFolder()
{
    // The trailing slash lets settingsFilePath() append the file name directly.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zaehlix/");
}

QString settingsFilePath()
{
    return settingsFolder() + QStringLiteral("Rivadivir.ini");
}

bool createSettingsFolder()
{
    // mkpath also creates missing parents and reports true when the folder already exists.
    return QDir().mkpath(settingsFolder());
}

SettingsEnvironment SettingsEnvironment::fromSystem(int printerCount, int currentPrinterIndex)
{
    SettingsEnvironment env;
    // primaryScreen() needs a GUI application; without one screenSize stays an invalid QSize.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            env.screenSize = screen->geometry().size();
    }
    env.printerCount = printerCount;
    env.currentPrinterIndex = currentPrinterIndex;
    return env;
}

Settings::Settings()
{
    // No screen and no printers here, so printerIndex starts at -1 until read() or reset() gets a
    // real environment.
    reset(SettingsEnvironment{});
}

// For a 1920 x 1080 screen this gives left 960 - 425 = 535 and top 540 - 275 = 265.
WindowPlace Settings::defaultMainWindow(QSize screenSize)
{
    // Centres an 850 x 550 window on the screen.
    return WindowPlace{false, screenSize.width() / 2 - kMainWidth / 2, screenSize.height() / 2 - kMainHeight / 2,
                       kMainWidth, kMainHeight};
}

WindowPlace Settings::defaultChartWindow()
{
    return WindowPlace{false, 80, 50, 900, 650};
}

WindowPlace Settings::defaultPreviewWindow()
{
    return WindowPlace{false, 125, 85, 800, 600};
}

QString Settings::defaultWaehrung()
{
    return QStringLiteral("€");
}

QString Settings::defaultUpdateServer()
{
    return QStringLiteral("https://www.birkhain-online.de/");
}

void Settings::reset(const SettingsEnvironment &env)
{
    window = defaultMainWindow(env.screenSize);
    splitterZaehler = 240;
    lastMenu = 0;
    lastZaehler = -1;
    lastObjekt.clear();
    // With no printer the system's current index is ignored and -1 is used.
    printerIndex = env.printerCount > 0 ? env.currentPrinterIndex : -1;
    waehrung = defaultWaehrung();
    kosten = true;
    farben = true;
    chartFarbe = true;
    druckerHinweis = true;
    eichung = true;
    backupPath.clear();
    backupDate.clear();
    exportPath.clear();
    chart = defaultChartWindow();
    chartTyp = 3;
    preview = defaultPreviewWindow();
    updateServer = defaultUpdateServer();
}

void Settings::read(const QString &path, const SettingsEnvironment &env)
{
    const IniFile ini(path);

    window = WindowPlace::read(ini, kWindow, defaultMainWindow(env.screenSize));
    splitterZaehler = ini.readInteger(kSplitter, QStringLiteral("Zaehler"), 240);

    lastMenu = ini.readInteger(kLast, QStringLiteral("Menu"), 0);
    // Going through readRememberedSelection() keeps read() and earlier readers on the same
    // defaults and the blank-currency rule.
    const RememberedSelection remembered = readRememberedSelection(ini);
    lastZaehler = remembered.zaehler;
    lastObjekt = remembered.objekt;

    // Read before the printer branch, so a "don't show again" stored in the file already
    // suppresses the note.
    druckerHinweis = ini.readBool(kConfig, QStringLiteral("DruckerHinweis"), true);
    // Three cases: a count of -1 means not asked yet, above 0 means printers exist, and 0 means
    // none.
    if (env.printerCount < 0) {
        // Printers not asked for yet (resolvePrinters() follows): keep a stored index, note a missing one.
        const int stored = ini.readInteger(kPrinter, QStringLiteral("Index"), kPrinterNotStored);
        // Pending makes resolvePrinters() put in the system's current printer later.
        m_printerPending = stored == kPrinterNotStored;
        printerIndex = m_printerPending ? -1 : stored;
    } else if (env.printerCount > 0) {
        printerIndex = ini.readInteger(kPrinter, QStringLiteral("Index"), env.currentPrinterIndex);
    } else {
        notePrinterMissing();
        printerIndex = ini.readInteger(kPrinter, QStringLiteral("Index"), -1);
    }

    waehrung = remembered.waehrung;
    kosten = remembered.kosten;
    farben = ini.readBool(kConfig, QStringLiteral("Farben"), true);
    chartFarbe = ini.readBool(kConfig, QStringLiteral("ChartFarbe"), true);
    eichung = ini.readBool(kConfig, QStringLiteral("Eichung"), true);

    backupPath = ini.readString(kBackup, QStringLiteral("Path"), QString());
    backupDate = ini.readString(kBackup, QStringLiteral("Date"), QString());
    exportPath = ini.readString(kExport, QStringLiteral("Path"), QString());

    // Never written back by write(), so only a value placed in the file by hand overrides the
    // default.
    updateServer = ini.readString(kUpdate, QStringLiteral("Server"), defaultUpdateServer());
}

bool Settings::write(const QString &path) const
{
    // With writes off the file is left alone and success is reported, so callers see no error.
    if (!m_writable)
        return true;
    IniFile ini(path);

    window.write(ini, kWindow);
    ini.writeInteger(kSplitter, QStringLiteral("Zaehler"), splitterZaehler);

    ini.writeInteger(kLast, QStringLiteral("Menu"), lastMenu);
    ini.writeInteger(kLast, QStringLiteral("Zaehler"), lastZaehler);
    ini.writeString(kLast, QStringLiteral("Objekt"), lastObjekt);

    ini.writeInteger(kPrinter, QStringLiteral("Index"), printerIndex);
    ini.writeString(kConfig, QStringLiteral("Waehrung"), waehrung);
    ini.writeBool(kConfig, QStringLiteral("Kosten"), kosten);
    ini.writeBool(kConfig, QStringLiteral("Farben"), farben);
    ini.writeBool(kConfig, QStringLiteral("ChartFarbe"), chartFarbe);
    ini.writeBool(kConfig, QStringLiteral("DruckerHinweis"), druckerHinweis);
    ini.writeBool(kConfig, QStringLiteral("Eichung"), eichung);
    ini.writeString(kBackup, QStringLiteral("Path"), backupPath);
    ini.writeString(kBackup, QStringLiteral("Date"), backupDate);
    // An empty export path is not written, which leaves any path already in the file in place.
    if (!exportPath.isEmpty())
        ini.writeString(kExport, QStringLiteral("Path"), exportPath);
    return ini.sync();
}

void Settings::readChart(const QString &path)
{
    const IniFile ini(path);
    chart = WindowPlace::read(ini, kChart, defaultChartWindow());
    chartTyp = ini.readInteger(kChart, QStringLiteral("Typ"), 3);
    // For example a stored 0 or 7 becomes 3, the bar chart.
    if (chartTyp < 1 || chartTyp > 3)
        chartTyp = 3;
}

bool Settings::writeChart(const QString &path) const
{
    if (!m_writable)
        return true;
    IniFile ini(path);
    chart.write(ini, kChart);
    ini.writeInteger(kChart, QStringLiteral("Typ"), chartTyp);
    return ini.sync();
}

void Settings::readPreview(const QString &path)
{
    const IniFile ini(path);
    preview = WindowPlace::read(ini, kPreview, defaultPreviewWindow());
}

bool Settings::writePreview(const QString &path) const
{
    if (!m_writable)
        return true;
    IniFile ini(path);
    preview.write(ini, kPreview);
    return ini.sync();
}

RememberedSelection readRememberedSelection(const IniFile &ini)
{
    RememberedSelection r;
    r.zaehler = ini.readInteger(kLast, QStringLiteral("Zaehler"), -1);
    r.objekt = ini.readString(kLast, QStringLiteral("Objekt"), QString());
    r.waehrung = ini.readString(kConfig, QStringLiteral("Waehrung"), Settings::defaultWaehrung());
    // A blank or whitespace-only currency such as "  " falls back to the default.
    if (r.waehrung.trimmed().isEmpty())
        r.waehrung = Settings::defaultWaehrung();
    r.kosten = ini.readBool(kConfig, QStringLiteral("Kosten"), true);
    return r;
}

RememberedSelection readRememberedSelection(const QString &path)
{
    return readRememberedSelection(IniFile(path));
}

bool readEichungSetting(const QString &path)
{
    return IniFile(path).readBool(kConfig, QStringLiteral("Eichung"), true);
}

Settings &settings()
{
    // Created on the first call with the environment-free defaults; callers must read() to get the
    // stored values.
    static Settings instance;
    return instance;
}

void Settings::resolvePrinters(int printerCount, int currentPrinterIndex)
{
    // The warning can come here even for a read() that already knew the count, since that read()
    // showed it only for a count of 0.
    if (printerCount <= 0)
        notePrinterMissing();
    // Only a pending index is replaced; an index stored in the file stays.
    if (m_printerPending)
        printerIndex = printerCount > 0 ? currentPrinterIndex : -1;
    // Cleared so a second call cannot overwrite an index that is already settled.
    m_printerPending = false;
}

void Settings::notePrinterMissing()
{
    // The user turned the note off earlier, so nothing is shown.
    if (!druckerHinweis)
        return;
    bool dontShowAgain = false;
    MessageRequest note;
    note.text = printerWarningText();
    note.kind = DialogKind::Information;
    note.sound = SoundKind::Information;
    note.buttons = BtnOk;
    // The dialog's checkbox sets dontShowAgain, and druckerHinweis, which write() stores, then
    // keeps the note off in later runs.
    messageBoxWithCheckBox(note, QStringLiteral("Diesen Hinweis nicht mehr anzeigen"), dontShowAgain);
    if (dontShowAgain)
        druckerHinweis = false;
}

QString printerWarningText()
{
    return QStringLiteral(
        "Es wurde kein Drucker gefunden! Ohne Drucker können Probleme während der Programmausführung "
        "auftreten.\r\n\r\n"
        "Bitte richten Sie in den Druckereinstellungen des Systems einen Drucker ein und legen Sie ihn als "
        "Standarddrucker fest. Auch ohne Drucker können Sie Berichte als PDF-Datei speichern.");
}

void showPrinterWarning()
{
    // Shows the same text without the checkbox and whatever druckerHinweis holds.
    messageBox(printerWarningText(), DialogKind::Information, SoundKind::Information, BtnOk);
}

} // namespace zx
