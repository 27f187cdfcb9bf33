/*
 * Edits a meter's billing start, the due day of its advances, its price table and its advance
 * table. The constructor builds the form and then load reads the meter, its extras and the stored
 * rows; only rows the billing code accepts are shown, and m_loaded is set at the end. Each grid
 * row keeps its database key in the first cell, and keys of removed rows are collected for
 * deletion. On save, check turns every field and row into one TariffSave, converting monthly
 * standing charges to yearly ones and adding today's costs, and saveMeterTariffs stores it.
 * runTariffEditor shows the dialog only when loading succeeded.
 */
#include "billing/dlg_tarife.h"

#include "app_core/help_window.h"
#include "billing/billing_texts.h"
#include "calc/billing.h"
#include "dialogs/dialog_kit.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/meter_extras.h"
#include "store/meters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// check refuses a supplier name longer than this.
constexpr int kLieferantMax = 50;
// These two texts fill each row's combo box; check compares the chosen text with kPerMonth.
const QString kPerYear = QStringLiteral("Jahr");
const QString kPerMonth = QStringLiteral("Monat");

// Cells can be edited in place by any trigger. Tab navigation is off, so Tab moves focus to the
// next widget instead of to the next cell.
QTableWidget *makeGrid(const QStringList &captions, QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setTabKeyNavigation(false);
    return grid;
}

// The key goes into UserRole. Callers pass a key only for the first column, which is where rowKey
// reads it.
QTableWidgetItem *textItem(const QString &text, const QString &key = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, key);
    return item;
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell with no item, such as one never typed into, gives an empty string; the text is
    // trimmed either way.
    return item ? item->text().trimmed() : QString();
}

QString rowKey(const QTableWidget *grid, int row)
{
    const QTableWidgetItem *item = grid->item(row, 0);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// A stored amount shown with a comma, as every number field shows it.
QString shownAmount(const QString &stored)
{
    const auto v = zx::Decimal::fromText(stored);
    // Text that does not parse is shown as stored.
    return v ? zx::priceTextForEdit(*v) : stored;
}

// A fault points either to a grid cell (grid, row, column) or to a plain field. check focuses the
// first fault's target.
struct Fault
{
    QString line;
    QTableWidget *grid = nullptr;
    int row = -1;
    int column = -1;
    QWidget *field = nullptr;
};

} // namespace

TDLG_Tarife::TDLG_Tarife(zx::Database &db, const QString &meterId, QWidget *parent)
    : QDialog(parent), m_db(db), m_meterId(meterId)
{
    setObjectName(QStringLiteral("DLG_Tarife"));
    setWindowTitle(QStringLiteral("Tarife und Abschläge"));
    buildForm();
    try {
        load();
    } catch (const zx::DbError &e) {
        zx::showError(QStringLiteral("Die Tarife konnten nicht gelesen werden.\r\n\r\n") + e.message());
    }
}

