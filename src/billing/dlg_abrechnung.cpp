/*
 * A dialog that shows the bill of one meter, or of its object, for a billing period chosen from a
 * list. The constructor builds the widgets and loads the meter and its object's meters once.
 * fillPeriods then offers periods from the running one back to the first reading. compute rebuilds
 * the report whenever the scope or period changes and shows it in the head label and the table.
 * That report is kept in m_report and is exactly what print preview and CSV export use, together
 * with the table's column widths.
 */
#include "billing/dlg_abrechnung.h"

#include "app_core/help_window.h"
#include "billing/bill_sheet.h"
#include "billing/billing_texts.h"
#include "billing/dlg_rechnung_pruefen.h"
#include "dialogs/dialog_kit.h"
#include "output/csv_export.h"
#include "output/dlg_preview.h"
#include "platform/clock.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/meters.h"
#include "store/objects.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Earlier periods offered: back to the first reading, at most this many years.
constexpr int kMaxPeriods = 50;

} // namespace

// buildForm must come first because load adds items to the combo box it creates. The first addItem
// moves the index from -1 to 0, which already runs fillPeriods and compute during load. The calls
// below cover a load that returned early or threw. A DbError is shown and the dialog opens empty.
TDLG_Abrechnung::TDLG_Abrechnung(zx::Database &db, const QString &meterId, const QString &currency, QWidget *parent)
    : QDialog(parent), m_db(db), m_currency(currency)
{
    setObjectName(QStringLiteral("DLG_Abrechnung"));
    setWindowTitle(QStringLiteral("Abrechnung"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildForm();
    try {
        load(meterId);
    } catch (const zx::DbError &e) {
        zx::showError(QStringLiteral("Die Abrechnung konnte nicht gelesen werden.\r\n\r\n") + e.message());
    }
    fillPeriods();
    compute();
}

void TDLG_Abrechnung::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Abrechnung"), QStringLiteral("Label_Abrechnung"));
    Image_Abrechnung = head.image;
    Label_Abrechnung = head.title;
    Image_Abrechnung->setPixmap(
        QIcon(QStringLiteral(":/icons/accessories-calculator.svg")).pixmap(zx::kDialogHeadPictureSize));
    Label_Abrechnung->setText(QStringLiteral("Abrechnung und Prognose"));

    const zx::FormGrid form = zx::formGrid(this);
    QWidget *fields = form.fields;
    QGridLayout *grid = form.grid;
    grid->setColumnStretch(1, 1);
    ComboBox_Umfang = new QComboBox(fields);
    ComboBox_Umfang->setObjectName(QStringLiteral("ComboBox_Umfang"));
    ComboBox_Zeitraum = new QComboBox(fields);
    ComboBox_Zeitraum->setObjectName(QStringLiteral("ComboBox_Zeitraum"));
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Abrechnung für:"), QStringLiteral("Label_Umfang"), ComboBox_Umfang, fields), 0,
        0);
    grid->addWidget(ComboBox_Umfang, 0, 1);
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Zeitraum:"), QStringLiteral("Label_Zeitraum"), ComboBox_Zeitraum, fields), 1, 0);
    grid->addWidget(ComboBox_Zeitraum, 1, 1);
    Label_Kopf = new QLabel(fields);
    Label_Kopf->setObjectName(QStringLiteral("Label_Kopf"));
    Label_Kopf->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_Kopf->setWordWrap(true);
    grid->addWidget(Label_Kopf, 2, 0, 1, 2);
    Table_Abrechnung = new QTableWidget(fields);
    Table_Abrechnung->setObjectName(QStringLiteral("Table_Abrechnung"));
    Table_Abrechnung->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_Abrechnung->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_Abrechnung->verticalHeader()->setVisible(false);
    Table_Abrechnung->horizontalHeader()->setStretchLastSection(true);
    Table_Abrechnung->setMinimumSize(760, 320);
    grid->addWidget(Table_Abrechnung, 3, 0, 1, 2);
    grid->setRowStretch(3, 1);
    outer->addWidget(fields, 1);

    QHBoxLayout *row = zx::addButtonRow(this, outer, 8);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Drucken = zx::dialogButton(QStringLiteral("Druckvorschau..."), QStringLiteral("Button_Drucken"), this);
    Button_Export = zx::dialogButton(QStringLiteral("CSV-Export..."), QStringLiteral("Button_Export"), this);
    Button_Close = zx::dialogButton(QStringLiteral("Schließen"), QStringLiteral("Button_Close"), this);
    Button_Pruefen = zx::dialogButton(QStringLiteral("Rechnung prüfen..."), QStringLiteral("Button_Pruefen"), this);
    row->addWidget(Button_Help);
    row->addStretch(1);
    row->addWidget(Button_Pruefen);
    row->addWidget(Button_Drucken);
    row->addWidget(Button_Export);
    row->addWidget(Button_Close);
    zx::clearDefaultButtons({Button_Help, Button_Drucken, Button_Export, Button_Close, Button_Pruefen});
    // An empty id means load failed, so there is no meter whose bills could be checked.
    connect(Button_Pruefen, &QPushButton::clicked, this, [this] {
        if (m_meter.id.isEmpty())
            return;
        TDLG_RechnungPruefen dialog(m_db, m_meter.id, m_currency, this);
        dialog.exec();
    });

    // The scope decides which readings set the earliest period, so the period list is refilled
    // before recomputing.
    connect(ComboBox_Umfang, &QComboBox::currentIndexChanged, this, [this] {
        fillPeriods();
        compute();
    });
    connect(ComboBox_Zeitraum, &QComboBox::currentIndexChanged, this, [this] { compute(); });
    connect(Button_Drucken, &QPushButton::clicked, this, &TDLG_Abrechnung::printPreview);
    connect(Button_Export, &QPushButton::clicked, this, &TDLG_Abrechnung::exportCsv);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpBill); });
}

