/*
 * Finds a meter's stand on a chosen key date from its reading series, as read on that day,
 * interpolated between two readings or projected from the average consumption, and can store that
 * stand as a new reading. The constructor builds the form and loads the meter's unit, decimals and
 * series once. It then sets the date to today and computes. Every later date change reruns
 * compute, which keeps its result in m_value. Button_UebernehmenClick saves m_value after the
 * plausibility questions, keeps the new id in m_storedId and accepts the dialog. The series is not
 * reloaded while the dialog is open.
 */
#include "yearview/dlg_stichtag.h"

#include "app_core/help_window.h"
#include "calc/meter_series_load.h"
#include "controls/tavo_date_picker_edit.h"
#include "dialogs/dialog_kit.h"
#include "editors/editor_common.h"
#include "editors/reading_plausibility.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/db_error_text.h"
#include "store/meters.h"
#include "store/readings.h"
#include "yearview/yearview_help.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// load must come before the first compute, because compute reads m_series, m_unit and m_decimals.
// compute is called explicitly after setDate, so the labels are filled whether or not setting the
// date emits dateChanged.
TDLG_Stichtag::TDLG_Stichtag(zx::Database &db, const QString &meterId, QWidget *parent)
    : QDialog(parent), m_db(db), m_meterId(meterId)
{
    setObjectName(QStringLiteral("DLG_Stichtag"));
    setWindowTitle(QStringLiteral("Stand zum Stichtag"));
    buildForm();
    load();
    Edit_Datum->setDate(zx::today());
    compute();
}

TDLG_Stichtag::~TDLG_Stichtag() = default;

