/*
 * Shows one meter's consumption, or the summed consumption of one object's meters, as a table of
 * years by month, and passes that table on to the print preview, CSV export and Excel export. The
 * constructor builds the widgets and then calls showMeter. showMeter loads the meter's name and
 * object, refills the object list and calls refresh. refresh loads the meters for the chosen mode,
 * computes the overview, keeps the result in m_table and calls fillTable, which writes the grid,
 * the notes and the buttons' state. Print and the exports read m_table, title() and infoLines(),
 * so they show what the last refresh computed.
 */
#include "yearview/dlg_jahresuebersicht.h"

#include "app_core/help_window.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/wait_cursor.h"
#include "output/csv_export.h"
#include "output/dlg_preview.h"
#include "output/office_export.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/db_error_text.h"
#include "store/meters.h"
#include "store/objects.h"
#include "yearview/yearview_help.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

// showMeter must come after buildForm, because it writes to the radio button, the combo and the
// table. It ends in refresh, so the dialog opens already filled.
TDLG_Jahresuebersicht::TDLG_Jahresuebersicht(zx::Database &db, const QString &meterId, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("DLG_Jahresuebersicht"));
    setWindowTitle(QStringLiteral("Jahresübersicht"));
    buildForm();
    resize(1000, 480);
    showMeter(meterId);
}

TDLG_Jahresuebersicht::~TDLG_Jahresuebersicht() = default;

void TDLG_Jahresuebersicht::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Jahresuebersicht"), QStringLiteral("Label_Titel"));
    Label_Titel = head.title;
    // The program's picture of the command, from its resources (none when they are not linked).
    head.image->setPixmap(QIcon(QStringLiteral(":/icons/view-calendar-month.svg")).pixmap(zx::kDialogHeadPictureSize));
    Label_Titel->setText(QStringLiteral("Jahresübersicht"));

    const zx::FormGrid form = zx::formGrid(this);
    Radio_Zaehler = new QRadioButton(QStringLiteral("&Zähler"), form.fields);
    Radio_Zaehler->setObjectName(QStringLiteral("Radio_Zaehler"));
    Radio_Objekt = new QRadioButton(QStringLiteral("&Objekt (Zähler je Einheit summiert):"), form.fields);
    Radio_Objekt->setObjectName(QStringLiteral("Radio_Objekt"));
    Combo_Objekt = new QComboBox(form.fields);
    Combo_Objekt->setObjectName(QStringLiteral("Combo_Objekt"));
    Combo_Objekt->setMinimumContentsLength(24);
    Radio_Zaehler->setChecked(true);
    form.grid->addWidget(Radio_Zaehler, 0, 0, 1, 2);
    form.grid->addWidget(Radio_Objekt, 1, 0);
    form.grid->addWidget(Combo_Objekt, 1, 1);
    form.grid->setColumnStretch(2, 1);

    Table_Jahre = new QTableWidget(form.fields);
    Table_Jahre->setObjectName(QStringLiteral("Table_Jahre"));
    Table_Jahre->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_Jahre->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_Jahre->verticalHeader()->setVisible(false);
    Table_Jahre->setAlternatingRowColors(true);
    form.grid->addWidget(Table_Jahre, 2, 0, 1, 3);
    form.grid->setRowStretch(2, 1);

    Label_Hinweis = new QLabel(form.fields);
    Label_Hinweis->setObjectName(QStringLiteral("Label_Hinweis"));
    // One note a line; the notes explain the marks and are never squeezed by the table.
    Label_Hinweis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form.grid->addWidget(Label_Hinweis, 3, 0, 1, 3);
    outer->addWidget(form.fields, 1);

    QHBoxLayout *row = zx::addButtonRow(this, outer);
    Button_Help = zx::dialogButton(QStringLiteral("&Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Druck = zx::dialogButton(QStringLiteral("&Druckvorschau..."), QStringLiteral("Button_Druck"), this);
    Button_Csv = zx::dialogButton(QStringLiteral("&CSV-Export..."), QStringLiteral("Button_Csv"), this);
    Button_Excel = zx::dialogButton(QStringLiteral("&Excel-Export"), QStringLiteral("Button_Excel"), this);
    Button_Close = zx::dialogButton(QStringLiteral("&Schließen"), QStringLiteral("Button_Close"), this);
    row->addWidget(Button_Help);
    row->addStretch(1);
    row->addWidget(Button_Druck);
    row->addWidget(Button_Csv);
    row->addWidget(Button_Excel);
    row->addWidget(Button_Close);
    zx::clearDefaultButtons({Button_Help, Button_Druck, Button_Csv, Button_Excel, Button_Close});

    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpYearOverview); });
    connect(Button_Druck, &QPushButton::clicked, this, &TDLG_Jahresuebersicht::Button_DruckClick);
    connect(Button_Csv, &QPushButton::clicked, this, &TDLG_Jahresuebersicht::Button_CsvClick);
    connect(Button_Excel, &QPushButton::clicked, this, &TDLG_Jahresuebersicht::Button_ExcelClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    // Both radio buttons have form.fields as parent, so Qt makes them exclusive. Every change of
    // mode therefore toggles Radio_Zaehler, and connecting only this button gives one refresh per
    // switch instead of two.
    connect(Radio_Zaehler, &QRadioButton::toggled, this, [this] { refresh(); });
    // Choosing an object switches to object mode. setChecked toggles Radio_Zaehler off, and that
    // toggle already refreshes, which is why refresh is called directly only when object mode was
    // already on.
    connect(Combo_Objekt, &QComboBox::currentIndexChanged, this, [this] {
        // fillObjects sets m_filling while it clears, adds and selects items, so the index changes
        // it causes do not each start a refresh.
        if (m_filling)
            return;
        if (!Radio_Objekt->isChecked())
            Radio_Objekt->setChecked(true); // refreshes
        else
            refresh();
    });
}