void TDLG_Tarife::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Tarife"), QStringLiteral("Label_Tarife"));
    Image_Tarife = head.image;
    Label_Tarife = head.title;
    Image_Tarife->setPixmap(QIcon(QStringLiteral(":/icons/view-currency-list.svg")).pixmap(zx::kDialogHeadPictureSize));

    const zx::FormGrid form = zx::formGrid(this);
    QWidget *fields = form.fields;
    QGridLayout *grid = form.grid;
    // Column 2 holds the hint labels and takes the spare width.
    grid->setColumnStretch(2, 1);

    Edit_Abrechnungsbeginn = new QLineEdit(fields);
    Edit_Abrechnungsbeginn->setObjectName(QStringLiteral("Edit_Abrechnungsbeginn"));
    // Six characters fit the "TT.MM." form.
    Edit_Abrechnungsbeginn->setMaxLength(6);
    Edit_Abrechnungsbeginn->setPlaceholderText(QStringLiteral("TT.MM."));
    Edit_Abrechnungsbeginn->setFixedWidth(80);
    Edit_AbschlagTag = new QLineEdit(fields);
    Edit_AbschlagTag->setObjectName(QStringLiteral("Edit_AbschlagTag"));
    Edit_AbschlagTag->setMaxLength(2);
    Edit_AbschlagTag->setPlaceholderText(QStringLiteral("1"));
    Edit_AbschlagTag->setFixedWidth(80);

    int row = 0;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Abrechnungsbeginn:"), QStringLiteral("Label_Abrechnungsbeginn"),
                                   Edit_Abrechnungsbeginn, fields),
                    row, 0);
    grid->addWidget(Edit_Abrechnungsbeginn, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tag und Monat, an dem das Abrechnungsjahr beginnt"), fields), row, 2);
    ++row;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Abschlag fällig am:"), QStringLiteral("Label_AbschlagTag"),
                                   Edit_AbschlagTag, fields),
                    row, 0);
    grid->addWidget(Edit_AbschlagTag, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tag des Monats (1 bis 31)"), fields), row, 2);
    ++row;

    grid->addWidget(new QLabel(QStringLiteral("<b>Preise</b>"), fields), row++, 0, 1, 3);
    Grid_Tarife = makeGrid({QStringLiteral("Gültig ab"), QStringLiteral("Arbeitspreis"), QStringLiteral("Grundpreis"),
                            QStringLiteral("je"), QStringLiteral("Lieferant")},
                           fields, QStringLiteral("Grid_Tarife"));
    Grid_Tarife->setMinimumHeight(140);
    Grid_Tarife->setColumnWidth(ColGueltigAb, 95);
    Grid_Tarife->setColumnWidth(ColArbeitspreis, 150);
    Grid_Tarife->setColumnWidth(ColGrundpreis, 95);
    Grid_Tarife->setColumnWidth(ColGrundpreisJe, 80);
    grid->addWidget(Grid_Tarife, row++, 0, 1, 3);
    auto *tariffButtons = new QHBoxLayout;
    Button_TarifAdd = zx::dialogButton(QStringLiteral("Preis hinzufügen"), QStringLiteral("Button_TarifAdd"), fields);
    Button_TarifDelete =
        zx::dialogButton(QStringLiteral("Preis entfernen"), QStringLiteral("Button_TarifDelete"), fields);
    tariffButtons->addWidget(Button_TarifAdd);
    tariffButtons->addWidget(Button_TarifDelete);
    tariffButtons->addStretch(1);
    grid->addLayout(tariffButtons, row++, 0, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("<b>Abschläge</b>"), fields), row++, 0, 1, 3);
    Grid_Abschlaege = makeGrid({QStringLiteral("Gültig ab"), QStringLiteral("Betrag je Monat")}, fields,
                               QStringLiteral("Grid_Abschlaege"));
    Grid_Abschlaege->setMinimumHeight(110);
    Grid_Abschlaege->setColumnWidth(ColAbschlagAb, 95);
    grid->addWidget(Grid_Abschlaege, row++, 0, 1, 3);
    auto *advanceButtons = new QHBoxLayout;
    Button_AbschlagAdd =
        zx::dialogButton(QStringLiteral("Abschlag hinzufügen"), QStringLiteral("Button_AbschlagAdd"), fields);
    Button_AbschlagDelete =
        zx::dialogButton(QStringLiteral("Abschlag entfernen"), QStringLiteral("Button_AbschlagDelete"), fields);
    advanceButtons->addWidget(Button_AbschlagAdd);
    advanceButtons->addWidget(Button_AbschlagDelete);
    advanceButtons->addStretch(1);
    grid->addLayout(advanceButtons, row++, 0, 1, 3);
    outer->addWidget(fields);

    const zx::SaveButtons buttons = zx::addSaveButtonRow(this, outer, 8);
    Button_Help = buttons.help;
    Button_Save = buttons.save;
    Button_Cancel = buttons.cancel;
    zx::clearDefaultButtons({Button_TarifAdd, Button_TarifDelete, Button_AbschlagAdd, Button_AbschlagDelete});

    connect(Button_TarifAdd, &QPushButton::clicked, this, [this] {
        // A new price row is dated today and has no key, so saving inserts it; its combo box
        // starts on "Jahr".
        addTariffRow({QString(), zx::dateToStored(zx::today()), QString(), QString(), QString()});
        Grid_Tarife->setCurrentCell(Grid_Tarife->rowCount() - 1, ColGueltigAb);
        Grid_Tarife->setFocus();
    });
    // Removing a row that has a key records the key, so saving deletes that row from the database.
    connect(Button_TarifDelete, &QPushButton::clicked, this,
            [this] { deleteCurrentRow(Grid_Tarife, &m_deletedTariffIds); });
    connect(Button_AbschlagAdd, &QPushButton::clicked, this, [this] {
        addAdvanceRow({QString(), zx::dateToStored(zx::today()), QString()});
        Grid_Abschlaege->setCurrentCell(Grid_Abschlaege->rowCount() - 1, ColAbschlagAb);
        Grid_Abschlaege->setFocus();
    });
    connect(Button_AbschlagDelete, &QPushButton::clicked, this,
            [this] { deleteCurrentRow(Grid_Abschlaege, &m_deletedAdvanceIds); });
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Tarife::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpTariffs); });

    // After the due-day field, Tab leads into the price grid.
    setTabOrder(Edit_Abrechnungsbeginn, Edit_AbschlagTag);
    setTabOrder(Edit_AbschlagTag, Grid_Tarife);
    setMinimumWidth(620);
}

