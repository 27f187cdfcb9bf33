#pragma once

#include "app_core/ini_file.h"

#include <QSize>
#include <QString>

namespace zx {

// ~/.config/Zaehlix/ (with the trailing slash); the folder is created at start-up.
QString settingsFolder();
// settingsFolder() + "Rivadivir.ini".
QString settingsFilePath();
// Creates the settings folder with its parents; false when that fails.
bool createSettingsFolder();

// What the defaults depend on: the screen (the main window opens centred) and the printers.
struct SettingsEnvironment
{
    QSize screenSize;             // primary screen in pixels
    int printerCount = 0;         // printers the system lists; -1: not asked yet (see resolvePrinters)
    int currentPrinterIndex = -1; // index of the system's current printer in that list

    // The primary screen's size (nothing without a GUI application); printers as given.
    static SettingsEnvironment fromSystem(int printerCount, int currentPrinterIndex);
};

// Window places, last selections and options that live for the whole run and reach the
// settings file only when the main window goes away. Members carry the file's section and key.
class Settings
{
public:
    Settings();

    // [WINDOW] Maximized, Left, Top, Width, Height
    WindowPlace window;
    // [SPLITTER] Zaehler: width of the meter pane
    int splitterZaehler = 240;
    // [LAST] Menu, Zaehler, Objekt
    int lastMenu = 0;
    int lastZaehler = -1;
    QString lastObjekt;
    // [PRINTER] Index
    int printerIndex = -1;
    // [CONFIG] Waehrung, Kosten, Farben, ChartFarbe
    QString waehrung;
    bool kosten = true;
    bool farben = true;
    bool chartFarbe = true;
    // [CONFIG] DruckerHinweis: the no-printer note at start-up (off once the user ticked
    // "Diesen Hinweis nicht mehr anzeigen")
    bool druckerHinweis = true;
    // [CONFIG] Eichung: the reminder lists meters whose calibration has ended or ends soon
    bool eichung = true;
    // [BACKUP] Path, Date ("dd.MM.yyyy hh:mm")
    QString backupPath;
    QString backupDate;
    // [EXPORT] Path: the folder the last CSV export went to; its save dialog opens there
    QString exportPath;
    // [CHART] Maximized, Left, Top, Width, Height, Typ (1 line, 2 area, 3 bars)
    WindowPlace chart;
    int chartTyp = 3;
    // [PREVIEW] Maximized, Left, Top, Width, Height
    WindowPlace preview;
    // [UPDATE] Server: the web server the update check asks. Read with the main window's sections
    // and never written, so the file holds it only when the user put it there.
    QString updateServer;

    // Every value back to its default for the given screen and printers.
    void reset(const SettingsEnvironment &env);

    // Reads the main window's sections (WINDOW to BACKUP) with their defaults and rules.
    // With no printer installed the printer warning is shown and the printer index defaults
    // to -1. CHART and PREVIEW are left alone: their windows read them when they open.
    void read(const QString &path, const SettingsEnvironment &env);
    // Completes a read() made with an unknown printer count: the warning when the system has no
    // printer, and the default index when the file held none. Asking the print system takes a
    // while, so the main program does it once its window is on screen.
    void resolvePrinters(int printerCount, int currentPrinterIndex);

    // Writes the main window's sections; false when the file could not be written.
    bool write(const QString &path) const;

    // The chart window's section; a chart kind outside 1 to 3 reads as 3.
    void readChart(const QString &path);
    bool writeChart(const QString &path) const;
    // The print preview's section.
    void readPreview(const QString &path);
    bool writePreview(const QString &path) const;

    // A start that failed after the main window was built: the window goes away without having
    // been shown, so what it would store is not what the user left. While writes are off, write(),
    // writeChart() and writePreview() leave the file alone (and report success).
    void setWritable(bool writable) { m_writable = writable; }
    bool isWritable() const { return m_writable; }

    static WindowPlace defaultMainWindow(QSize screenSize);
    static WindowPlace defaultChartWindow();
    static WindowPlace defaultPreviewWindow();
    static QString defaultWaehrung();
    // The maker's web site, over HTTPS.
    static QString defaultUpdateServer();

private:
    static constexpr int kPrinterNotStored = -2147483647;
    // The printer warning at start-up, unless the user asked not to see it again.
    void notePrinterMissing();
    bool m_printerPending = false;
    bool m_writable = true;
};

// [CONFIG] Eichung as the reminder reads it from the settings file (default on).
bool readEichungSetting(const QString &path);

// [LAST] Objekt and Zaehler, the object filter and meter the main window shows first, and
// [CONFIG] Kosten and Waehrung, which its readings table is made with, as read() reads them; for
// reading ahead before the settings are read.
struct RememberedSelection
{
    QString objekt;
    int zaehler = -1;
    bool kosten = true;
    QString waehrung = Settings::defaultWaehrung();
};
RememberedSelection readRememberedSelection(const IniFile &ini);
RememberedSelection readRememberedSelection(const QString &path);

// The program-wide settings of this run.
Settings &settings();

// Shown when the system lists no printer.
QString printerWarningText();
// The printer warning as an information message (information sound, OK).
void showPrinterWarning();

} // namespace zx