// Objects are stored with Objekt_ID as item data. With no current item the data is invalid and
// this returns an empty string.
QString TDLG_Jahresuebersicht::objectId() const
{
    return Combo_Objekt->currentData().toString();
}

// The name and object are cleared first. A blank id, or a meter that does not load, then shows
// "(keiner gewählt)" and proposes no object. A blank id never reaches the database.
void TDLG_Jahresuebersicht::showMeter(const QString &meterId)
{
    m_meterId = meterId;
    m_meterName.clear();
    m_meterObject.clear();
    try {
        zx::MeterRecord meter;
        if (!meterId.trimmed().isEmpty() && zx::loadMeter(m_db, meterId, &meter) == zx::LoadResult::Loaded) {
            m_meterName = meter.Bezeichnung;
            m_meterObject = meter.Objekt_ID;
        }
        fillObjects();
    } catch (const zx::DbError &e) {
        zx::showError(zx::dbErrorText(e));
    }
    // This runs after the try block, so the label and the table follow the new meter even after a
    // database error. In that case fillObjects was skipped and the old object list remains.
    Radio_Zaehler->setText(QStringLiteral("&Zähler: ") +
                           (m_meterName.isEmpty() ? QStringLiteral("(keiner gewählt)") : m_meterName));
    refresh();
}

// In object mode the shown object is kept. Otherwise the new meter's object is proposed. Example:
// object mode shows object A and a meter of object B is selected: the combo stays on A.
void TDLG_Jahresuebersicht::fillObjects()
{
    // The object of the selected meter is proposed; while the object is shown, it stays.
    const QString shown = Radio_Objekt->isChecked() ? objectId() : m_meterObject;
    m_filling = true;
    Combo_Objekt->clear();
    // When this yields nothing, the combo stays empty and both object controls are disabled below.
    const auto objects = zx::listObjectNames(m_db);
    if (objects) {
        for (const zx::ObjectName &o : *objects)
            Combo_Objekt->addItem(o.Bezeichnung, o.Objekt_ID);
    }
    const int at = Combo_Objekt->findData(shown);
    // If the wanted object is not in the list, the first item is chosen, and an empty list gets
    // index -1.
    Combo_Objekt->setCurrentIndex(at >= 0 ? at : (Combo_Objekt->count() > 0 ? 0 : -1));
    m_filling = false;
    Radio_Objekt->setEnabled(Combo_Objekt->count() > 0);
    Combo_Objekt->setEnabled(Combo_Objekt->count() > 0);
    // With no objects, object mode has nothing to show, so the dialog falls back to meter mode.
    // That toggle refreshes through the connection in buildForm.
    if (Combo_Objekt->count() == 0 && Radio_Objekt->isChecked())
        Radio_Zaehler->setChecked(true);
}

