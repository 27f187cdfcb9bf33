/*
 * Turns a readings report into an xlsx workbook or a docx document, saves it under a fresh name in
 * the export folder and opens it in the program the desktop has registered for its MIME type.
 * ExportExcel and ExportWord check their pointers, pick the format's messages and extension, and
 * pass a build callback to runOfficeExport. runOfficeExport claims the file name through
 * newExportPath, runs the callback, removes the claimed file when building fails, and only then
 * looks for a program and opens the file. fillExcelWorkbook and fillWordDocument share the column
 * helpers for widths, alignment and cell text. defaultApplicationFor asks xdg-mime unless a lookup
 * installed through setDefaultApplicationLookup answers first.
 */
#include "output/office_export.h"

#include "app_core/desktop_services.h"
#include "calc/reading_report.h"
#include "dialogs/wait_cursor.h"
#include "output/csv_export.h"
#include "output/dlg_export_message.h"
#include "output/office_docx.h"
#include "output/office_xlsx.h"
#include "platform/clock.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

namespace zx {

namespace {

// The installed lookup lives in a static created on first use. While it holds an empty function,
// defaultApplicationFor runs xdg-mime.
std::function<QString(const QString &)> &lookupHandler()
{
    static std::function<QString(const QString &)> h;
    return h;
}

// The time parts are joined by hyphens, so the stamp that goes into file names holds no colons.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd hh-mm-ss");

// The table's data columns (after the row number).
int dataColumns(const ReadingReport &table)
{
    // Column 0 of the report is the row number, so 8 report columns give 7 data columns. qMax
    // keeps an empty column list at 0 rather than -1.
    return qMax(0, int(table.columns.size()) - 1);
}

bool rightAligned(const ReadingReport &table, int column)
{
    // The data column number is used directly as the index into table.columns, because index 0
    // there is the row number. Columns past the list count as left-aligned.
    return column < table.columns.size() && (table.columns.at(column).alignment & Qt::AlignRight);
}

// The text of column `column` (1 is the first after the row number).
QString cellText(const ReadingRow &row, int column)
{
    // row.cells has no row-number entry, hence column - 1. A row shorter than the header gives
    // empty text instead of reading past its end.
    return column - 1 < row.cells.size() ? row.cells.at(column - 1) : QString();
}

// Spreadsheet widths in characters: date 9, numbers 10, remark 40.
double excelWidth(int column, int n)
{
    // n is the last data column, the remark. The remark test comes first, so with n == 1 the only
    // column gets 40, not 9.
    return column == n ? 40 : column == 1 ? 9 : 10;
}

// Word widths in points: date 65, reading, consumption and average 60, costs 50, remark 180 (160
// beside the two cost columns).
double wordWidth(int column, int n)
{
    // Example with n = 7: column 1 gets 65, columns 2 to 4 get 60, columns 5 and 6 get 50, and
    // column 7 gets 160. With n = 5, column 5 gets 180.
    if (column == 1)
        return 65;
    if (column == n)
        return n >= 7 ? 160 : 180;
    return column <= 4 ? 60 : 50;
}

// Per-format texts for the waiting window and the error messages, the file extension, and the MIME
// type that decides which program opens the file.
struct ExportKind
{
    QString waitTitle;
    QString programMissing;
    QString savedAs;
    QString notWritten;
    QString extension;
    const char *mimeType;
};

// The common frame: waiting window and hourglass while the file is built, then the office
// program. `build` writes the file and returns false with the reason when it cannot.
bool runOfficeExport(const ExportKind &kind, const QStringList &infoLines,
                     const std::function<bool(const QString &path, QString *error)> &build)
{
    // The hourglass and the waiting window stay up during naming, building and the program lookup.
    // Both are taken down before any message box appears.
    zx::WaitCursor cursor;
    TDLG_Message wait;
    wait.setTitle(kind.waitTitle);
    wait.setText(QStringLiteral("Bitte warten Sie, bis dieser Vorgang abgeschlossen ist."));
    wait.showNow();

    QString error;
    // newExportPath already leaves an empty file under the returned name. On failure it returns
    // empty with the reason in error.
    const QString path = newExportPath(infoLines.isEmpty() ? QString() : infoLines.first(), kind.extension, &error);
    // The short-circuit means build runs only when a name was claimed, and build fills error
    // itself when it fails.
    const bool written = !path.isEmpty() && build(path, &error);
    if (!path.isEmpty() && !written)
        QFile::remove(path); // the empty file that claimed the name
    // Lets the waiting window repaint without acting on clicks or keys before the program lookup,
    // which can block for up to five seconds.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool hasProgram = written && !defaultApplicationFor(QString::fromLatin1(kind.mimeType)).isEmpty();

    wait.close();
    cursor.restore();
    if (!written) {
        showError(kind.notWritten + QStringLiteral("\n") + error);
        return false;
    }
    // openUrl is tried only when a program is registered. Either failure still returns false even
    // though the file exists, and the message gives its path.
    if (!hasProgram || !openUrl(QUrl::fromLocalFile(path))) {
        // The work is not lost: say where the file is.
        showError(kind.programMissing + QStringLiteral("\n\n") + kind.savedAs + QStringLiteral("\n") +
                  QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

} // namespace

void fillExcelWorkbook(office::XlsxWorkbook &workbook, const QStringList &infoLines, const ReadingReport &table,
                       const QString &summary)
{
    using namespace office;
    const QString arial = QStringLiteral("Arial");
    const QString text = QStringLiteral("@");
    XlsxSheet &sheet = workbook.activeSheet();
    sheet.setName(QStringLiteral("Ablesedaten"));

    sheet.cell(1, 1)
        .setFontName(arial)
        .setFontBold(false)
        .setFontSize(14)
        .setNumberFormat(text)
        .setValue(infoLines.isEmpty() ? QStringLiteral("Ablesedaten") : infoLines.first())
        .setHorizontalAlignment(xlLeft);
    const int m = int(infoLines.size());
    // Info line i (1-based) goes to row i + 1, which is what leaves row 2 empty.
    for (int i = 2; i <= m; ++i)
        sheet.cell(i + 1, 1)
            .setFontName(arial)
            .setFontBold(false)
            .setFontSize(10)
            .setNumberFormat(text)
            .setValue(infoLines.at(i - 1))
            .setHorizontalAlignment(xlLeft);

    const int n = dataColumns(table);
    const int h = m + 3;
    // Column widths are set only through the header cells. Captions come from table.columns.at(c),
    // which skips the row-number column.
    for (int c = 1; c <= n; ++c)
        sheet.cell(h, c)
            .setFontName(arial)
            .setFontBold(true)
            .setFontSize(8)
            .setNumberFormat(text)
            .setValue(table.columns.at(c).caption)
            .setColumnWidth(excelWidth(c, n))
            .setInteriorColor(0xC0C0C0)
            .setHorizontalAlignment(rightAligned(table, c) ? xlRight : xlLeft)
            .setBordersWeight(xlThin);
    const int rows = int(table.rows.size());
    for (int k = 0; k < rows; ++k) {
        const ReadingRow &row = table.rows.at(k);
        for (int c = 1; c <= n; ++c)
            sheet.cell(h + 1 + k, c)
                .setFontName(arial)
                .setFontBold(false)
                .setFontSize(8)
                .setNumberFormat(text)
                .setValue(cellText(row, c))
                .setHorizontalAlignment(rightAligned(table, c) ? xlRight : xlLeft)
                .setBordersWeight(xlThin);
    }
    // Only the value and the alignment are set here. The remaining style fields keep whatever
    // XlsxCellData starts with.
    sheet.cell(h + rows + 2, 1).setValue(summary).setHorizontalAlignment(xlLeft);
    sheet.setOrientation(xlPortrait);
}

// The font and alignment are document state, set before each typeText. The title is followed by
// two paragraph breaks. Each further info line gets its own paragraph, plus one blank paragraph
// after them only when such lines exist.
void fillWordDocument(office::DocxDocument &doc, const QStringList &infoLines, const ReadingReport &table,
                      const QString &summary)
{
    using namespace office;
    doc.font().name = QStringLiteral("Arial");
    doc.font().size = 14;
    doc.font().bold = true;
    doc.setAlignment(wdAlignLeft);
    doc.typeText(infoLines.isEmpty() ? QStringLiteral("Ablesedaten") : infoLines.first());

    doc.font().size = 10;
    doc.font().bold = false;
    doc.setAlignment(wdAlignLeft);
    doc.typeParagraph();
    doc.typeParagraph();
    if (infoLines.size() > 1) {
        for (int i = 1; i < infoLines.size(); ++i) {
            doc.typeText(infoLines.at(i));
            doc.typeParagraph();
        }
        doc.typeParagraph();
    }

    doc.font().size = 10;
    doc.font().bold = true;
    doc.setAlignment(wdAlignLeft);
    const int n = dataColumns(table);
    const int rows = int(table.rows.size());
    // The table is added only when there are data columns. Its rows + 1 rows include the header
    // row.
    if (n > 0) {
        DocxTable &t = doc.addTable(rows + 1, n);
        for (int c = 1; c <= n; ++c)
            t.setColumnWidth(c, wordWidth(c, n));
        t.setOutsideLineStyle(wdLineStyleSingle);
        t.setInsideLineStyle(wdLineStyleSingle);
        for (int c = 1; c <= n; ++c) {
            DocxCell &cell = t.cell(1, c);
            cell.setShading(0xC0C0C0);
            // Header cells are set non-bold explicitly, although the document font is bold at this
            // point.
            cell.setBold(false);
            cell.setAlignment(rightAligned(table, c) ? wdAlignRight : wdAlignLeft);
            cell.setText(table.columns.at(c).caption);
        }
        doc.font().bold = false;
        // The readings are taken from the table while the file is written, not copied into it.
        t.setRowSource(2, [&table, n](int r, std::vector<DocxCell> &cells) {
            const ReadingRow &row = table.rows.at(r - 2);
            for (int c = 1; c <= n; ++c) {
                DocxCell &cell = cells[size_t(c - 1)];
                cell.setBold(false);
                cell.setAlignment(rightAligned(table, c) ? wdAlignRight : wdAlignLeft);
                cell.setText(cellText(row, c));
            }
        });
    }
    doc.font().bold = false;
    // Moves the insertion point past the table, so the summary follows it in its own paragraph at
    // size 10, not bold.
    doc.endKey();
    doc.typeParagraph();
    doc.font().size = 10;
    doc.font().bold = false;
    doc.setAlignment(wdAlignLeft);
    doc.typeText(summary);
}

bool ExportExcel(const QStringList *infoLines, const ReadingReport *table, const QString &summaryText)
{
    // A null pointer returns false before any window or file appears.
    if (!infoLines || !table)
        return false;
    const ExportKind kind{QStringLiteral("Excel-Tabelle wird erstellt..."),
                          QStringLiteral("Excel konnte nicht gestartet werden!"),
                          QStringLiteral("Die Tabelle wurde gespeichert unter:"),
                          QStringLiteral("Die Excel-Tabelle konnte nicht erstellt werden:"),
                          QStringLiteral("xlsx"),
                          xlsxMimeType()};
    // The lambda captures by reference; this is only sound because runOfficeExport calls it before
    // returning. The workbook is built only after the file name has been claimed.
    return runOfficeExport(kind, *infoLines, [&](const QString &path, QString *error) {
        office::XlsxWorkbook wb;
        fillExcelWorkbook(wb, *infoLines, *table, summaryText);
        return wb.saveAs(path, error);
    });
}

bool ExportWord(const QStringList *infoLines, const ReadingReport *table, const QString &summaryText)
{
    if (!infoLines || !table)
        return false;
    const ExportKind kind{QStringLiteral("Word-Dokument wird erstellt..."),
                          QStringLiteral("Word konnte nicht gestartet werden!"),
                          QStringLiteral("Das Dokument wurde gespeichert unter:"),
                          QStringLiteral("Das Word-Dokument konnte nicht erstellt werden:"),
                          QStringLiteral("docx"),
                          docxMimeType()};
    return runOfficeExport(kind, *infoLines, [&](const QString &path, QString *error) {
        office::DocxDocument doc;
        fillWordDocument(doc, *infoLines, *table, summaryText);
        return doc.saveAs(path, error);
    });
}

QString exportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Zaehlix/Export");
}

QString newExportPath(const QString &firstInfoLine, const QString &extension, QString *error)
{
    const QString folder = exportFolder();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        // mkpath keeps no reason; creating the last level again gives the system's.
        const int err = ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 ? 0 : errno;
        if (error)
            *error = explainFailure(
                QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(QDir::toNativeSeparators(folder)),
                err);
        return {};
    }
    // Example: the stamp is a space plus 19 characters, 20 bytes in all.
    const QString stamp = QLatin1Char(' ') + now().toString(kStampFormat);
    const QString suffix = QLatin1Char('.') + extension;
    // Byte budget left to the meter's part: the stamp, the longest counter " (999)" and the
    // suffix. For ".xlsx" that is 20 + 6 + 5 = 31 bytes.
    const int reserved = int(stamp.toUtf8().size() + qstrlen(" (999)") + suffix.toUtf8().size());
    const QString stem = folder + QLatin1Char('/') + exportBaseName(firstInfoLine, reserved) + stamp;
    // The first try has no counter, then " (2)" up to " (999)" follow. When all of them exist, the
    // folder-full error below is returned.
    for (int k = 1; k < 1000; ++k) {
        const QString path = stem + (k == 1 ? QString() : QStringLiteral(" (%1)").arg(k)) + suffix;
        // Claim the name at once, so two exports in the same second cannot pick the same file.
        QFile claim(path);
        // NewOnly fails when the file exists, so creation itself is the test. The QFile closes
        // when it goes out of scope, leaving an empty file that holds the name.
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path)) {
            // Not taken, yet it cannot be made: no use trying the next number.
            if (error)
                *error = explainFailure(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.\n%2")
                                            .arg(QDir::toNativeSeparators(path), claim.errorString()));
            return {};
        }
    }
    if (error)
        *error =
            QStringLiteral("Im Ordner \"%1\" ist kein freier Dateiname mehr.").arg(QDir::toNativeSeparators(folder));
    return {};
}

QString defaultApplicationFor(const QString &mimeType)
{
    // A test lookup answers instead of the system, even with an empty result.
    if (lookupHandler())
        return lookupHandler()(mimeType);
    QProcess p;
    // xdg-mime prints the desktop file name of the default handler for the type.
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // After a timeout the process is killed and given up to one second more to end before p is
    // destroyed.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    // A crash or a nonzero exit counts as no program.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // trimmed drops the trailing newline. Empty output also means no program.
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void setDefaultApplicationLookup(std::function<QString(const QString &)> lookup)
{
    // Moving in an empty function brings back the xdg-mime query.
    lookupHandler() = std::move(lookup);
}

} // namespace zx