void TDLG_Tarife::load()
{
    zx::MeterRecord meter;
    // When the meter is missing, m_loaded stays false, so Save does nothing and runTariffEditor
    // does not show the dialog.
    if (zx::loadMeter(m_db, m_meterId, &meter) != zx::LoadResult::Loaded) {
        zx::showError(QStringLiteral("Der Zähler ist nicht mehr gespeichert."));
        return;
    }
    m_meterName = meter.Bezeichnung;
    // Gas meters are priced per kWh whatever their unit; other meters use their trimmed unit. For
    // a gas meter the header reads "Arbeitspreis je kWh".
    m_unit = meter.ZaehlerTyp == zx::MeterTypeGas ? QStringLiteral("kWh") : meter.Einheit.trimmed();
    Label_Tarife->setText(QStringLiteral("Tarife und Abschläge: ") + m_meterName);
    Grid_Tarife->horizontalHeaderItem(ColArbeitspreis)
        ->setText(m_unit.isEmpty() ? QStringLiteral("Arbeitspreis") : QStringLiteral("Arbeitspreis je ") + m_unit);

    zx::MeterExtrasRecord extras;
    // The result of this load is not checked; the fields show whatever the record holds
    // afterwards.
    zx::loadMeterExtras(m_db, m_meterId, &extras);
    // Day and month are padded to two digits, so day 5 and month 3 show as "05.03.", a form that
    // check accepts back.
    Edit_Abrechnungsbeginn->setText(QStringLiteral("%1.%2.")
                                        .arg(extras.AbrechnungTag, 2, 10, QLatin1Char('0'))
                                        .arg(extras.AbrechnungMonat, 2, 10, QLatin1Char('0')));
    // An unset due day leaves the field empty, and check then stores no due day.
    Edit_AbschlagTag->setText(extras.AbschlagTag ? QString::number(*extras.AbschlagTag) : QString());

    QList<zx::TariffRow> tariffRows;
    QList<zx::AdvanceRow> advanceRows;
    zx::loadTariffRows(m_db, m_meterId, &tariffRows);
    zx::loadAdvanceRows(m_db, m_meterId, &advanceRows);
    // Only usable rows are shown; the checked lists say which ones those are.
    const zx::MeterTariffs usable = zx::tariffsFromRows(tariffRows, advanceRows);
    for (const zx::PricePeriod &p : usable.prices)
        addTariffRow({p.id, zx::dateToStored(p.from), zx::compactStored(p.arbeitspreis),
                      zx::compactStored(p.grundpreis), p.lieferant});
    for (const zx::AdvancePeriod &a : usable.advances)
        addAdvanceRow({a.id, zx::dateToStored(a.from), zx::compactStored(a.betrag)});
    // m_loaded is set even when damaged rows were left out, so saving stays possible after the
    // warning.
    m_loaded = true;
    if (usable.damaged > 0)
        zx::showWarning(zx::billingDamagedRowsText(m_meterName, usable.damaged));
}

