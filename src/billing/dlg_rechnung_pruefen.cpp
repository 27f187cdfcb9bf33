/*
 * Lists the supplier bills of one meter and compares the chosen bill with the meter's own readings
 * and tariffs. The constructor reads the meter number, the billing data (m_meter) and the reading
 * remarks, then calls reload. reload fills the bill list from the database and calls compare.
 * compare rebuilds the findings text, the comparison table, the shared report (m_report) and the
 * objection letter (m_letter), and enables the buttons to match. New and edit open TDLG_Rechnung
 * and reload with the saved bill selected, delete reloads after removing a bill, and the print and
 * letter buttons work only from m_report and m_letter.
 */
#include "billing/dlg_rechnung_pruefen.h"

#include "app_core/help_window.h"
#include "billing/bill_check_sheet.h"
#include "billing/bill_sheet.h"
#include "billing/billing_texts.h"
#include "billing/dlg_rechnung.h"
#include "dialogs/dialog_kit.h"
#include "output/dlg_preview.h"
#include "output/print_save_dialog.h"
#include "platform/date_text.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "platform/safe_file.h"
#include "store/database.h"
#include "store/meters.h"
#include "store/readings.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a read-only table that selects one whole row at a time, with no row numbers and with the
// last column stretched.
QTableWidget *table(const QStringList &captions, QWidget *parent, const QString &name)
{
    auto *t = new QTableWidget(0, int(captions.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(captions);
    t->verticalHeader()->setVisible(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Writes the letter as UTF-8 through a temporary file that replaces the old one only when complete.
QString writeText(const QString &path, const QString &text)
{
    // Returns an empty string on success and the error text otherwise; the caller only tests
    // whether it is empty.
    QString error;
    return zx::writeFileSafely(path, text.toUtf8(), &error) ? QString() : error;
}

} // namespace

TDLG_RechnungPruefen::TDLG_RechnungPruefen(zx::Database &db, const QString &meterId, const QString &currency,
                                           QWidget *parent)
    : QDialog(parent), m_db(db), m_meterId(meterId), m_currency(currency)
{
    setObjectName(QStringLiteral("DLG_RechnungPruefen"));
    setWindowTitle(QStringLiteral("Rechnung prüfen"));
    // These flags add a maximize button to the window, which a plain dialog does not have.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildForm();
    try {
        zx::MeterRecord record;
        // The meter number is used in the letter; it stays empty when the meter record cannot be
        // loaded.
        if (zx::loadMeter(m_db, meterId, &record) == zx::LoadResult::Loaded)
            m_meterNumber = record.Nummer;
        // When the billing data cannot be loaded, the remarks and the damaged-row warning are
        // skipped, but reload still fills the list.
        if (zx::loadBillMeter(m_db, meterId, &m_meter)) {
            // Remarks are read only when the readings table exists. They are keyed by reading ID
            // and passed to the report and the letter.
            if (m_db.tableExists(QStringLiteral("tab_daten")))
                for (const zx::ReadingQueryRow &r : zx::queryReadings(m_db, meterId))
                    m_remarks.insert(r.Daten_ID, r.Bemerkung);
            if (m_meter.tariffs.damaged > 0)
                zx::showWarning(zx::billingDamagedRowsText(m_meter.name, m_meter.tariffs.damaged));
        }
        reload(QString());
    } catch (const zx::DbError &e) {
        zx::showError(QStringLiteral("Die Rechnungen konnten nicht gelesen werden.\r\n\r\n") + e.message());
    }
}

void TDLG_RechnungPruefen::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head = zx::addDialogHead(this, outer, QStringLiteral("Image_RechnungPruefen"),
                                                  QStringLiteral("Label_RechnungPruefen"));
    head.title->setText(QStringLiteral("Rechnung des Lieferanten prüfen"));
    const zx::FormGrid form = zx::formGrid(this);
    QGridLayout *grid = form.grid;
    Table_Rechnungen = table({QStringLiteral("Rechnung"), QStringLiteral("vom"), QStringLiteral("Zeitraum"),
                              QStringLiteral("Forderung"), QStringLiteral("Befunde")},
                             form.fields, QStringLiteral("Table_Rechnungen"));
    // Grid row 0 holds the bill list with its buttons beside it, row 1 the findings text across
    // both columns, and row 2 the comparison table, which takes the extra height.
    Table_Rechnungen->setMinimumHeight(110);
    grid->addWidget(Table_Rechnungen, 0, 0);
    auto *listButtons = new QVBoxLayout;
    Button_Neu = zx::dialogButton(QStringLiteral("Neu..."), QStringLiteral("Button_Neu"), form.fields);
    Button_Bearbeiten =
        zx::dialogButton(QStringLiteral("Bearbeiten..."), QStringLiteral("Button_Bearbeiten"), form.fields);
    Button_Loeschen = zx::dialogButton(QStringLiteral("Löschen"), QStringLiteral("Button_Loeschen"), form.fields);
    listButtons->addWidget(Button_Neu);
    listButtons->addWidget(Button_Bearbeiten);
    listButtons->addWidget(Button_Loeschen);
    listButtons->addStretch(1);
    grid->addLayout(listButtons, 0, 1);
    Label_Befunde = new QLabel(form.fields);
    Label_Befunde->setObjectName(QStringLiteral("Label_Befunde"));
    Label_Befunde->setWordWrap(true);
    // Makes the findings text selectable with the mouse, so it can be copied.
    Label_Befunde->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(Label_Befunde, 1, 0, 1, 2);
    Table_Vergleich = table({QStringLiteral("Posten"), QStringLiteral("Rechnung"), QStringLiteral("Eigene Werte"),
                             QStringLiteral("Differenz"), QStringLiteral("Bewertung")},
                            form.fields, QStringLiteral("Table_Vergleich"));
    Table_Vergleich->setMinimumSize(760, 260);
    grid->addWidget(Table_Vergleich, 2, 0, 1, 2);
    grid->setRowStretch(2, 1);
    outer->addWidget(form.fields, 1);

    QHBoxLayout *row = zx::addButtonRow(this, outer, 8);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Drucken = zx::dialogButton(QStringLiteral("Druckvorschau..."), QStringLiteral("Button_Drucken"), this);
    Button_Brief = zx::dialogButton(QStringLiteral("Widerspruch..."), QStringLiteral("Button_Brief"), this);
    Button_Close = zx::dialogButton(QStringLiteral("Schließen"), QStringLiteral("Button_Close"), this);
    row->addWidget(Button_Help);
    row->addStretch(1);
    row->addWidget(Button_Drucken);
    row->addWidget(Button_Brief);
    row->addWidget(Button_Close);
    zx::clearDefaultButtons(
        {Button_Neu, Button_Bearbeiten, Button_Loeschen, Button_Help, Button_Drucken, Button_Brief, Button_Close});

    // Every change of the current bill reruns the comparison, which is why reload blocks this
    // signal while it rebuilds the rows.
    connect(Table_Rechnungen, &QTableWidget::currentCellChanged, this, [this] { compare(); });
    connect(Button_Neu, &QPushButton::clicked, this, [this] { editBill(true); });
    connect(Button_Bearbeiten, &QPushButton::clicked, this, [this] { editBill(false); });
    connect(Button_Loeschen, &QPushButton::clicked, this, &TDLG_RechnungPruefen::deleteBill);
    connect(Button_Drucken, &QPushButton::clicked, this, &TDLG_RechnungPruefen::printPreview);
    connect(Button_Brief, &QPushButton::clicked, this, &TDLG_RechnungPruefen::showLetter);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpBillCheck); });
}