void TDLG_Abrechnung::load(const QString &meterId)
{
    // On failure m_meter.id stays empty. fillPeriods, compute and the check button all test that.
    if (!zx::loadBillMeter(m_db, meterId, &m_meter)) {
        zx::showError(QStringLiteral("Der Zähler ist nicht mehr gespeichert."));
        return;
    }
    QStringList damaged;
    if (m_meter.tariffs.damaged > 0)
        damaged << zx::billingDamagedRowsText(m_meter.name, m_meter.tariffs.damaged);
    ComboBox_Umfang->addItem(QStringLiteral("Zähler: ") + m_meter.name);

    zx::MeterRecord record;
    // The object entry is offered only when the meter has a non-blank object id and at least one
    // of the object's meters loads. That entry is index 1, which fillPeriods and compute test.
    // Meters that fail to load are skipped without a message.
    if (zx::loadMeter(m_db, meterId, &record) == zx::LoadResult::Loaded && !record.Objekt_ID.trimmed().isEmpty()) {
        zx::MeterInfoRecord info;
        if (zx::loadMeterInfo(m_db, meterId, &info) == zx::LoadResult::Loaded)
            m_objectName = info.Objekt;
        for (const zx::MeterCard &card : zx::listMeterCards(m_db, record.Objekt_ID)) {
            zx::BillMeter m;
            if (!zx::loadBillMeter(m_db, card.id, &m))
                continue;
            // The opened meter's damaged rows were already noted above, so they are not added
            // twice. All warnings end up in one message.
            if (card.id != meterId && m.tariffs.damaged > 0)
                damaged << zx::billingDamagedRowsText(m.name, m.tariffs.damaged);
            m_objectMeters.append(std::move(m));
        }
        if (!m_objectMeters.isEmpty())
            ComboBox_Umfang->addItem(
                QStringLiteral("Objekt: %1 (%2 Zähler)").arg(m_objectName).arg(m_objectMeters.size()));
    }
    if (!damaged.isEmpty())
        zx::showWarning(damaged.join(QStringLiteral("\r\n\r\n")));
}

