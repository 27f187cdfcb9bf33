/*
 * Builds a SupplierBill from a stored bill row and turns a BillCheck of that bill into German
 * text: a printable report (title lines plus a table of compared values) and an objection letter.
 * Both outputs take their findings and own readings from findingSentences and ownReadingLines, so
 * the letter lists exactly what the report lists. The small helpers fix how values are formatted:
 * two decimals for money, three for gas meter readings and one for other meter readings.
 */
#include "billing/bill_check_sheet.h"

#include "billing/bill_sheet.h"
#include "platform/date_text.h"
#include "store/bills.h"

namespace zx {

namespace {

// Amounts always have two decimals, followed by a blank and the currency text.
QString money(Decimal v, const QString &currency)
{
    return v.toDisplay(2) + QLatin1Char(' ') + currency;
}

// Gas readings get three decimals, other meters one.
QString standText(const BillMeter &meter, Decimal v)
{
    return v.toDisplay(meter.gas ? 3 : 1);
}

// A gas meter's reading is shown in m³ even when its unit is another one; consumption lines below
// use meter.unit instead.
QString counterUnit(const BillMeter &meter)
{
    return meter.gas ? QStringLiteral("m³") : meter.unit;
}

// Without a unit there is no trailing blank.
QString withUnit(const QString &number, const QString &unit)
{
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

// A blank field counts as a default Decimal instead of failing, so a bill without a standing
// charge or without advances can still be read; any other text must parse.
std::optional<Decimal> amount(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Decimal();
    return Decimal::fromText(text);
}

// A sentence cut at blanks into lines that fit the printed title block, which does not wrap.
QStringList wrapped(const QString &text, const QString &first, const QString &next)
{
    // Lines are at most 92 characters. A word that would make the line longer starts a new line
    // beginning with `next`, unless the line holds no word yet, so a single word longer than 92
    // stays whole. For example, an 87-character line takes a 4-letter word (87+4+1 = 92), but an
    // 88-character line does not. Repeated blanks collapse because empty parts are skipped. An
    // empty text gives one line holding only `first`.
    constexpr qsizetype kWidth = 92;
    QStringList lines;
    QString line = first;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (line.size() + word.size() + 1 > kWidth && line.size() > first.size()) {
            lines << line;
            line = next;
        }
        if (line.size() > first.size() && line != next)
            line += QLatin1Char(' ');
        line += word;
    }
    lines << line;
    return lines;
}

} // namespace

// Everything is parsed into a local bill first, and `*bill` is written only when von, bis and
// every number are valid; on false it is left as it was. The bill date is taken as parsed and is
// not part of that check.
bool supplierBillFromRow(const BillRow &row, SupplierBill *bill)
{
    SupplierBill b;
    b.id = row.Rechnung_ID;
    b.nummer = row.Nummer;
    b.datum = parseStoredDate(row.Datum);
    b.von = parseStoredDate(row.Von);
    b.bis = parseStoredDate(row.Bis);
    const auto anfang = Decimal::fromText(row.Anfangsstand);
    const auto ende = Decimal::fromText(row.Endstand);
    const auto verbrauch = Decimal::fromText(row.Verbrauch);
    const auto prices = priceListFromStored(row.Arbeitspreise);
    const auto grund = amount(row.Grundpreis);
    const auto gesamt = Decimal::fromText(row.Gesamt);
    const auto abschlaege = amount(row.Abschlaege);
    const auto betrag = Decimal::fromText(row.Betrag);
    if (!b.von.isValid() || !b.bis.isValid() || !anfang || !ende || !verbrauch || !prices || !grund || !gesamt ||
        !abschlaege || !betrag)
        return false;
    b.anfangsstand = *anfang;
    b.anfangGeschaetzt = row.AnfangGeschaetzt;
    b.endstand = *ende;
    b.endGeschaetzt = row.EndGeschaetzt;
    b.verbrauch = *verbrauch;
    b.arbeitspreise = *prices;
    b.grundpreis = *grund;
    b.gesamt = *gesamt;
    b.abschlaege = *abschlaege;
    b.betrag = *betrag;
    *bill = b;
    return true;
}

// An empty text means the period can be checked; billCheckReport stops after the header for any
// other status.
QString billPeriodProblem(BillCheck::Status status)
{
    switch (status) {
    case BillCheck::Ok:
        return QString();
    case BillCheck::EndBeforeStart:
        return QStringLiteral("Der Abrechnungszeitraum ist nicht möglich: sein Ende liegt nicht nach seinem Beginn.");
    case BillCheck::NotCovered:
        return QStringLiteral("Der Abrechnungszeitraum liegt nicht innerhalb Ihrer Ablesungen: für Beginn und Ende "
                              "muss je eine eigene Ablesung an oder vor und an oder nach dem Tag vorliegen.");
    case BillCheck::NoGasFactor:
        return QStringLiteral("Zusatzzahl oder Brennwert des Gaszählers sind keine Zahlen.");
    }
    return QString();
}

// One sentence per finding. `which` names the start or end reading. Readings use their meter's
// decimals and counter unit, prices are given per meter.unit, and amounts use money(). A kind not
// handled gives an empty text.
QString findingSentence(const CheckFinding &f, const BillMeter &meter, const QString &currency)
{
    const QString which = f.start ? QStringLiteral("Anfangsstand") : QStringLiteral("Endstand");
    const QString unit = meter.unit;
    switch (f.kind) {
    case CheckFinding::EstimatedDespiteOwnReading:
        return QStringLiteral("Der %1 zum %2 ist als geschätzt abgerechnet, obwohl am %3 ein eigener Zählerstand "
                              "von %4 abgelesen wurde.")
            .arg(which, dateToDisplay(f.date), dateToDisplay(f.ownDate),
                 withUnit(standText(meter, f.own), counterUnit(meter)));
    case CheckFinding::ReadingDiffers:
        return QStringLiteral("Der abgerechnete %1 zum %2 von %3 weicht um %4 % des Verbrauchs im Zeitraum von "
                              "Ihrem Wert %5 ab.")
            .arg(which, dateToDisplay(f.date), withUnit(standText(meter, f.billed), counterUnit(meter)),
                 f.percent.toDisplay(1), standText(meter, f.own));
    case CheckFinding::PriceDiffers:
        return QStringLiteral("Der Arbeitspreis ab %1 ist mit %2 je %3 abgerechnet, vereinbart sind %4 je %3.")
            .arg(dateToDisplay(f.date), priceText(f.billed) + QLatin1Char(' ') + currency, unit,
                 priceText(f.own) + QLatin1Char(' ') + currency);
    case CheckFinding::StandingChargeDiffers:
        return QStringLiteral("Der Grundpreis ist mit %1 im Jahr abgerechnet, vereinbart sind %2 im Jahr.")
            .arg(money(f.billed, currency), money(f.own, currency));
    case CheckFinding::ConsumptionArithmetic:
        return QStringLiteral("Der abgerechnete Verbrauch von %1 passt nicht zu den abgerechneten Zählerständen, "
                              "die %2 ergeben.")
            .arg(withUnit(f.billed.toDisplay(2), unit), withUnit(f.own.toDisplay(2), unit));
    case CheckFinding::TotalArithmetic:
        return QStringLiteral("Die Rechnung nennt %1 als Gesamtbetrag, ihre eigenen Posten ergeben %2.")
            .arg(money(f.billed, currency), money(f.own, currency));
    case CheckFinding::AmountArithmetic:
        return QStringLiteral("Der geforderte Betrag von %1 ist nicht Gesamtbetrag minus Abschläge (%2).")
            .arg(money(f.billed, currency), money(f.own, currency));
    case CheckFinding::AdvancesDiffer:
        return QStringLiteral("Angerechnet sind Abschläge von %1, fällig waren im Zeitraum %2.")
            .arg(money(f.billed, currency), money(f.own, currency));
    }
    return QString();
}

// The sentences keep the order of check.findings, the same for the report and for the letter.
QStringList findingSentences(const BillCheck &check, const BillMeter &meter, const QString &currency)
{
    QStringList out;
    for (const CheckFinding &f : check.findings)
        out << findingSentence(f, meter, currency);
    return out;
}

// One line per own reading: date, reading with its unit and, in parentheses, a remark. A meter
// exchange always gets the fixed exchange remark; otherwise the user's remark is looked up by the
// reading's id, and simplified() folds line breaks so the line stays single. With no remark there
// are no parentheses.
QStringList ownReadingLines(const BillCheck &check, const BillMeter &meter, const QHash<QString, QString> &remarks)
{
    QStringList out;
    for (const SeriesPoint &p : check.ownReadings) {
        QString line =
            dateToDisplay(p.date) + QStringLiteral(": ") + withUnit(standText(meter, p.stand), counterUnit(meter));
        const QString remark = p.kind == SeriesPoint::Exchange ? QStringLiteral("Zählerwechsel (neuer Zähler)")
                                                               : remarks.value(p.id).simplified();
        if (!remark.isEmpty())
            line += QStringLiteral(" (") + remark + QLatin1Char(')');
        out << line;
    }
    return out;
}

// The header names the meter, the bill and its period, for which the day after `bis` is passed to
// periodText. If the period cannot be checked, the report holds the header and the reason only,
// with no rows. Otherwise the findings follow as wrapped list lines, then one row per compared
// item, then one row per own reading.
ReadingReport billCheckReport(const BillCheck &check, const SupplierBill &bill, const BillMeter &meter,
                              const QHash<QString, QString> &remarks, const QString &currency)
{
    ReadingReport r;
    r.meterId = meter.id;
    r.currency = currency;
    r.read = true;
    r.columns = {{QStringLiteral("Nr"), Qt::AlignLeft},         {QStringLiteral("Posten"), Qt::AlignLeft},
                 {QStringLiteral("Rechnung"), Qt::AlignRight},  {QStringLiteral("Eigene Werte"), Qt::AlignRight},
                 {QStringLiteral("Differenz"), Qt::AlignRight}, {QStringLiteral("Bewertung"), Qt::AlignLeft}};
    r.infoLines << QStringLiteral("Rechnungsprüfung ") + meter.name;
    r.infoLines << QStringLiteral("Rechnung Nr. %1 vom %2, Zeitraum %3")
                       .arg(bill.nummer, dateToDisplay(bill.datum), periodText(bill.von, bill.bis.addDays(1)));
    const QString problem = billPeriodProblem(check.status);
    if (!problem.isEmpty()) {
        r.infoLines << problem;
        return r;
    }
    const QStringList sentences = findingSentences(check, meter, currency);
    if (sentences.isEmpty())
        r.infoLines << QStringLiteral("Befunde: keine – die Rechnung stimmt mit Ihren Ablesungen und Preisen überein.");
    else
        r.infoLines << QStringLiteral("Befunde:");
    for (const QString &s : sentences)
        r.infoLines << wrapped(s, QStringLiteral("- "), QStringLiteral("  "));

    const auto add = [&r](const QString &posten, const QString &billed, const QString &own, const QString &diff,
                          const QString &mark) {
        ReadingRow row;
        row.cells = QStringList{posten, billed, own, diff, mark};
        r.rows.append(std::move(row));
    };
    for (const CheckLine &l : check.lines) {
        QString posten;
        QString billed;
        QString own;
        QString diff;
        QString mark = l.differs ? QStringLiteral("weicht ab") : QStringLiteral("stimmt");
        switch (l.what) {
        case CheckLine::Anfangsstand:
        case CheckLine::Endstand:
            posten =
                (l.what == CheckLine::Anfangsstand ? QStringLiteral("Anfangsstand ") : QStringLiteral("Endstand ")) +
                dateToDisplay(l.date);
            billed = standText(meter, l.billed) + (l.billedEstimated ? QStringLiteral(" (geschätzt)") : QString());
            // Beside the bill's own "(geschätzt)" the own value says only how it was obtained.
            own = standText(meter, l.own) + QStringLiteral(" (") +
                  (l.source == ValueSource::Interpoliert ? QStringLiteral("interpoliert") : billSourceText(l.source)) +
                  QLatin1Char(')');
            // The difference of two meter readings is shown with the same decimals as the readings
            // themselves.
            diff = standText(meter, l.billed - l.own);
            break;
        case CheckLine::Verbrauch:
            posten = QStringLiteral("Verbrauch");
            billed = withUnit(l.billed.toDisplay(2), meter.unit);
            own = withUnit(l.own.toDisplay(2), meter.unit);
            diff = (l.billed - l.own).toDisplay(2);
            break;
        case CheckLine::Arbeitspreis:
            posten = QStringLiteral("Arbeitspreis ab ") + dateToDisplay(l.date);
            billed = priceText(l.billed);
            own = priceText(l.own);
            diff = priceText(l.billed - l.own);
            break;
        case CheckLine::Grundpreis:
            posten = QStringLiteral("Grundpreis je Jahr");
            billed = money(l.billed, currency);
            own = money(l.own, currency);
            diff = (l.billed - l.own).toDisplay(2);
            break;
        case CheckLine::Gesamt:
        case CheckLine::Abschlaege:
        case CheckLine::Betrag:
            posten = l.what == CheckLine::Gesamt       ? QStringLiteral("Gesamtbetrag")
                     : l.what == CheckLine::Abschlaege ? QStringLiteral("Abschläge")
                                                       : QStringLiteral("Forderung (+) / Guthaben (-)");
            billed = money(l.billed, currency);
            own = money(l.own, currency);
            // Both sides are rounded to two places before subtracting, as they are displayed, so
            // 100.004 and 99.996, both shown as 100.00, give a difference of 0.00 instead of 0.01.
            diff = (l.billed.rounded(2) - l.own.rounded(2)).toDisplay(2);
            break;
        }
        add(posten, billed, own, diff, mark);
    }
    // Own readings fill only the own-value column; the other cells stay empty.
    for (const QString &line : ownReadingLines(check, meter, remarks))
        add(QStringLiteral("Eigene Ablesung"), {}, line, {}, {});
    return r;
}

// Plain text: subject, salutation, an opening naming the bill, the meter (with its number only
// when one is given) and the period from von to bis, then the findings and the own readings as
// dash lists, then the closing. Unlike the report, it does not look at check.status and uses
// whatever findings the check holds.
QString objectionLetter(const BillCheck &check, const SupplierBill &bill, const BillMeter &meter,
                        const QString &meterNumber, const QHash<QString, QString> &remarks, const QString &currency)
{
    QString t;
    t += QStringLiteral("Widerspruch gegen die Rechnung Nr. %1 vom %2\n\n").arg(bill.nummer, dateToDisplay(bill.datum));
    t += QStringLiteral("Sehr geehrte Damen und Herren,\n\n");
    t += QStringLiteral("gegen Ihre Rechnung Nr. %1 vom %2 für den Zähler \"%3\"%4 über den Zeitraum vom %5 bis "
                        "%6 lege ich Widerspruch ein. Beim Abgleich mit meinen eigenen Ablesungen ist mir "
                        "Folgendes aufgefallen:\n\n")
             .arg(bill.nummer, dateToDisplay(bill.datum), meter.name,
                  meterNumber.trimmed().isEmpty() ? QString() : QStringLiteral(" (Zählernummer %1)").arg(meterNumber),
                  dateToDisplay(bill.von), dateToDisplay(bill.bis));
    for (const QString &s : findingSentences(check, meter, currency))
        t += QStringLiteral("- ") + s + QLatin1Char('\n');
    t += QStringLiteral("\nMeine eigenen Ablesungen in diesem Zeitraum:\n\n");
    for (const QString &line : ownReadingLines(check, meter, remarks))
        t += QStringLiteral("- ") + line + QLatin1Char('\n');
    t += QStringLiteral("\nIch bitte Sie, die Rechnung zu prüfen und mir eine berichtigte Rechnung zu senden. Bis "
                        "dahin behalte ich mir vor, den strittigen Betrag nicht zu zahlen.\n\n");
    t += QStringLiteral("Mit freundlichen Grüßen\n");
    return t;
}

} // namespace zx
