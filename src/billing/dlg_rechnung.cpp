/*
 * Enters a new supplier bill for one meter, or edits a stored one. The constructor builds the form
 * and then fills it from the given row, turning stored numbers and dates into the text the fields
 * show. The save button calls check, which reads every field, collects all faults into one
 * warning, and then asks the meter's own billing data whether the period can be judged. Only after
 * that does check fill a BillRow, which Button_SaveClick hands to saveBill. On success the row is
 * kept in m_bill, where bill() exposes it, and the dialog accepts.
 */
#include "billing/dlg_rechnung.h"

#include "app_core/help_window.h"
#include "billing/bill_check_sheet.h"
#include "billing/billing_texts.h"
#include "calc/bill_check.h"
#include "dialogs/dialog_kit.h"
#include "platform/date_text.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "store/database.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Text that parses as a Decimal is shown in edit format. Anything else is shown unchanged, so an
// unreadable stored value stays visible instead of being blanked.
QString shownNumber(const QString &stored)
{
    const auto v = zx::Decimal::fromText(stored);
    return v ? zx::priceTextForEdit(*v) : stored;
}

// Unlike numbers, a stored date that does not parse gives an empty field, so the required-date
// check in check reports it on save.
QString shownDate(const QString &stored)
{
    const QDate d = zx::parseStoredDate(stored);
    return d.isValid() ? zx::dateToDisplay(d) : QString();
}

} // namespace

TDLG_Rechnung::TDLG_Rechnung(zx::Database &db, const QString &meterId, const zx::BillRow &bill, QWidget *parent)
    : QDialog(parent), m_db(db), m_meterId(meterId), m_bill(bill)
{
    setObjectName(QStringLiteral("DLG_Rechnung"));
    // The key of the passed row picks the title, since the same dialog both enters and edits
    // bills.
    setWindowTitle(bill.Rechnung_ID.isEmpty() ? QStringLiteral("Rechnung erfassen")
                                              : QStringLiteral("Rechnung bearbeiten"));
    // buildForm has to run first because showBill writes into the edits it creates; before that
    // the member pointers are null.
    buildForm();
    showBill(bill);
}

