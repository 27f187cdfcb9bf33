#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zx {

struct ReadingReport;

namespace office {
class XlsxWorkbook;
class DocxDocument;
} // namespace office

// The readings table handed to the desktop's office program: a formatted spreadsheet or text
// document is written into the export folder and opened in the program registered for its type.

// Fill a new workbook / document with the info lines, the report's table (its columns after the
// first, the row number, with the rows' shown texts) and the summary line; the main window passes
// the report's own info lines and summary text. The document reads the report's rows when it is
// saved: the report must outlive it.
void fillExcelWorkbook(office::XlsxWorkbook &workbook, const QStringList &infoLines, const ReadingReport &report,
                       const QString &summary);
void fillWordDocument(office::DocxDocument &document, const QStringList &infoLines, const ReadingReport &report,
                      const QString &summary);

// Both exports: waiting window, file, office program. Nothing happens when infoLines or report is
// missing. Returns true when the file was written and handed to the office program.
bool ExportExcel(const QStringList *infoLines, const ReadingReport *report, const QString &summaryText);
bool ExportWord(const QStringList *infoLines, const ReadingReport *report, const QString &summaryText);

// ---- where the files go
// The exported files: "Zaehlix/Export" in the documents folder, where people look for what they
// made. Nothing there is ever removed by the program.
QString exportFolder();
// A name in the export folder that no file has yet: "<meter> <date time>.<ext>", with " (2)" and
// so on when the second is taken, the meter's part shortened so the whole name fits the file
// system. Exports of the same meter never overwrite an open document. Empty, with the reason in
// *error, when the folder or the file cannot be made.
QString newExportPath(const QString &firstInfoLine, const QString &extension, QString *error = nullptr);

// ---- the desktop's office program, fixed in tests
// The desktop file of the program registered for a MIME type ("xdg-mime query default"), empty
// when there is none.
QString defaultApplicationFor(const QString &mimeType);
// For tests: answers in place of xdg-mime; an empty function restores it.
void setDefaultApplicationLookup(std::function<QString(const QString &)> lookup);

inline const char *xlsxMimeType()
{
    return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
}
inline const char *docxMimeType()
{
    return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
}

} // namespace zx
