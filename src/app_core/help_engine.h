#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QHelpEngineCore;

// The help file and the look-up of help topics by number. The window that shows a topic lives in
// help_window.h.
namespace zx {

// Topic numbers the windows ask for.
enum HelpTopic : int {
    HelpMainWindow = 1000,
    HelpMeterEditor = 1002,
    HelpReadingEditor = 1003,
    HelpPrintPreview = 1004,
    HelpContacts = 1005,
    HelpBackup = 1006,
    HelpCharts = 1010,
    HelpSchedule = 1011,
    HelpObjects = 1012,
    HelpSettings = 1014,
    HelpExport = 1015,
    HelpCalibration = 1020,
    HelpExchange = 1021,
    HelpTariffs = 1030,
    HelpBill = 1031,
    HelpBillCheck = 1032,
    HelpYearOverview = 1040,
    HelpKeyDate = 1041,
    HelpImport = 1050,
};

// Every topic number above, in ascending order.
QList<int> helpTopics();

// The program folder + "/Rivadivir.qch" (or the override below).
QString helpFilePath();
bool helpFileExists();

// For tests: use another help file path; an empty path returns to the program folder's file.
void setHelpFilePathOverride(const QString &path);

// The help engine with the help file registered, created on first use; nullptr when the help file
// is missing or cannot be read. Owned by the application object.
QHelpEngineCore *helpEngine();

// The page of a topic, the start page, and the raw bytes of a page or style sheet of the help file.
// Empty results when the help file or the topic is unknown.
QUrl helpTopicUrl(int topic);
QUrl helpHomeUrl();
QByteArray helpFileData(const QUrl &url);
// The <title> of a help page, empty when the page is unknown or has none.
QString helpPageTitle(const QUrl &url);

} // namespace zx