void TDLG_Rechnung::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Rechnung"), QStringLiteral("Label_Rechnung"));
    head.title->setText(QStringLiteral("Rechnung des Lieferanten, wie gedruckt"));
    const zx::FormGrid form = zx::formGrid(this);
    QGridLayout *grid = form.grid;
    // Every edit is parented to the field area and named with its member name. The default width
    // is 110 unless a call gives another.
    const auto edit = [&](const char *name, int width = 110) {
        auto *e = new QLineEdit(form.fields);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(width);
        return e;
    };
    Edit_Nummer = edit("Edit_Nummer", 160);
    Edit_Nummer->setMaxLength(30);
    Edit_Datum = edit("Edit_Datum");
    Edit_Von = edit("Edit_Von");
    Edit_Bis = edit("Edit_Bis");
    Edit_Anfangsstand = edit("Edit_Anfangsstand");
    CheckBox_AnfangGeschaetzt = new QCheckBox(QStringLiteral("geschätzt"), form.fields);
    CheckBox_AnfangGeschaetzt->setObjectName(QStringLiteral("CheckBox_AnfangGeschaetzt"));
    Edit_Endstand = edit("Edit_Endstand");
    CheckBox_EndGeschaetzt = new QCheckBox(QStringLiteral("geschätzt"), form.fields);
    CheckBox_EndGeschaetzt->setObjectName(QStringLiteral("CheckBox_EndGeschaetzt"));
    Edit_Verbrauch = edit("Edit_Verbrauch");
    Edit_Arbeitspreis = edit("Edit_Arbeitspreis");
    Edit_Arbeitspreis2Ab = edit("Edit_Arbeitspreis2Ab");
    Edit_Arbeitspreis2 = edit("Edit_Arbeitspreis2");
    Edit_Grundpreis = edit("Edit_Grundpreis");
    Edit_Gesamt = edit("Edit_Gesamt");
    Edit_Abschlaege = edit("Edit_Abschlaege");
    Edit_Betrag = edit("Edit_Betrag");

    int row = 0;
    // The lambda captures row by reference, so each ++row below starts a new grid line. A call
    // puts the label at column, the field at column+1 and an optional extra at column+2. For
    // example, the Endstand call at column 3 gives label 3, edit 4 and checkbox 5.
    const auto put = [&](const QString &label, QWidget *field, int column, QWidget *extra = nullptr) {
        grid->addWidget(zx::fieldLabel(label, QString(), field, form.fields), row, column);
        grid->addWidget(field, row, column + 1);
        if (extra)
            grid->addWidget(extra, row, column + 2);
    };
    put(QStringLiteral("Rechnungsnummer:"), Edit_Nummer, 0);
    put(QStringLiteral("Rechnungsdatum:"), Edit_Datum, 3);
    ++row;
    put(QStringLiteral("Zeitraum vom:"), Edit_Von, 0);
    put(QStringLiteral("bis:"), Edit_Bis, 3);
    ++row;
    put(QStringLiteral("Anfangsstand:"), Edit_Anfangsstand, 0, CheckBox_AnfangGeschaetzt);
    put(QStringLiteral("Endstand:"), Edit_Endstand, 3, CheckBox_EndGeschaetzt);
    ++row;
    put(QStringLiteral("Verbrauch:"), Edit_Verbrauch, 0);
    put(QStringLiteral("Grundpreis je Jahr:"), Edit_Grundpreis, 3);
    ++row;
    put(QStringLiteral("Arbeitspreis:"), Edit_Arbeitspreis, 0);
    ++row;
    put(QStringLiteral("zweiter Preis ab:"), Edit_Arbeitspreis2Ab, 0);
    put(QStringLiteral("zweiter Arbeitspreis:"), Edit_Arbeitspreis2, 3);
    ++row;
    put(QStringLiteral("Gesamtbetrag:"), Edit_Gesamt, 0);
    put(QStringLiteral("Abschläge:"), Edit_Abschlaege, 3);
    ++row;
    put(QStringLiteral("Forderung:"), Edit_Betrag, 0,
        new QLabel(QStringLiteral("ein Guthaben mit Minuszeichen"), form.fields));
    outer->addWidget(form.fields);

    const zx::SaveButtons buttons = zx::addSaveButtonRow(this, outer, 8);
    Button_Help = buttons.help;
    Button_Save = buttons.save;
    Button_Cancel = buttons.cancel;
    // Saving always goes through check first; Cancel rejects without storing anything.
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Rechnung::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpBillCheck); });
}

void TDLG_Rechnung::showBill(const zx::BillRow &b)
{
    Edit_Nummer->setText(b.Nummer);
    Edit_Datum->setText(shownDate(b.Datum));
    Edit_Von->setText(shownDate(b.Von));
    Edit_Bis->setText(shownDate(b.Bis));
    Edit_Anfangsstand->setText(shownNumber(b.Anfangsstand));
    CheckBox_AnfangGeschaetzt->setChecked(b.AnfangGeschaetzt);
    Edit_Endstand->setText(shownNumber(b.Endstand));
    CheckBox_EndGeschaetzt->setChecked(b.EndGeschaetzt);
    Edit_Verbrauch->setText(shownNumber(b.Verbrauch));
    // Only the first two entries of the stored price list have fields. The first fills the main
    // price and the second fills the second-price date and price. If the list cannot be read, both
    // price fields stay empty and check will then demand the Arbeitspreis.
    if (const auto prices = zx::priceListFromStored(b.Arbeitspreise)) {
        Edit_Arbeitspreis->setText(zx::priceTextForEdit(prices->at(0).arbeitspreis));
        if (prices->size() > 1) {
            Edit_Arbeitspreis2Ab->setText(zx::dateToDisplay(prices->at(1).from));
            Edit_Arbeitspreis2->setText(zx::priceTextForEdit(prices->at(1).arbeitspreis));
        }
    }
    Edit_Grundpreis->setText(shownNumber(b.Grundpreis));
    Edit_Gesamt->setText(shownNumber(b.Gesamt));
    Edit_Abschlaege->setText(shownNumber(b.Abschlaege));
    Edit_Betrag->setText(shownNumber(b.Betrag));
}