void TDLG_RechnungPruefen::reload(const QString &selectId)
{
    // m_bills and the table rows share one index, which compare, editBill and deleteBill rely on.
    m_bills = zx::queryBills(m_db, m_meterId);
    // Without the blocker, every setItem and the final setCurrentCell could trigger compare on
    // half-built rows; compare is instead called once at the end.
    const QSignalBlocker block(Table_Rechnungen);
    Table_Rechnungen->setRowCount(int(m_bills.size()));
    // Selects the first bill by default and -1 for an empty list. A bill whose key matches
    // selectId takes the selection instead.
    int select = m_bills.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_bills.size(); ++r) {
        const zx::BillRow &b = m_bills.at(r);
        zx::SupplierBill bill;
        const bool readable = zx::supplierBillFromRow(b, &bill);
        // Sets the findings column. A row that cannot be converted shows the damaged text, a check
        // whose status is not Ok shows "nicht prüfbar", no findings shows "keine", and otherwise
        // it shows the count, so three findings show "3".
        QString findings = QStringLiteral("Rechnung beschädigt");
        if (readable) {
            const zx::BillCheck check = zx::checkBill(m_meter, bill);
            findings = check.status != zx::BillCheck::Ok ? QStringLiteral("nicht prüfbar")
                       : check.findings.isEmpty()        ? QStringLiteral("keine")
                                                         : QString::number(check.findings.size());
        }
        // The period text is given the day after the last billed day as its end. The amount is
        // shown with two decimals and the currency.
        const QStringList cells{b.Nummer, zx::dateToDisplay(zx::parseStoredDate(b.Datum)),
                                readable ? zx::periodText(bill.von, bill.bis.addDays(1)) : QString(),
                                readable ? bill.betrag.toDisplay(2) + QLatin1Char(' ') + m_currency : QString(),
                                findings};
        for (int c = 0; c < cells.size(); ++c)
            Table_Rechnungen->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        if (b.Rechnung_ID == selectId)
            select = r;
    }
    Table_Rechnungen->resizeColumnsToContents();
    // With -1 this clears the current row. The signal is still blocked, so compare is called
    // explicitly next.
    Table_Rechnungen->setCurrentCell(select, 0);
    compare();
}