void TDLG_Abrechnung::fillPeriods()
{
    // Blocked so that clear and addItem do not run compute once per item. Callers compute after
    // filling.
    const QSignalBlocker block(ComboBox_Zeitraum);
    ComboBox_Zeitraum->clear();
    if (m_meter.id.isEmpty())
        return;
    // The object is billed in the periods of the meter the view was opened for.
    QDate first;
    const auto earliest = [&first](const zx::BillMeter &m) {
        if (!m.series.points.isEmpty() && (!first.isValid() || m.series.points.constFirst().date < first))
            first = m.series.points.constFirst().date;
    };
    if (ComboBox_Umfang->currentIndex() == 1) {
        for (const zx::BillMeter &m : std::as_const(m_objectMeters))
            earliest(m);
    } else {
        earliest(m_meter);
    }
    // Steps back from the period containing today by taking the period of the day before each
    // start. For start day 1, month 1, a first reading on 15.03.2022 and today 10.06.2024, the
    // offers are 2024 (laufend), 2023 and 2022. 01.01.2022 is not after the first reading, so the
    // loop stops there. Without readings only the running period is offered, and never more than
    // kMaxPeriods.
    const QDate today = zx::today();
    zx::BillingPeriod p = zx::billingPeriodOf(today, m_meter.startDay, m_meter.startMonth);
    for (int i = 0; i < kMaxPeriods; ++i) {
        const QString text = zx::periodText(p.start, p.next) + (i == 0 ? QStringLiteral(" (laufend)") : QString());
        // The item data is the period start. compute rebuilds the whole period from it.
        ComboBox_Zeitraum->addItem(text, p.start);
        if (!first.isValid() || p.start <= first)
            break;
        p = zx::billingPeriodOf(p.start.addDays(-1), m_meter.startDay, m_meter.startMonth);
    }
}

void TDLG_Abrechnung::compute()
{
    zx::ReadingReport report;
    const QDate start = ComboBox_Zeitraum->currentData().toDate();
    // Without a meter or a selected period the report stays empty, which clears the label and the
    // table.
    if (!m_meter.id.isEmpty() && start.isValid()) {
        const zx::BillingPeriod period = zx::billingPeriodOf(start, m_meter.startDay, m_meter.startMonth);
        const QDate today = zx::today();
        if (ComboBox_Umfang->currentIndex() == 1) {
            QList<zx::MeterBill> bills;
            for (const zx::BillMeter &m : std::as_const(m_objectMeters))
                bills.append(zx::computeMeterBill(m, period, today));
            report = zx::objectBillReport(zx::sumObjectBill(period, std::move(bills)), m_objectName, m_currency);
        } else {
            report = zx::meterBillReport(zx::computeMeterBill(m_meter, period, today), m_currency);
        }
    }
    // The first info line is the title and is left out of the label.
    Label_Kopf->setText(report.infoLines.mid(1).join(QLatin1Char('\n')));
    // The Nr column is dropped from the table, so table column c shows cell c under caption c + 1.
    // An empty report has no columns.
    const qsizetype columnCount = report.columns.size() > 0 ? report.columns.size() - 1 : 0;
    Table_Abrechnung->clear();
    Table_Abrechnung->setColumnCount(int(columnCount));
    Table_Abrechnung->setRowCount(int(report.rows.size()));
    for (qsizetype c = 0; c < columnCount; ++c)
        Table_Abrechnung->setHorizontalHeaderItem(int(c), new QTableWidgetItem(report.columns.at(c + 1).caption));
    for (qsizetype r = 0; r < report.rows.size(); ++r) {
        for (qsizetype c = 0; c < columnCount; ++c) {
            // value returns an empty string when a row has fewer cells than columns.
            auto *item = new QTableWidgetItem(report.rows.at(r).cells.value(c));
            item->setTextAlignment(report.columns.at(c + 1).alignment | Qt::AlignVCenter);
            Table_Abrechnung->setItem(int(r), int(c), item);
        }
    }
    Table_Abrechnung->resizeColumnsToContents();
    // A new shared object replaces the old one, so a holder of the previous pointer keeps its
    // report unchanged.
    m_report = std::make_shared<const zx::ReadingReport>(std::move(report));
}

// Puts a width for the printed Nr column before the widths of the shown columns, so the printout
// keeps the window's layout.
QList<int> TDLG_Abrechnung::shownColumnWidths() const
{
    QList<int> widths{30}; // the row number the printed table starts with
    for (int c = 0; c < Table_Abrechnung->columnCount(); ++c)
        widths << Table_Abrechnung->columnWidth(c);
    return widths;
}

void TDLG_Abrechnung::printPreview()
{
    // A bill with only a status has no rows, so there is nothing to preview.
    if (!m_report || m_report->rows.isEmpty())
        return;
    TDLG_Preview preview(this, zx::ReportTable{m_report, shownColumnWidths(), QStringLiteral("Abrechnung")});
    preview.exec();
}

void TDLG_Abrechnung::exportCsv()
{
    // Export writes the head lines as well as the rows of the same report the window shows.
    if (!m_report || m_report->rows.isEmpty())
        return;
    zx::runCsvExport(m_report->infoLines, *m_report);
}