// Writes into row only when it returns true. Field faults stop it before the database is read, and
// after that a failed meter load or an unjudgeable period stops it too.
bool TDLG_Rechnung::check(zx::BillRow *row)
{
    QStringList faults;
    QWidget *first = nullptr;
    // Keeps every message in check order and remembers the widget of the first one, which gets the
    // focus after the warning.
    const auto fault = [&](QWidget *field, const QString &line) {
        faults << line;
        if (!first)
            first = field;
    };
    // An empty optional date gives an invalid QDate and no fault. Any other text must parse to a
    // display date with a year from 1900 to 2200. The parsed date is returned even when it fails,
    // so callers test isValid.
    const auto date = [&](QLineEdit *e, const QString &name, bool required) -> QDate {
        const QString text = e->text().trimmed();
        if (text.isEmpty() && !required)
            return QDate();
        const QDate d = zx::parseDisplayDate(text);
        if (!d.isValid() || d.year() < 1900 || d.year() > 2200)
            fault(e, QStringLiteral("%1: ein Datum TT.MM.JJJJ").arg(name));
        return d;
    };
    // Text containing a point is rejected before parsing and gets the message asking for a decimal
    // comma, so "12.5" is reported. Negative values pass only with signedOk, which only the
    // Forderung uses. An empty optional field gives a default Decimal.
    const auto number = [&](QLineEdit *e, const QString &name, bool required, bool signedOk) -> zx::Decimal {
        const QString text = e->text().trimmed();
        if (text.isEmpty() && !required)
            return zx::Decimal();
        const auto v = text.contains(QLatin1Char('.')) ? std::nullopt : zx::Decimal::fromText(text);
        if (!v || (!signedOk && v->isNegative())) {
            fault(e, QStringLiteral("%1: eine Zahl%2 mit Dezimalkomma")
                         .arg(name, signedOk ? QString() : QStringLiteral(" ab 0")));
            return zx::Decimal();
        }
        return *v;
    };
    if (Edit_Nummer->text().trimmed().isEmpty())
        fault(Edit_Nummer, QStringLiteral("Rechnungsnummer: bitte angeben"));
    const QDate datum = date(Edit_Datum, QStringLiteral("Rechnungsdatum"), true);
    const QDate von = date(Edit_Von, QStringLiteral("Zeitraum vom"), true);
    const QDate bis = date(Edit_Bis, QStringLiteral("Zeitraum bis"), true);
    const zx::Decimal anfang = number(Edit_Anfangsstand, QStringLiteral("Anfangsstand"), true, false);
    const zx::Decimal ende = number(Edit_Endstand, QStringLiteral("Endstand"), true, false);
    const zx::Decimal verbrauch = number(Edit_Verbrauch, QStringLiteral("Verbrauch"), true, false);
    const zx::Decimal preis = number(Edit_Arbeitspreis, QStringLiteral("Arbeitspreis"), true, false);
    const QDate ab2 = date(Edit_Arbeitspreis2Ab, QStringLiteral("zweiter Preis ab"), false);
    // The second price is required only when a valid second-price date was given. A price typed
    // without a date is still checked for format, but it is never stored, because the price list
    // below takes it only with the date.
    const zx::Decimal preis2 = number(Edit_Arbeitspreis2, QStringLiteral("zweiter Arbeitspreis"), ab2.isValid(), false);
    const zx::Decimal grund = number(Edit_Grundpreis, QStringLiteral("Grundpreis"), false, false);
    const zx::Decimal gesamt = number(Edit_Gesamt, QStringLiteral("Gesamtbetrag"), true, false);
    const zx::Decimal abschlaege = number(Edit_Abschlaege, QStringLiteral("Abschläge"), false, false);
    const zx::Decimal betrag = number(Edit_Betrag, QStringLiteral("Forderung"), true, true);
    // The second price must start after the first day and no later than the last. With a period of
    // 01.01.2023 to 31.12.2023, a start on 01.01.2023 is refused and 31.12.2023 is accepted. The
    // test is skipped when any of the dates is invalid, because those are already reported.
    if (ab2.isValid() && von.isValid() && bis.isValid() && (ab2 <= von || ab2 > bis))
        fault(Edit_Arbeitspreis2Ab, QStringLiteral("zweiter Preis ab: ein Tag nach dem Beginn, im Zeitraum"));
    if (!faults.isEmpty()) {
        zx::showWarning(QStringLiteral("Folgende Angaben fehlen oder sind ungültig:\r\n\r\n- ") +
                        faults.join(QStringLiteral("\r\n- ")));
        // first is never null here, because every fault call passes a field.
        first->setFocus();
        return false;
    }
    // The own readings must be able to judge the period.
    zx::BillMeter meter;
    // The meter's billing data is read only once the fields are valid. If the meter is gone,
    // nothing is stored.
    if (!zx::loadBillMeter(m_db, m_meterId, &meter)) {
        zx::showError(QStringLiteral("Der Zähler ist nicht mehr gespeichert."));
        return false;
    }
    // A non-empty problem text from billPeriodStatus means the own readings cannot judge the
    // period, so the bill is refused and the focus goes to the period start.
    const QString problem = zx::billPeriodProblem(zx::billPeriodStatus(meter, von, bis));
    if (!problem.isEmpty()) {
        zx::showWarning(problem + QStringLiteral(" Die Rechnung wurde nicht gespeichert."));
        Edit_Von->setFocus();
        return false;
    }
    // The main price runs from the period start; a second price, if given, takes over from its own
    // date.
    QList<zx::PricePeriod> prices{{QString(), von, preis, zx::Decimal(), QString()}};
    if (ab2.isValid())
        prices.append({QString(), ab2, preis2, zx::Decimal(), QString()});
    // Keeps the key of the edited bill so that saveBill updates that bill; a new bill keeps its
    // empty key.
    row->Rechnung_ID = m_bill.Rechnung_ID;
    row->Zaehler_ID = m_meterId;
    row->Nummer = Edit_Nummer->text().trimmed();
    row->Datum = zx::dateToStored(datum);
    row->Von = zx::dateToStored(von);
    row->Bis = zx::dateToStored(bis);
    // Optional amounts left empty arrive here as a default Decimal and are stored in compact form
    // like every other amount.
    row->Anfangsstand = zx::compactStored(anfang);
    row->AnfangGeschaetzt = CheckBox_AnfangGeschaetzt->isChecked();
    row->Endstand = zx::compactStored(ende);
    row->EndGeschaetzt = CheckBox_EndGeschaetzt->isChecked();
    row->Verbrauch = zx::compactStored(verbrauch);
    row->Arbeitspreise = zx::storedPriceList(prices);
    row->Grundpreis = zx::compactStored(grund);
    row->Gesamt = zx::compactStored(gesamt);
    row->Abschlaege = zx::compactStored(abschlaege);
    row->Betrag = zx::compactStored(betrag);
    return true;
}

void TDLG_Rechnung::Button_SaveClick()
{
    zx::BillRow row;
    if (!check(&row))
        return;
    try {
        const zx::SaveResult result = zx::saveBill(m_db, row);
        if (result == zx::SaveResult::Saved) {
            // m_bill changes only after a successful save, so bill() returns the stored row. The
            // checking dialog uses that row's key to select the bill again.
            m_bill = row;
            accept();
            return;
        }
        // On any result other than Saved the dialog stays open with the entries intact. NotFound
        // gets its own message, and every other result is reported as the missing table.
        zx::showError(result == zx::SaveResult::NotFound
                          ? QStringLiteral("Der Zähler oder die Rechnung ist nicht mehr gespeichert.")
                          : QStringLiteral("Die Rechnung konnte nicht gespeichert werden: die Tabelle der "
                                           "Rechnungen fehlt in der Datenbank."));
    } catch (const zx::DbError &e) {
        // A database exception is reported with its message passed through explainFailure; the
        // dialog stays open.
        zx::showError(QStringLiteral("Die Rechnung konnte nicht gespeichert werden.\r\n\r\n") +
                      zx::explainFailure(e.message()));
    }
}