// The same text serves the heading, the window title and the printed and exported reports.
QString TDLG_Jahresuebersicht::title() const
{
    if (Radio_Objekt->isChecked())
        return QStringLiteral("Jahresübersicht ") + Combo_Objekt->currentText();
    return QStringLiteral("Jahresübersicht ") + m_meterName;
}

// If the database throws, overview stays default-constructed. The table is then rebuilt empty
// rather than left showing the previous meter's rows.
void TDLG_Jahresuebersicht::refresh()
{
    zx::YearOverview overview;
    QStringList withoutFactor;
    try {
        zx::WaitCursor wait;
        QList<zx::YearOverviewMeter> meters;
        if (Radio_Objekt->isChecked()) {
            meters = zx::loadObjectYearOverviewMeters(m_db, objectId());
        } else {
            zx::YearOverviewMeter meter;
            if (zx::loadYearOverviewMeter(m_db, m_meterId, &meter))
                meters << meter;
        }
        // Meters whose factor tests false cannot be converted. Their names are collected so the
        // notes can name them instead of leaving their months blank without a reason.
        for (const zx::YearOverviewMeter &m : std::as_const(meters))
            if (!m.factor)
                withoutFactor << m.name;
        overview = zx::computeYearOverview(meters);
    } catch (const zx::DbError &e) {
        zx::showError(zx::dbErrorText(e));
    }
    // This runs outside the try block, so m_table is always replaced, even after an error.
    m_table = zx::buildYearTable(overview);
    // A gas meter without usable factors cannot be counted in kWh: say so instead of showing nothing.
    if (!withoutFactor.isEmpty())
        m_table.notes.prepend(QStringLiteral("Ohne gültige Zustandszahl und Brennwert nicht berechnet: ") +
                              withoutFactor.join(QStringLiteral(", ")));
    Label_Titel->setText(title());
    setWindowTitle(title());
    fillTable();
}