void TDLG_Tarife::addTariffRow(const zx::TariffRow &row)
{
    const int r = Grid_Tarife->rowCount();
    Grid_Tarife->insertRow(r);
    Grid_Tarife->setItem(r, ColGueltigAb,
                         textItem(zx::dateToDisplay(zx::parseStoredDate(row.GueltigAb)), row.Tarif_ID));
    Grid_Tarife->setItem(r, ColArbeitspreis, textItem(shownAmount(row.Arbeitspreis)));
    Grid_Tarife->setItem(r, ColGrundpreis, textItem(shownAmount(row.Grundpreis)));
    // The period is never preset from stored data; check multiplies the charge by 12 only when
    // "Monat" is chosen.
    auto *per = new QComboBox(Grid_Tarife);
    per->setObjectName(QStringLiteral("ComboBox_GrundpreisJe"));
    per->addItems({kPerYear, kPerMonth});
    Grid_Tarife->setCellWidget(r, ColGrundpreisJe, per);
    Grid_Tarife->setItem(r, ColLieferant, textItem(row.Lieferant));
}

void TDLG_Tarife::addAdvanceRow(const zx::AdvanceRow &row)
{
    const int r = Grid_Abschlaege->rowCount();
    Grid_Abschlaege->insertRow(r);
    Grid_Abschlaege->setItem(r, ColAbschlagAb,
                             textItem(zx::dateToDisplay(zx::parseStoredDate(row.GueltigAb)), row.Abschlag_ID));
    Grid_Abschlaege->setItem(r, ColBetrag, textItem(shownAmount(row.Betrag)));
}

void TDLG_Tarife::deleteCurrentRow(QTableWidget *grid, QStringList *deletedIds)
{
    const int r = grid->currentRow();
    // Does nothing when no row is current. A row without a key was never stored, so it is dropped
    // without being recorded.
    if (r < 0)
        return;
    const QString key = rowKey(grid, r);
    if (!key.isEmpty())
        deletedIds->append(key);
    grid->removeRow(r);
}