void TDLG_Stichtag::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Stichtag"), QStringLiteral("Label_Titel"));
    head.title->setText(QStringLiteral("Zählerstand zu einem Stichtag"));
    // The program's picture of the command, from its resources (none when they are not linked).
    head.image->setPixmap(QIcon(QStringLiteral(":/icons/x-office-calendar.svg")).pixmap(zx::kDialogHeadPictureSize));

    const zx::FormGrid form = zx::formGrid(this);
    Edit_Datum = new TTavoDatePickerEdit(form.fields);
    Edit_Datum->setObjectName(QStringLiteral("Edit_Datum"));
    form.grid->addWidget(
        zx::fieldLabel(QStringLiteral("S&tichtag:"), QStringLiteral("Label_Datum"), Edit_Datum, form.fields), 0, 0);
    form.grid->addWidget(Edit_Datum, 0, 1);
    Label_Stand = new QLabel(form.fields);
    Label_Stand->setObjectName(QStringLiteral("Label_Stand"));
    QFont big = Label_Stand->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label_Stand->setFont(big);
    Label_Stand->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form.grid->addWidget(new QLabel(QStringLiteral("Zählerstand:"), form.fields), 1, 0);
    form.grid->addWidget(Label_Stand, 1, 1, 1, 2);
    Label_Herkunft = new QLabel(form.fields);
    Label_Herkunft->setObjectName(QStringLiteral("Label_Herkunft"));
    Label_Herkunft->setWordWrap(true);
    Label_Herkunft->setMinimumWidth(380);
    form.grid->addWidget(Label_Herkunft, 2, 0, 1, 3);
    form.grid->setColumnStretch(2, 1);
    outer->addWidget(form.fields);

    QHBoxLayout *row = zx::addButtonRow(this, outer);
    Button_Help = zx::dialogButton(QStringLiteral("&Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Uebernehmen =
        zx::dialogButton(QStringLiteral("Als &Ablesung übernehmen"), QStringLiteral("Button_Uebernehmen"), this);
    Button_Close = zx::dialogButton(QStringLiteral("&Schließen"), QStringLiteral("Button_Close"), this);
    row->addWidget(Button_Help);
    row->addStretch(1);
    row->addWidget(Button_Uebernehmen);
    row->addWidget(Button_Close);
    zx::clearDefaultButtons({Button_Help, Button_Uebernehmen, Button_Close});
    zx::setFixedBorder(this);

    connect(Edit_Datum, &TTavoDatePickerEdit::dateChanged, this, [this] { compute(); });
    connect(Button_Uebernehmen, &QPushButton::clicked, this, &TDLG_Stichtag::Button_UebernehmenClick);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpKeyDate); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

// The series is reset first. A blank id, an unknown meter or a database error then leaves it
// empty, and compute reports that there is no dated reading.
void TDLG_Stichtag::load()
{
    m_series = {};
    try {
        zx::MeterRecord meter;
        if (m_meterId.trimmed().isEmpty() || zx::loadMeter(m_db, m_meterId, &meter) != zx::LoadResult::Loaded)
            return;
        // The counter shows m³ on a gas meter; the stand is shown as the readings table shows it.
        const bool gas = meter.ZaehlerTyp == zx::MeterTypeGas;
        m_unit = gas ? QStringLiteral("m³") : meter.Einheit.trimmed();
        m_decimals = gas ? 3 : 1;
        // Readings, counter exchanges, digits and declared rollovers, as every view reads them.
        m_series = zx::loadMeterSeries(m_db, m_meterId);
    } catch (const zx::DbError &e) {
        zx::showError(zx::dbErrorText(e));
    }
}

// Empty when there is no value, so a caller never gets a formatted zero for a date that could not
// be computed.
QString TDLG_Stichtag::standText() const
{
    return m_value.source == zx::ValueSource::None ? QString() : m_value.stand.toDisplay(m_decimals);
}

// The first point with a valid date counts as the first reading, and undated points are skipped.
// Example: if that point is on 1 March, a key date of 15 January gives true. A series without any
// valid date gives true.
bool TDLG_Stichtag::beforeFirst(const QDate &date) const
{
    for (const zx::SeriesPoint &p : m_series.points)
        if (p.date.isValid())
            return date < p.date;
    return true;
}

void TDLG_Stichtag::compute()
{
    const QDate date = Edit_Datum->date();
    m_value = zx::keyDateValue(m_series, date);
    const auto stand = [this](const zx::Decimal &d) { return d.toDisplay(m_decimals); };
    // The unit comes with its leading space, so an empty unit leaves no trailing blank after the
    // number.
    const QString unit = m_unit.isEmpty() ? QString() : QLatin1Char(' ') + m_unit;
    QString source;
    // For no value, the reasons are checked in this order: no valid date, no dated readings, a
    // date before the first reading, and otherwise too few readings. Example: a single reading on
    // 1 March and a key date of 1 April reaches the last message.
    switch (m_value.source) {
    case zx::ValueSource::None:
        if (!date.isValid())
            source = QStringLiteral("Bitte einen Stichtag eingeben.");
        else if (m_series.points.isEmpty())
            source = QStringLiteral("Für diesen Zähler gibt es noch keine datierte Ablesung: ein Stand zum Stichtag "
                                    "lässt sich nicht ermitteln.");
        else if (beforeFirst(date))
            source = QStringLiteral("Kein Wert: der Stichtag liegt vor der ersten Ablesung. Vor der ersten Ablesung "
                                    "wird kein Zählerstand geschätzt.");
        else
            source = QStringLiteral("Kein Wert: für eine Hochrechnung sind mindestens zwei datierte Ablesungen "
                                    "nötig.");
        break;
    case zx::ValueSource::Abgelesen:
        source = QStringLiteral("abgelesen am ") + zx::dateToDisplay(m_value.fromDate);
        break;
    case zx::ValueSource::Interpoliert:
        source = QStringLiteral("interpoliert zwischen ") + zx::dateToDisplay(m_value.fromDate) + QStringLiteral(" (") +
                 stand(m_value.fromStand) + QStringLiteral(") und ") + zx::dateToDisplay(m_value.toDate) +
                 QStringLiteral(" (") + stand(m_value.toStand) + QStringLiteral(")");
        break;
    // fromDate to toDate is the period whose average daily consumption is used, and toDate is also
    // the last reading from which the projection starts.
    case zx::ValueSource::Hochgerechnet:
        source = QStringLiteral("hochgerechnet aus dem Durchschnittsverbrauch ") + zx::dateToDisplay(m_value.fromDate) +
                 QStringLiteral("–") + zx::dateToDisplay(m_value.toDate) + QStringLiteral(" (") +
                 m_value.dailyConsumption.toDisplay(3) + unit +
                 QStringLiteral(" pro Tag) ab der letzten Ablesung am ") + zx::dateToDisplay(m_value.toDate) +
                 QStringLiteral(" (") + stand(m_value.toStand) + QStringLiteral(")");
        break;
    }
    // The dash stands in for the number whenever compute found no value.
    Label_Stand->setText(m_value.source == zx::ValueSource::None ? QStringLiteral("–") : standText() + unit);
    Label_Herkunft->setText(source);
    // A reading of that day is stored already.
    Button_Uebernehmen->setEnabled(m_value.source == zx::ValueSource::Interpoliert ||
                                   m_value.source == zx::ValueSource::Hochgerechnet);
}

void TDLG_Stichtag::Button_UebernehmenClick()
{
    // This repeats the button's enabled rule, because the method is public and can be called when
    // the button is disabled.
    if (m_value.source != zx::ValueSource::Interpoliert && m_value.source != zx::ValueSource::Hochgerechnet)
        return;
    const QDate date = m_value.date;
    const QString stand = m_value.stand.toStored(m_decimals);
    // The reading editor's questions: a date far ahead, a lower stand, a reading of that day,
    // a consumption far above the average.
    zx::PlausibilityFindings findings;
    try {
        findings = zx::checkReading(m_db, m_meterId, QString(), date, stand);
    } catch (const zx::DbError &) {
        // The check only warns; the save itself reports a database that does not answer.
    }
    // If the check threw, findings stays default-constructed, and the save still goes ahead once
    // the user's confirmation step has passed.
    if (!zx::confirmPlausibility(findings))
        return;
    zx::ReadingRecord reading;
    reading.Zaehler_ID = m_meterId;
    reading.Datum = zx::dateToStored(date);
    reading.Stand = stand;
    reading.Bemerkung = remark();
    // The dialog closes only when the reading was actually stored. On any other outcome it stays
    // open with the same value.
    if (zx::saveRecord([&] { return zx::saveReading(m_db, reading); }, QStringLiteral("Daten_ID")) !=
        zx::SaveOutcome::Stored)
        return;
    // The lambda captures reading by reference, so this takes Daten_ID as it stands after
    // saveReading returns.
    m_storedId = reading.Daten_ID;
    accept();
}
