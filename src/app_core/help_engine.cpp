/*
 * Resolves help topic numbers, page data and titles through a reader that can be swapped, kept in
 * one function-local state. The reader comes from a source set with setHelpFileReaderSource and is
 * fetched only when first needed. Changing the source or the path override first asks the current
 * reader to forget the file it has read. The help file's path is the override if one is set, else
 * the file beside the program, else the one in the installed data folder.
 */
#include "app_core/help_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zx {

namespace {

const QString kHelpFileName = QStringLiteral("Rivadivir.qch");

struct HelpState
{
    QString overridePath;
    std::function<const HelpFileReader *()> source;
    // The source's cached result; it stays null until the source returns a reader.
    const HelpFileReader *reader = nullptr;
};

HelpState &state()
{
    static HelpState s;
    return s;
}

// The reader, fetched from its source on first use (again after a failed try).
const HelpFileReader *reader()
{
    auto &s = state();
    if (!s.reader && s.source)
        s.reader = s.source();
    return s.reader;
}

} // namespace

QList<int> helpTopics()
{
    return {HelpMainWindow, HelpMeterEditor,  HelpReadingEditor, HelpPrintPreview, HelpContacts,
            HelpBackup,     HelpCharts,       HelpSchedule,      HelpObjects,      HelpSettings,
            HelpExport,     HelpCalibration,  HelpExchange,      HelpTariffs,      HelpBill,
            HelpBillCheck,  HelpYearOverview, HelpKeyDate,       HelpImport};
}

QString helpFilePath()
{
    const QString &over = state().overridePath;
    if (!over.isEmpty())
        return over;
    // Beside the program in a build folder; in the data folder once installed.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString beside = programDir + QLatin1Char('/') + kHelpFileName;
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed =
        QDir::cleanPath(programDir + QStringLiteral("/../share/zaehlix/")) + QLatin1Char('/') + kHelpFileName;
    // When neither file exists, the path beside the program is still returned, and helpFileExists
    // then reports false.
    return QFileInfo(installed).isFile() ? installed : beside;
}

bool helpFileExists()
{
    return QFileInfo(helpFilePath()).isFile();
}

void setHelpFilePathOverride(const QString &path)
{
    auto &s = state();
    s.overridePath = path;
    // The reader keeps what it read from the old path; forget drops it so the next look-up reads
    // the new file, while the reader itself stays.
    if (s.reader && s.reader->forget)
        s.reader->forget();
}

void setHelpFileReaderSource(std::function<const HelpFileReader *()> source)
{
    auto &s = state();
    if (s.reader && s.reader->forget)
        s.reader->forget();
    s.source = std::move(source);
    // Cleared so the next look-up asks the new source.
    s.reader = nullptr;
}

QUrl helpTopicUrl(int topic)
{
    const HelpFileReader *r = reader();
    return r ? r->topicUrl(topic) : QUrl();
}

QUrl helpHomeUrl()
{
    // The start page lies beside the topic pages.
    const QUrl main = helpTopicUrl(HelpMainWindow);
    return main.isEmpty() ? QUrl() : main.resolved(QUrl(QStringLiteral("index.html")));
}

QByteArray helpFileData(const QUrl &url)
{
    // An invalid URL is answered without fetching the reader, so it never causes the reader to be
    // loaded.
    const HelpFileReader *r = url.isValid() ? reader() : nullptr;
    return r ? r->fileData(url) : QByteArray();
}

QString helpPageTitle(const QUrl &url)
{
    // The match is non-greedy and a dot also matches line breaks, so it takes the first title even
    // when that title spans several lines; simplified() then collapses its whitespace.
    static const QRegularExpression titleTag(QStringLiteral("<title>(.*?)</title>"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    const QString page = QString::fromUtf8(helpFileData(url));
    const QRegularExpressionMatch match = titleTag.match(page);
    return match.hasMatch() ? match.captured(1).simplified() : QString();
}

} // namespace zx