bool TDLG_Tarife::check(zx::TariffSave *save)
{
    QList<Fault> faults;
    // Fills save step by step and returns false on any fault; the caller then discards save, so
    // values written before a fault do no harm.
    save->meterId = m_meterId;

    // "15.06." or "15.06": a day and month that exist in a leap year.
    const QStringList dayMonth = Edit_Abrechnungsbeginn->text().trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    bool dayOk = false, monthOk = false;
    const int startDay = dayMonth.value(0).toInt(&dayOk);
    const int startMonth = dayMonth.value(1).toInt(&monthOk);
    // The year 2000 is a leap year, so "29.02." is accepted and "30.02." or "31.04." is refused.
    if (dayMonth.size() != 2 || !dayOk || !monthOk || !QDate(2000, startMonth, startDay).isValid())
        faults.append({QStringLiteral("Abrechnungsbeginn: Tag und Monat als TT.MM. angeben, z. B. 01.01."), nullptr, -1,
                       -1, Edit_Abrechnungsbeginn});
    save->abrechnungTag = startDay;
    save->abrechnungMonat = startMonth;
    const QString dueText = Edit_AbschlagTag->text().trimmed();
    // Cleared first, so an empty field saves no due day.
    save->abschlagTag.reset();
    if (!dueText.isEmpty()) {
        bool ok = false;
        const int due = dueText.toInt(&ok);
        if (!ok || due < 1 || due > 31)
            faults.append(
                {QStringLiteral("Abschlag fällig am: ein Tag von 1 bis 31"), nullptr, -1, -1, Edit_AbschlagTag});
        else
            save->abschlagTag = due;
    }

    // Every row needs a valid "Gültig ab" date with a year from 1900 to 2200; there is no empty
    // case.
    const auto dateCell = [&](QTableWidget *grid, int r, int c, const QString &what) -> QDate {
        const QDate d = zx::parseDisplayDate(cellText(grid, r, c));
        if (!d.isValid() || d.year() < 1900 || d.year() > 2200) {
            faults.append(
                {QStringLiteral("%1, Zeile %2: „Gültig ab“ muss ein Datum TT.MM.JJJJ sein").arg(what).arg(r + 1), grid,
                 r, c});
            return QDate();
        }
        return d;
    };
    // Returns nullopt on a fault and a default Decimal for an empty optional cell, so the caller
    // can tell a rejected value from an absent one. Negative amounts are always refused.
    const auto amountCell = [&](QTableWidget *grid, int r, int c, const QString &what, const QString &field,
                                bool required) -> std::optional<zx::Decimal> {
        const QString text = cellText(grid, r, c);
        if (text.isEmpty() && !required)
            return zx::Decimal();
        // Numbers are entered with a decimal comma, as in every other field.
        const auto v = text.contains(QLatin1Char('.')) ? std::nullopt : zx::Decimal::fromText(text);
        if (!v || v->isNegative()) {
            faults.append({QStringLiteral("%1, Zeile %2: „%3“ muss eine Zahl ab 0 sein (Dezimalkomma)")
                               .arg(what)
                               .arg(r + 1)
                               .arg(field),
                           grid, r, c});
            return std::nullopt;
        }
        return v;
    };

    QList<zx::PricePeriod> prices;
    // Holds the days of the rows accepted so far. If rows 1 and 3 are both valid and dated
    // 01.01.2024, only row 3 is reported as a duplicate.
    QSet<QDate> priceDays;
    save->tariffs.clear();
    const QString tariffWord = QStringLiteral("Preise");
    for (int r = 0; r < Grid_Tarife->rowCount(); ++r) {
        const QDate from = dateCell(Grid_Tarife, r, ColGueltigAb, tariffWord);
        const auto arbeitspreis =
            amountCell(Grid_Tarife, r, ColArbeitspreis, tariffWord, QStringLiteral("Arbeitspreis"), true);
        auto grundpreis = amountCell(Grid_Tarife, r, ColGrundpreis, tariffWord, QStringLiteral("Grundpreis"), false);
        const QString lieferant = cellText(Grid_Tarife, r, ColLieferant);
        if (lieferant.size() > kLieferantMax)
            faults.append({QStringLiteral("Preise, Zeile %1: der Lieferant darf höchstens %2 Zeichen haben")
                               .arg(r + 1)
                               .arg(kLieferantMax),
                           Grid_Tarife, r, ColLieferant});
        if (from.isValid() && priceDays.contains(from))
            faults.append({QStringLiteral("Preise, Zeile %1: für diesen Tag gibt es schon einen Preis").arg(r + 1),
                           Grid_Tarife, r, ColGueltigAb});
        // A faulty row is left out of the save lists; the save cannot go ahead anyway, because the
        // fault is recorded.
        if (!from.isValid() || !arbeitspreis || !grundpreis)
            continue;
        priceDays.insert(from);
        const auto *per = qobject_cast<QComboBox *>(Grid_Tarife->cellWidget(r, ColGrundpreisJe));
        // A monthly standing charge is stored as a yearly one, so 10,50 per month becomes 126,00
        // per year.
        if (per && per->currentText() == kPerMonth)
            grundpreis = grundpreis->times(zx::Decimal::fromInt(12));
        // New rows give an empty key here; rows loaded from the database keep theirs.
        save->tariffs.append({rowKey(Grid_Tarife, r), zx::dateToStored(from), zx::compactStored(*arbeitspreis),
                              zx::compactStored(*grundpreis), lieferant});
        prices.append({QString(), from, *arbeitspreis, *grundpreis, lieferant});
    }
    QSet<QDate> advanceDays;
    save->advances.clear();
    const QString advanceWord = QStringLiteral("Abschläge");
    for (int r = 0; r < Grid_Abschlaege->rowCount(); ++r) {
        const QDate from = dateCell(Grid_Abschlaege, r, ColAbschlagAb, advanceWord);
        const auto betrag = amountCell(Grid_Abschlaege, r, ColBetrag, advanceWord, QStringLiteral("Betrag"), true);
        if (from.isValid() && advanceDays.contains(from))
            faults.append(
                {QStringLiteral("Abschläge, Zeile %1: für diesen Tag gibt es schon einen Abschlag").arg(r + 1),
                 Grid_Abschlaege, r, ColAbschlagAb});
        if (!from.isValid() || !betrag)
            continue;
        advanceDays.insert(from);
        save->advances.append({rowKey(Grid_Abschlaege, r), zx::dateToStored(from), zx::compactStored(*betrag)});
    }

    // All faults go into one warning in check order: billing start and due day first, then price
    // rows, then advance rows. The first one gets the focus, on its cell or on its field.
    if (!faults.isEmpty()) {
        QString text = QStringLiteral("Folgende Angaben fehlen oder sind ungültig:\r\n");
        for (const Fault &f : std::as_const(faults))
            text += QStringLiteral("\r\n- ") + f.line;
        zx::showWarning(text);
        const Fault &first = faults.constFirst();
        if (first.grid) {
            first.grid->setCurrentCell(first.row, first.column);
            first.grid->setFocus();
        } else if (first.field) {
            first.field->setFocus();
        }
        return false;
    }
    // The grid may hold prices in any order, because new rows are appended at the end, so they are
    // sorted by start day before today's costs are computed.
    std::sort(prices.begin(), prices.end(), [](const auto &a, const auto &b) { return a.from < b.from; });
    save->kosten = zx::kostenToday(prices, zx::today());
    save->deletedTariffIds = m_deletedTariffIds;
    save->deletedAdvanceIds = m_deletedAdvanceIds;
    return true;
}