void TDLG_RechnungPruefen::compare()
{
    // The letter and the report start empty on every call, so moving to a bill that has no
    // findings, or to no bill at all, turns off the letter and print buttons.
    const int r = Table_Rechnungen->currentRow();
    zx::ReadingReport report;
    m_letter.clear();
    QString befunde;
    if (r >= 0 && r < m_bills.size()) {
        zx::SupplierBill bill;
        // A stored bill that cannot be converted gets only this message and no report.
        if (!zx::supplierBillFromRow(m_bills.at(r), &bill)) {
            befunde = QStringLiteral("Die gespeicherte Rechnung ist beschädigt (ein Datum oder Betrag ist ungültig) "
                                     "und bleibt unverändert.");
        } else {
            const zx::BillCheck check = zx::checkBill(m_meter, bill);
            report = zx::billCheckReport(check, bill, m_meter, m_remarks, m_currency);
            // The window wraps the sentences itself; the printed head has them cut into lines.
            QStringList lines{report.infoLines.value(2)};
            for (const QString &sentence : zx::findingSentences(check, m_meter, m_currency))
                lines << QStringLiteral("- ") + sentence;
            befunde = lines.join(QLatin1Char('\n'));
            // A letter is prepared only for a check with status Ok that found something.
            if (check.status == zx::BillCheck::Ok && !check.findings.isEmpty())
                m_letter = zx::objectionLetter(check, bill, m_meter, m_meterNumber, m_remarks, m_currency);
        }
    }
    Label_Befunde->setText(befunde);
    // The report has one more leading column than the screen table. Cell c is shown in screen
    // column c and takes the alignment of report column c+1.
    const qsizetype columns = report.columns.isEmpty() ? 0 : report.columns.size() - 1;
    Table_Vergleich->setRowCount(int(report.rows.size()));
    for (qsizetype i = 0; i < report.rows.size(); ++i)
        for (qsizetype c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem(report.rows.at(i).cells.value(c));
            item->setTextAlignment(report.columns.at(c + 1).alignment | Qt::AlignVCenter);
            Table_Vergleich->setItem(int(i), int(c), item);
        }
    Table_Vergleich->resizeColumnsToContents();
    // No report is kept when there is no selection or the bill is damaged. Otherwise it is frozen
    // in a shared const pointer that the preview and report() read.
    m_report = report.rows.isEmpty() && report.infoLines.isEmpty()
                   ? nullptr
                   : std::make_shared<const zx::ReadingReport>(std::move(report));
    Button_Bearbeiten->setEnabled(r >= 0);
    Button_Loeschen->setEnabled(r >= 0);
    Button_Drucken->setEnabled(m_report != nullptr);
    Button_Brief->setEnabled(!m_letter.isEmpty());
}

void TDLG_RechnungPruefen::editBill(bool isNew)
{
    const int r = Table_Rechnungen->currentRow();
    // Editing needs a valid current row; a new bill starts from a default row with an empty key.
    if (!isNew && (r < 0 || r >= m_bills.size()))
        return;
    zx::BillRow start;
    if (!isNew)
        start = m_bills.at(r);
    TDLG_Rechnung dialog(m_db, m_meterId, start, this);
    // Only an accepted dialog reloads, selecting the bill just saved; Cancel changes nothing.
    if (dialog.exec() == QDialog::Accepted)
        reload(dialog.bill().Rechnung_ID);
}

