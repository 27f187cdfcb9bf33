#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The readings table as a semicolon-separated text file that spreadsheets open: a title block of
// the meter's info lines, the header row and one line per reading, every field quoted, in
// Windows-1252 with CR LF after every line.
namespace zx {

struct ReadingReport;

// One field: the text in double quotes, every double quote inside doubled.
QString csvField(const QString &text);

// The whole file: the title block of `infoLines` (the report's own), then the report's columns
// after the first (the row number) and its rows' shown texts.
QByteArray buildCsv(const QStringList &infoLines, const ReadingReport &report);

// The longest file name the file systems take, in bytes.
constexpr int kMaxFileNameBytes = 255;

// A file name made from a meter's name: path separators, control characters and a leading dot
// become "_", so the name can never point into another folder or hide the file; blank gives
// "Ablesedaten". Shortened so that `reservedBytes` more (extension, time stamp, " (n)") still fit
// into a file name.
QString exportBaseName(const QString &firstInfoLine, int reservedBytes);

// The chosen name with ".csv" appended unless it already ends in ".csv" (any letter case).
QString withCsvExtension(const QString &fileName);

// Writes the file through a temporary file that replaces the old one only once it is complete,
// then tells the user. Shows the error with its reason (an old file stays whole) and returns false
// when it fails. Does nothing when infoLines or report is missing.
bool ExportCsv(const QString &fileName, const QStringList *infoLines, const ReadingReport *report);

// The whole command after the meter is known: save dialog, extension, overwrite question, file.
// The dialog opens in the folder of the last export (a setting), the first time in the documents
// folder.
void runCsvExport(const QStringList &infoLines, const ReadingReport &report);

// ---- the save dialog, fixed in tests
struct SaveDialogRequest
{
    QString title;
    QString filter;        // Qt form: "CSV-Format (*.csv)"
    QString suggestedName; // a bare file name
    QString directory;     // the folder the dialog opens in
};
// Shows the dialog (no owner, no overwrite question of its own); empty text when cancelled.
QString askSaveFileName(const SaveDialogRequest &request);
// For tests: answers in place of the dialog; an empty function restores the dialog.
void setSaveFileDialogHandler(std::function<QString(const SaveDialogRequest &)> handler);

} // namespace zx