void TDLG_Tarife::Button_SaveClick()
{
    // Without a successful load there is nothing to save against, so the button is ignored.
    if (!m_loaded)
        return;
    zx::TariffSave save;
    if (!check(&save))
        return;
    try {
        // Only Saved closes the dialog; every other result keeps the entries open for another try.
        switch (zx::saveMeterTariffs(m_db, save)) {
        case zx::SaveResult::Saved:
            accept();
            return;
        case zx::SaveResult::NotFound:
            zx::showError(
                QStringLiteral("Der Zähler ist nicht mehr gespeichert. Die Tarife wurden nicht gespeichert."));
            return;
        case zx::SaveResult::NoKey:
            zx::showError(QStringLiteral("Fehler beim Erstellen der \"Tarif_ID\"!"));
            return;
        // Any other result is reported as the missing tables.
        default:
            zx::showError(QStringLiteral("Die Tabellen für Tarife und Abschläge fehlen in der Datenbank. Die Tarife "
                                         "wurden nicht gespeichert."));
            return;
        }
    } catch (const zx::DbError &e) {
        zx::showError(QStringLiteral("Die Tarife konnten nicht gespeichert werden.\r\n\r\n") +
                      zx::explainFailure(e.message()));
    }
}

namespace zx {

bool runTariffEditor(Database &db, const QString &meterId, QWidget *parent)
{
    // The constructor loads the meter's data. If it could not be read, an error has already been
    // shown, and the dialog is not opened.
    TDLG_Tarife dialog(db, meterId, parent);
    if (!dialog.isLoaded())
        return false;
    // Returns true only when the user saved and the save succeeded.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zx