void TDLG_RechnungPruefen::deleteBill()
{
    const int r = Table_Rechnungen->currentRow();
    if (r < 0 || r >= m_bills.size())
        return;
    // Asks for confirmation with No as the default button.
    if (zx::messageBox(QStringLiteral("Die Rechnung Nr. %1 löschen?").arg(m_bills.at(r).Nummer),
                       zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnYes | zx::BtnNo, 0,
                       zx::BtnNo) != zx::BtnYes)
        return;
    const zx::DeleteOutcome outcome = zx::deleteBill(m_db, m_bills.at(r).Rechnung_ID);
    // A non-empty failure text is reported. The list is reloaded either way, so it shows what the
    // database now holds.
    if (!outcome.failure.isEmpty())
        zx::showError(QStringLiteral("Die Rechnung konnte nicht gelöscht werden.\r\n\r\n") +
                      zx::explainFailure(outcome.failure));
    reload(QString());
}

void TDLG_RechnungPruefen::printPreview()
{
    if (!m_report)
        return;
    // The width of 30 is for the report's leading column, which the screen does not show. The rest
    // are the current screen widths, so the printout follows the on-screen layout.
    QList<int> widths{30};
    for (int c = 0; c < Table_Vergleich->columnCount(); ++c)
        widths << Table_Vergleich->columnWidth(c);
    TDLG_Preview preview(this, zx::ReportTable{m_report, widths, QStringLiteral("Rechnungsprüfung")});
    preview.exec();
}

void TDLG_RechnungPruefen::showLetter()
{
    // The letter dialog is a local modal dialog. Its text can be edited, and Copy and Save use the
    // edited text, while m_letter stays unchanged.
    if (m_letter.isEmpty())
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DLG_Widerspruch"));
    dialog.setWindowTitle(QStringLiteral("Widerspruch"));
    auto *outer = zx::dialogLayout(&dialog);
    const zx::DialogHead head =
        zx::addDialogHead(&dialog, outer, QStringLiteral("Image_Widerspruch"), QStringLiteral("Label_Widerspruch"));
    head.title->setText(QStringLiteral("Widerspruch an den Lieferanten (wird nicht versandt)"));
    auto *text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("Memo_Brief"));
    text->setPlainText(m_letter);
    text->setMinimumSize(640, 380);
    outer->addWidget(text, 1);
    QHBoxLayout *row = zx::addButtonRow(&dialog, outer, 8);
    auto *copy = zx::dialogButton(QStringLiteral("Kopieren"), QStringLiteral("Button_Kopieren"), &dialog);
    auto *save = zx::dialogButton(QStringLiteral("Speichern unter..."), QStringLiteral("Button_Speichern"), &dialog);
    auto *close = zx::dialogButton(QStringLiteral("Schließen"), QStringLiteral("Button_Close"), &dialog);
    zx::clearDefaultButtons({copy, save, close});
    row->addWidget(copy);
    row->addWidget(save);
    row->addStretch(1);
    row->addWidget(close);
    connect(copy, &QPushButton::clicked, &dialog, [text] { QApplication::clipboard()->setText(text->toPlainText()); });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Capturing the dialog by reference is valid because exec below blocks until the dialog closes
    // within this scope.
    connect(save, &QPushButton::clicked, &dialog, [this, text, &dialog] {
        zx::SaveFileRequest request;
        request.parent = &dialog;
        request.title = QStringLiteral("Speichern unter...");
        request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The suggested name carries the number of the current bill; value() gives an empty number
        // when no row is current.
        request.fileName =
            QStringLiteral("Widerspruch Rechnung ") + m_bills.value(Table_Rechnungen->currentRow()).Nummer;
        request.filter = QStringLiteral("Textdatei (*.txt)");
        QString name = zx::getSaveFileName(request);
        if (name.isEmpty())
            return;
        // Adds the extension only when it is missing, in any letter case. For example, "brief"
        // becomes "brief.txt", while "brief.TXT" is kept as it is.
        if (!name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            name += QStringLiteral(".txt");
        // Asks before overwriting only when the file already exists, with No as the default.
        if (QFileInfo::exists(name) && zx::messageBox(QStringLiteral("Die Datei \"") + name +
                                                          QStringLiteral("\" existiert bereits! Überschreiben?"),
                                                      zx::DialogKind::Confirmation, zx::SoundKind::Question,
                                                      zx::BtnYes | zx::BtnNo, 0, zx::BtnNo) != zx::BtnYes)
            return;
        const QString failure = writeText(name, text->toPlainText());
        if (!failure.isEmpty())
            zx::showError(QStringLiteral("Die Datei \"") + name +
                          QStringLiteral("\" konnte nicht gespeichert werden.\r\n\r\n") + failure);
    });
    dialog.exec();
}