// The columns are Jahr, the month captions, Summe, Einheit and Vorjahr. The fixed indexes 13 to 15
// below hold only when monthCaptions has twelve entries, which puts the months in columns 1 to 12.
void TDLG_Jahresuebersicht::fillTable()
{
    QStringList captions;
    captions << QStringLiteral("Jahr") << m_table.monthCaptions << QStringLiteral("Summe") << QStringLiteral("Einheit")
             << QStringLiteral("Vorjahr");
    // clear() removes items and header labels alike, so no cell from a longer earlier table
    // survives.
    Table_Jahre->clear();
    Table_Jahre->setColumnCount(int(captions.size()));
    Table_Jahre->setHorizontalHeaderLabels(captions);
    Table_Jahre->setRowCount(int(m_table.rows.size()));
    const auto item = [](const QString &text, Qt::Alignment alignment) {
        auto *it = new QTableWidgetItem(text);
        it->setTextAlignment(alignment | Qt::AlignVCenter);
        return it;
    };
    for (int r = 0; r < m_table.rows.size(); ++r) {
        const zx::YearTableRow &row = m_table.rows.at(r);
        QTableWidgetItem *year = item(row.year, Qt::AlignLeft);
        // The year column shows only the year. Its tooltip carries the period that the row covers.
        year->setToolTip(row.period);
        Table_Jahre->setItem(r, 0, year);
        for (int m = 0; m < row.months.size(); ++m) {
            const zx::YearTableCell &cell = row.months.at(m);
            QTableWidgetItem *it = item(cell.text, Qt::AlignRight);
            QStringList tips;
            // The tips add up. A cell can be interpolated (shown in italics) and also partial for
            // an object, and then carries both lines.
            if (cell.interpolated) {
                QFont f = it->font();
                f.setItalic(true);
                it->setFont(f);
                tips << QStringLiteral("Interpoliert: am Monatsende gab es keine Ablesung, der Wert liegt linear "
                                       "zwischen den Ablesungen davor und danach.");
            }
            if (cell.partial)
                tips << QStringLiteral("Nicht alle Zähler des Objekts haben für diesen Monat Werte.");
            if (cell.text.isEmpty())
                tips << QStringLiteral("Keine Ablesung vor und nach diesem Monat: kein Wert.");
            it->setToolTip(tips.join(QLatin1Char('\n')));
            Table_Jahre->setItem(r, 1 + m, it);
        }
        QTableWidgetItem *total = item(row.total, Qt::AlignRight);
        QFont bold = total->font();
        bold.setBold(true);
        total->setFont(bold);
        Table_Jahre->setItem(r, 13, total);
        Table_Jahre->setItem(r, 14, item(row.unit, Qt::AlignLeft));
        Table_Jahre->setItem(r, 15, item(row.change, Qt::AlignRight));
    }
    Table_Jahre->resizeColumnsToContents();
    QString hint = m_table.notes.join(QLatin1Char('\n'));
    // With no notes and no rows, the label says why the table is empty. The text depends on the
    // mode, since an object's meters or a single meter may lack dated readings.
    if (hint.isEmpty() && m_table.rows.isEmpty())
        hint = Radio_Objekt->isChecked() ? QStringLiteral("Die Zähler dieses Objekts haben keine datierten Ablesungen.")
                                         : QStringLiteral("Dieser Zähler hat keine datierten Ablesungen.");
    Label_Hinweis->setText(hint);
    // Print and both exports are disabled for an empty table. Their handlers check again, because
    // they are public and can be called directly.
    const bool any = !m_table.rows.isEmpty();
    Button_Druck->setEnabled(any);
    Button_Csv->setEnabled(any);
    Button_Excel->setEnabled(any);
}

// In object mode the combo's text is enough. In meter mode the number and the object are read from
// the database, and a database error leaves the list empty.
QStringList TDLG_Jahresuebersicht::infoLines() const
{
    QStringList info;
    if (Radio_Objekt->isChecked()) {
        info << QStringLiteral("Objekt: ") + Combo_Objekt->currentText();
    } else {
        try {
            zx::MeterInfoRecord meter;
            if (zx::loadMeterInfo(m_db, m_meterId, &meter) == zx::LoadResult::Loaded) {
                info << QStringLiteral("Zählernummer: ") + meter.meter.Nummer;
                if (!meter.Objekt.isEmpty())
                    info << QStringLiteral("Objekt: ") + meter.Objekt;
            }
        } catch (const zx::DbError &) {
            // The table prints without the meter's number.
        }
    }
    return info;
}

// CSV and Excel share this report. The preview builds its own report with yearTablePrintReport
// from the same table, title and info lines.
zx::ReadingReport TDLG_Jahresuebersicht::report() const
{
    return zx::yearTableReport(m_table, title(), infoLines());
}

void TDLG_Jahresuebersicht::Button_DruckClick()
{
    if (m_table.rows.isEmpty())
        return;
    // The preview's table takes the report through a shared pointer. The preview runs modally and
    // is gone when exec returns.
    auto report = std::make_shared<zx::ReadingReport>(zx::yearTablePrintReport(m_table, title(), infoLines()));
    TDLG_Preview preview(this, zx::ReportTable{report, {}, QStringLiteral("Jahresübersicht")});
    preview.exec();
}

void TDLG_Jahresuebersicht::Button_CsvClick()
{
    if (m_table.rows.isEmpty())
        return;
    const zx::ReadingReport r = report();
    zx::runCsvExport(r.infoLines, r);
}

void TDLG_Jahresuebersicht::Button_ExcelClick()
{
    if (m_table.rows.isEmpty())
        return;
    const zx::ReadingReport r = report();
    // ExportExcel takes the info lines through a non-const pointer, so they are copied out of the
    // const report first.
    QStringList info = r.infoLines;
    zx::ExportExcel(&info, &r, QString());
}
