/*
 * Turns a computed meter bill or object bill into a ReadingReport: head lines go into infoLines
 * and bill items become rows under the seven columns of billColumns. addRow writes six cells
 * starting at Posten, so the first column, Nr, is left to whoever shows the report.
 * meterBillReport stops after the head lines when the bill has a status text. Otherwise it lists
 * the readings, the consumption, the price parts, the advances and the difference in a fixed
 * order. objectBillReport gives one row per meter and then the object's totals.
 */
#include "billing/bill_sheet.h"

#include "platform/date_text.h"

namespace zx {

namespace {

// Column c + 1 here matches cell c of a row, because rows carry no Nr cell.
QList<ReadingColumn> billColumns()
{
    return {{QStringLiteral("Nr"), Qt::AlignLeft},       {QStringLiteral("Posten"), Qt::AlignLeft},
            {QStringLiteral("Zeitraum"), Qt::AlignLeft}, {QStringLiteral("Menge"), Qt::AlignRight},
            {QStringLiteral("Preis"), Qt::AlignRight},   {QStringLiteral("Betrag"), Qt::AlignRight},
            {QStringLiteral("Bemerkung"), Qt::AlignLeft}};
}

// Rows are appended in call order, so the order of addRow calls is the order of the table.
void addRow(ReadingReport &r, const QString &posten, const QString &zeitraum, const QString &menge,
            const QString &preis, const QString &betrag, const QString &bemerkung = QString())
{
    ReadingRow row;
    row.cells = QStringList{posten, zeitraum, menge, preis, betrag, bemerkung};
    r.rows.append(std::move(row));
}

// Always two decimals, then a space and the currency code.
QString money(Decimal value, const QString &currency)
{
    return value.toDisplay(2) + QLatin1Char(' ') + currency;
}

// With an empty unit no trailing space is added, so a unitless amount is just the number.
QString amount(Decimal value, const QString &unit)
{
    return unit.isEmpty() ? value.toDisplay(2) : value.toDisplay(2) + QLatin1Char(' ') + unit;
}

QString standText(const MeterBill &bill, Decimal stand)
{
    // As the readings table shows it: cubic metres of gas to three decimals.
    return stand.toDisplay(bill.meter.gas ? 3 : 2);
}

// Advance payments due in a row of months at the same amount make one line.
void addAdvanceRows(ReadingReport &r, const QList<AdvanceDue> &dues, const QString &currency)
{
    // Groups runs of neighbouring dues with the same amount. For dues on 15.01, 15.02 and 15.03 at
    // 50 and on 15.04 at 60, the rows are "15.01 – 15.03 | 3 × | 50,00 | 150,00" and "15.04 | 1 ×
    // | 60,00 | 60,00". Only the amount is compared, and the remark takes the day of the run's
    // first due. An empty list adds no rows.
    qsizetype i = 0;
    while (i < dues.size()) {
        qsizetype j = i;
        while (j + 1 < dues.size() && dues.at(j + 1).amount == dues.at(i).amount)
            ++j;
        const int count = int(j - i + 1);
        addRow(r, QStringLiteral("Abschläge"),
               dateToDisplay(dues.at(i).due) +
                   (count > 1 ? QStringLiteral(" – ") + dateToDisplay(dues.at(j).due) : QString()),
               QStringLiteral("%1 ×").arg(count), money(dues.at(i).amount, currency),
               money(dues.at(i).amount.times(Decimal::fromInt(count)), currency),
               QStringLiteral("fällig am %1. des Monats").arg(dues.at(i).due.day()));
        // The next run starts right after the last due of this one.
        i = j + 1;
    }
}

} // namespace

// None gives an empty string, so the Bemerkung cell stays blank.
QString billSourceText(ValueSource source)
{
    switch (source) {
    case ValueSource::Abgelesen:
        return QStringLiteral("abgelesen");
    case ValueSource::Interpoliert:
        return QStringLiteral("geschätzt (interpoliert)");
    case ValueSource::Hochgerechnet:
        return QStringLiteral("hochgerechnet");
    case ValueSource::None:
        break;
    }
    return QString();
}

// Callers treat an empty result as "the bill was computed" and any text as the reason nothing else
// can be shown.
QString billStatusText(const MeterBill &bill)
{
    switch (bill.status) {
    case MeterBill::Ok:
        return QString();
    case MeterBill::NoReadings:
        return QStringLiteral("Für diesen Zähler sind keine Ablesungen mit gültigem Datum vorhanden.");
    case MeterBill::NotCovered:
        return QStringLiteral("Die Ablesungen reichen nicht bis zum Ende des Abrechnungszeitraums.");
    case MeterBill::NotStarted:
        return QStringLiteral("Der Abrechnungszeitraum liegt vor der ersten Ablesung.");
    case MeterBill::NoGasFactor:
        return QStringLiteral("Zusatzzahl oder Brennwert des Gaszählers sind keine Zahlen.");
    }
    return QString();
}

// Zero is not negative, so an even bill is labelled Nachzahlung.
QString differenceLabel(Decimal difference)
{
    return difference.isNegative() ? QStringLiteral("Guthaben") : QStringLiteral("Nachzahlung");
}

// next is exclusive, so the shown last day is the day before it.
QString periodText(const QDate &from, const QDate &next)
{
    return dateToDisplay(from) + QStringLiteral(" – ") + dateToDisplay(next.addDays(-1));
}

// Trims trailing zeros but keeps at least two digits after the comma: 0,123400 becomes "0,1234"
// and 1,500000 becomes "1,50". The loop measures the digits after the comma as text.size() - comma
// - 1.
QString priceText(Decimal value)
{
    QString text = value.toDisplay(Decimal::kDecimals);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    while (text.endsWith(QLatin1Char('0')) && text.size() - comma - 1 > 2)
        text.chop(1);
    return text;
}

ReadingReport meterBillReport(const MeterBill &bill, const QString &currency)
{
    ReadingReport r;
    r.meterId = bill.meter.id;
    r.currency = currency;
    r.read = true;
    r.columns = billColumns();
    const QString unit = bill.meter.unit;
    r.infoLines << QStringLiteral("Abrechnung ") + bill.meter.name;
    r.infoLines << QStringLiteral("Abrechnungszeitraum: ") + periodText(bill.period.start, bill.period.next) +
                       (bill.running ? QStringLiteral(" (laufend: Prognose bis zum Ende)") : QString());
    const QString status = billStatusText(bill);
    // With a status the report keeps only the title, period and status lines and has no rows, so
    // the dialog's print and export do nothing.
    if (!status.isEmpty()) {
        r.infoLines << status;
        return r;
    }
    if (!bill.hasPrices())
        r.infoLines << QStringLiteral("Für diesen Zähler sind keine Preise hinterlegt.");
    // The label is chosen from the cent-rounded value, so the word always matches the amount
    // shown. The amount is printed without its sign, because the label carries the direction.
    const Decimal shownDifference = bill.difference.rounded(2);
    r.infoLines << (bill.running ? QStringLiteral("Voraussichtliche ") + differenceLabel(shownDifference)
                                 : differenceLabel(shownDifference)) +
                       QStringLiteral(": ") +
                       money(shownDifference.isNegative() ? -shownDifference : shownDifference, currency);

    addRow(r, QStringLiteral("Anfangsstand"), dateToDisplay(bill.start.date), standText(bill, bill.start.stand), {}, {},
           billSourceText(bill.start.source));
    addRow(r, QStringLiteral("Endstand"), dateToDisplay(bill.end.date), standText(bill, bill.end.stand), {}, {},
           billSourceText(bill.end.source));
    // end.date is passed as the exclusive bound, so the last day shown is the day before the end
    // reading.
    addRow(r, QStringLiteral("Verbrauch"), periodText(bill.start.date, bill.end.date), amount(bill.consumption, unit),
           {}, {}, bill.meter.gas ? QStringLiteral("m³ × Zusatzzahl × Brennwert") : QString());
    if (bill.forecast) {
        const BillForecast &f = *bill.forecast;
        // If the last reading lies before the period start, the split point is held at the start
        // so that neither range begins before the period.
        const QDate soFarEnd = f.lastReading > bill.start.date ? f.lastReading : bill.start.date;
        addRow(r, QStringLiteral("davon bisher"), periodText(bill.start.date, soFarEnd),
               amount(f.consumptionSoFar, unit), {}, {}, QStringLiteral("bis zur letzten Ablesung"));
        addRow(r, QStringLiteral("davon hochgerechnet"), periodText(soFarEnd, bill.end.date),
               amount(f.consumptionRest, unit), {}, {},
               f.seasonal ? QStringLiteral("wie dieselben Tage im Vorjahr")
                          : QStringLiteral("Tagesdurchschnitt der letzten 365 Tage"));
    }
    for (const CostPart &p : bill.energy)
        addRow(r, QStringLiteral("Arbeitspreis"), periodText(p.from, p.to), amount(p.consumption, unit),
               priceText(p.price) + QLatin1Char(' ') + currency + QLatin1Char('/') + unit, money(p.cost, currency));
    // Standing-price parts with a zero price are left out. The cost column shows p.cost as
    // computed, and the day count in the remark comes only from the year of p.from.
    for (const CostPart &p : bill.standing) {
        if (p.price.isZero())
            continue;
        const int yearDays = QDate::isLeapYear(p.from.year()) ? 366 : 365;
        addRow(r, QStringLiteral("Grundpreis"), periodText(p.from, p.to), QStringLiteral("%1 Tage").arg(p.days),
               money(p.price, currency) + QStringLiteral("/Jahr"), money(p.cost, currency),
               QStringLiteral("anteilig von %1 Tagen").arg(yearDays));
    }
    addRow(r, QStringLiteral("Kosten gesamt"), periodText(bill.period.start, bill.period.next), {}, {},
           money(bill.total, currency));
    // The advance rows sit between the cost total and the advance total.
    addAdvanceRows(r, bill.advances, currency);
    addRow(r, QStringLiteral("Abschläge gesamt"), {}, {}, {}, money(bill.advanceSum, currency));
    addRow(r, (bill.running ? QStringLiteral("Voraussichtliche ") : QString()) + differenceLabel(shownDifference), {},
           {}, {}, money(shownDifference.isNegative() ? -shownDifference : shownDifference, currency));
    // Shown only for a forecast that has a suggested advance: the advances paid so far, and the
    // monthly amount over the remaining dues that would bring the difference to 0,00.
    if (bill.forecast && bill.forecast->advanceNeeded) {
        const BillForecast &f = *bill.forecast;
        addRow(r, QStringLiteral("Abschläge bis heute"), {}, {}, {}, money(f.paidSoFar, currency));
        addRow(r, QStringLiteral("Passender Abschlag"), {}, QStringLiteral("%1 ×").arg(f.remainingDues), {},
               money(*f.advanceNeeded, currency), QStringLiteral("je Monat ab jetzt: Differenz 0,00 %1").arg(currency));
    }
    return r;
}

// No meterId is set because the report covers several meters.
ReadingReport objectBillReport(const ObjectBill &bill, const QString &objectName, const QString &currency)
{
    ReadingReport r;
    r.currency = currency;
    r.read = true;
    r.columns = billColumns();
    r.infoLines << QStringLiteral("Abrechnung Objekt ") + objectName;
    r.infoLines << QStringLiteral("Abrechnungszeitraum: ") + periodText(bill.period.start, bill.period.next);
    const Decimal shownDifference = bill.difference.rounded(2);
    r.infoLines << differenceLabel(shownDifference) + QStringLiteral(": ") +
                       money(shownDifference.isNegative() ? -shownDifference : shownDifference, currency);
    const QString period = periodText(bill.period.start, bill.period.next);
    // A meter that could not be billed still gets a row with its name, the whole period and its
    // status text. Its figures are not shown, so the totals below come from sumObjectBill alone.
    for (const MeterBill &m : bill.meters) {
        const QString status = billStatusText(m);
        if (!status.isEmpty()) {
            addRow(r, m.meter.name, period, {}, {}, {}, status);
            continue;
        }
        // The remark shows "Prognose" for a running meter bill, otherwise how its end reading was
        // obtained.
        addRow(r, m.meter.name, periodText(m.start.date, m.end.date), amount(m.consumption, m.meter.unit), {},
               money(m.total, currency),
               QStringLiteral("Abschläge %1; %2")
                   .arg(money(m.advanceSum, currency),
                        m.running ? QStringLiteral("Prognose") : billSourceText(m.end.source)));
    }
    // One consumption total per unit, because meters of one object can count in different units.
    for (const UnitSum &u : bill.units)
        addRow(r, QStringLiteral("Verbrauch gesamt"), period, amount(u.consumption, u.unit), {}, {});
    addRow(r, QStringLiteral("Arbeitspreise gesamt"), period, {}, {}, money(bill.energyCost, currency));
    addRow(r, QStringLiteral("Grundpreise gesamt"), period, {}, {}, money(bill.standingCost, currency));
    addRow(r, QStringLiteral("Kosten gesamt"), period, {}, {}, money(bill.total, currency));
    addRow(r, QStringLiteral("Abschläge gesamt"), period, {}, {}, money(bill.advanceSum, currency));
    addRow(r, differenceLabel(shownDifference), {}, {}, {},
           money(shownDifference.isNegative() ? -shownDifference : shownDifference, currency));
    return r;
}

} // namespace zx
