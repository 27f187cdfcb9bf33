/*
 * Runs the reading import from start to end. It lists the meters, asks for a file through an open
 * dialog that tests can replace, opens the file under a wait cursor, then hands it to TDLG_Import
 * and copies the dialog's result out only when rows were written. The replacement handler and the
 * last chosen folder both live in function-local statics, so they last for the rest of the run.
 * importSummary turns an ImportResult into the closing German message, with the count of skipped
 * rows for each reason.
 */
#include "import/import_command.h"

#include "dialogs/wait_cursor.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/db_error_text.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace zx::import {

namespace {

// Function-local static, so the handler exists on first use; it stays empty until
// setOpenFileDialogHandler is called.
std::function<QString(const OpenDialogRequest &)> &dialogHandler()
{
    static std::function<QString(const OpenDialogRequest &)> h;
    return h;
}

// The folder of the last import in this run; the documents folder the first time.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

// Uses German digit grouping, so 12345 becomes "12.345".
QString count(qsizetype n)
{
    return QLocale(QLocale::German).toString(qlonglong(n));
}

} // namespace

QString askOpenFileName(const OpenDialogRequest &request, QWidget *parent)
{
    // A set handler answers in place of the dialog, so tests never open a window.
    if (dialogHandler())
        return dialogHandler()(request);
    return QFileDialog::getOpenFileName(parent, request.title, request.directory, request.filter);
}

void setOpenFileDialogHandler(std::function<QString(const OpenDialogRequest &)> handler)
{
    dialogHandler() = std::move(handler);
}

bool runReadingImport(Database &db, const QString &selectedMeterId, QWidget *parent, ImportResult *result)
{
    QList<ImportMeter> meters;
    try {
        meters = listImportMeters(db);
    } catch (const DbError &e) {
        showError(QStringLiteral("Die Zähler können nicht gelesen werden:\n\n") + dbErrorText(e));
        return false;
    }
    if (meters.isEmpty()) {
        showInformation(QStringLiteral("Es ist noch kein Zähler angelegt. Bitte legen Sie zuerst den Zähler an, "
                                       "in den die Ablesungen importiert werden sollen."));
        return false;
    }
    OpenDialogRequest request;
    request.title = QStringLiteral("Daten importieren...");
    request.filter = QStringLiteral("Ablesedaten (*.csv *.txt *.xlsx *.ods);;CSV-Dateien (*.csv *.txt);;"
                                    "Excel-Arbeitsmappen (*.xlsx);;LibreOffice-Tabellen (*.ods);;Alle Dateien (*)");
    // Falls back to the documents folder when no import has run yet or the remembered folder no
    // longer exists.
    request.directory = !lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()
                            ? lastFolder()
                            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = askOpenFileName(request, parent);
    if (path.isEmpty())
        return false;
    // The folder is remembered as soon as a file is chosen, even if opening it fails below.
    lastFolder() = QFileInfo(path).absolutePath();

    ImportFile file;
    QString error;
    bool opened = false;
    {
        WaitCursor cursor;
        opened = openImportFile(path, &file, &error);
    }
    if (!opened) {
        showError(error);
        return false;
    }
    TDLG_Import dlg(db, std::move(file), meters, selectedMeterId, parent);
    // A dialog that was accepted without writing anything counts as no import.
    if (dlg.exec() != QDialog::Accepted || !dlg.result().written)
        return false;
    if (result)
        *result = dlg.result();
    return true;
}

QString importSummary(const ImportResult &result)
{
    QString text = result.stored == 1 ? QStringLiteral("Es wurde 1 Ablesung importiert.")
                                      : QStringLiteral("Es wurden %1 Ablesungen importiert.").arg(count(result.stored));
    const PlanCounts &n = result.counts;
    QStringList skipped;
    if (n.duplicate > 0)
        skipped << QStringLiteral("%1 bereits gespeichert").arg(count(n.duplicate));
    if (n.noDate > 0)
        skipped << QStringLiteral("%1 ohne Datum").arg(count(n.noDate));
    if (n.invalidDate > 0)
        skipped << QStringLiteral("%1 mit ungültigem Datum").arg(count(n.invalidDate));
    if (n.invalidNumber > 0)
        skipped << QStringLiteral("%1 mit ungültiger Zahl").arg(count(n.invalidNumber));
    if (n.unknownMeter > 0)
        skipped << QStringLiteral("%1 mit unbekanntem Zähler").arg(count(n.unknownMeter));
    // Whatever is left of the row count after the imported rows and the five listed reasons. Lower
    // and unstorable rows are not subtracted, so they end up here. For example, 10 rows with 6 to
    // import, 2 duplicates and 1 without a date leave 1.
    const qsizetype untickedOthers =
        n.rows - n.toImport - n.duplicate - n.noDate - n.invalidDate - n.invalidNumber - n.unknownMeter;
    if (untickedOthers > 0)
        skipped << QStringLiteral("%1 nicht angekreuzt").arg(count(untickedOthers));
    if (!skipped.isEmpty())
        text += QStringLiteral("\n\nÜbersprungene Zeilen: ") + skipped.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

} // namespace zx::import
