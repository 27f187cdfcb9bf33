/*
 * Writes a ReadingReport as a semicolon-separated CSV file. buildCsv lays out the info lines and
 * the report's columns and rows as text and converts it with toAnsi, and ExportCsv writes the
 * bytes with writeFileSafely and reports the outcome in a message. runCsvExport is the interactive
 * path: it proposes a name from the first info line, opens the save dialog in the last export
 * directory, remembers the chosen directory, asks before overwriting and then calls ExportCsv.
 * askSaveFileName hands the request to a handler set through setSaveFileDialogHandler instead of
 * showing the file dialog, when one is set.
 */
#include "output/csv_export.h"

#include "app_core/settings.h"
#include "calc/reading_report.h"
#include "dialogs/wait_cursor.h"
#include "platform/codepage.h"
#include "platform/message_seam.h"
#include "platform/safe_file.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace zx {

namespace {

std::function<QString(const SaveDialogRequest &)> &dialogHandler()
{
    // A function-local static, so the handler exists before its first use and is shared by every
    // call.
    static std::function<QString(const SaveDialogRequest &)> h;
    return h;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString csvField(const QString &text)
{
    // Every field is quoted and inner quotes are doubled: a"b becomes "a""b", and empty text gives
    // "".
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QByteArray buildCsv(const QStringList &infoLines, const ReadingReport &report)
{
    const QString empty = QStringLiteral("\"\"");
    // Report column 0 is not written, so n columns follow. For example, four report columns give
    // captions 1 to 3 and cells 0 to 2 of each row; rows shorter than that are padded with empty
    // fields.
    const int n = qMax(0, int(report.columns.size()) - 1);
    QString text;
    text.reserve(64 * (int(report.rows.size()) + 8) * qMax(1, n));
    text += csvField(infoLines.isEmpty() ? QStringLiteral("Ablesedaten") : infoLines.first()) + kCrLf;
    text += empty + kCrLf;
    for (int i = 1; i < infoLines.size(); ++i)
        text += csvField(infoLines.at(i)) + kCrLf;
    text += empty + kCrLf;
    for (int c = 1; c <= n; ++c) {
        if (c > 1)
            text += QLatin1Char(';');
        text += csvField(report.columns.at(c).caption);
    }
    text += kCrLf;
    for (const ReadingRow &row : report.rows) {
        // Column c (after the row number) shows cell c - 1.
        for (int c = 1; c <= n; ++c) {
            if (c > 1)
                text += QLatin1Char(';');
            text += csvField(c <= row.cells.size() ? row.cells.at(c - 1) : QString());
        }
        text += kCrLf;
    }
    return toAnsi(text);
}

QString exportBaseName(const QString &firstInfoLine, int reservedBytes)
{
    QString name = firstInfoLine.trimmed();
    for (QChar &c : name) {
        // Path separators and control characters become '_' so that the name stays a single valid
        // file name, and a leading dot is replaced so the file is not hidden.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    // A file name takes at most 255 bytes (UTF-8 on disk). Cut whole characters, never half of a
    // surrogate pair, so what is left stays valid text.
    const qsizetype room = qMax(1, kMaxFileNameBytes - reservedBytes);
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(name.at(end), name.at(end + 1)) : name.at(end).unicode();
        // UTF-8 length of the character: "ä" counts 2 bytes, "€" 3 and a surrogate pair 4. A lone
        // surrogate counts as 3.
        const int width = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + width > room)
            break;
        bytes += width;
        end += pair ? 2 : 1;
    }
    if (end < name.size())
        name = name.left(end).trimmed();
    return name.isEmpty() ? QStringLiteral("Ablesedaten") : name;
}

QString withCsvExtension(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QStringLiteral(".csv");
}

bool ExportCsv(const QString &fileName, const QStringList *infoLines, const ReadingReport *report)
{
    if (!infoLines || !report)
        return false;
    zx::WaitCursor cursor;
    const QByteArray bytes = buildCsv(*infoLines, *report);
    QString error;
    const bool ok = writeFileSafely(fileName, bytes, &error);
    // The busy cursor is restored before any message box appears.
    cursor.restore();
    if (!ok) {
        showError(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden:\n%2")
                      .arg(QDir::toNativeSeparators(fileName), error));
        return false;
    }
    showInformation(QStringLiteral("Die Daten wurden als CSV-Datei gespeichert."));
    return true;
}

void runCsvExport(const QStringList &infoLines, const ReadingReport &report)
{
    SaveDialogRequest request;
    request.title = QStringLiteral("Daten exportieren...");
    request.filter = QStringLiteral("CSV-Format (*.csv)");
    request.suggestedName = exportBaseName(infoLines.isEmpty() ? QString() : infoLines.first(), int(qstrlen(".csv")));
    const QString last = settings().exportPath;
    // The remembered directory is used only while it still exists as a directory; otherwise the
    // documents folder is used.
    request.directory = !last.isEmpty() && QFileInfo(last).isDir()
                            ? last
                            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = askSaveFileName(request);
    if (chosen.isEmpty())
        return;
    const QString fileName = withCsvExtension(chosen);
    // Remembered even if the user then declines to overwrite.
    settings().exportPath = QFileInfo(fileName).absolutePath();
    // The dialog is told not to confirm overwriting because the extension may be added after it
    // closes, so the check is made here on the final name.
    if (QFileInfo::exists(fileName) &&
        !askYesNo(QStringLiteral(
            "Es existiert bereits eine Datei unter diesem Namen! Soll diese Datei überschrieben werden?")))
        return;
    ExportCsv(fileName, &infoLines, &report);
}

QString askSaveFileName(const SaveDialogRequest &request)
{
    // A set handler replaces the file dialog entirely, and its answer is returned as it stands.
    if (dialogHandler())
        return dialogHandler()(request);
    const QString start =
        request.directory.isEmpty() ? request.suggestedName : QDir(request.directory).filePath(request.suggestedName);
    return QFileDialog::getSaveFileName(nullptr, request.title, start, request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void setSaveFileDialogHandler(std::function<QString(const SaveDialogRequest &)> handler)
{
    dialogHandler() = std::move(handler);
}

} // namespace zx
