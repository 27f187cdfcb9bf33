#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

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

// Reading the help file takes Qt Help, which the program loads only when help is first asked
// for (see help_engine_qt.h): the functions below go through this reader. Each reads the file
// helpFilePath() names.
struct HelpFileReader
{
    QUrl (*topicUrl)(int topic) = nullptr;
    QByteArray (*fileData)(const QUrl &url) = nullptr;
    // Lets go of the file read so far (another one is to be read).
    void (*forget)() = nullptr;
};
// Where the reader comes from, asked when help is first needed (and again while it gives none).
// Without one, help finds no topics.
void setHelpFileReaderSource(std::function<const HelpFileReader *()> source);

// The page of a topic, the start page, and the raw bytes of a page or style sheet of the help file.
// Empty results when the help file or the topic is unknown.
QUrl helpTopicUrl(int topic);
QUrl helpHomeUrl();
QByteArray helpFileData(const QUrl &url);
// The <title> of a help page, empty when the page is unknown or has none.
QString helpPageTitle(const QUrl &url);

} // namespace zx
