/*
 * Sets a supplier's bill against one meter's series of readings, its stored price periods and its
 * advances. checkBill first asks billPeriodStatus whether the readings cover the billed period,
 * then builds comparison lines (readings, consumption, prices, totals) and collects findings.
 * Findings come in two kinds: the bill's own figures that disagree with the readings or stored
 * prices, and the bill's own arithmetic that does not add up. The helpers in the anonymous
 * namespace serve only checkBill. storedPriceList and priceListFromStored turn billed working
 * prices into one line of text and back.
 */
#include "calc/bill_check.h"

#include "platform/date_text.h"

#include <cstdlib>

namespace zx {

namespace {

Decimal absolute(Decimal d)
{
    return d.isNegative() ? -d : d;
}

// Gas counters count volume, so they are multiplied by the meter's gas factor to reach the billing
// unit. Any other meter's count passes through unchanged.
Decimal inUnit(const BillMeter &meter, Decimal counted)
{
    return meter.gas ? counted.times(meter.gasFactor) : counted;
}

// The own reading nearest to `day` within 14 days, if any.
const SeriesPoint *ownReadingNear(const MeterSeries &series, const QDate &day)
{
    const SeriesPoint *best = nullptr;
    // Starting at 15 means only readings at most 14 days away can win. The strict < below keeps
    // the earlier point in the list on a tie.
    qint64 bestDistance = 15;
    for (const SeriesPoint &p : series.points) {
        if (p.kind != SeriesPoint::Reading || !p.date.isValid())
            continue;
        // daysTo is negative for a reading before `day`, hence the absolute distance.
        const qint64 distance = std::llabs(day.daysTo(p.date));
        if (distance < bestDistance) {
            best = &p;
            bestDistance = distance;
        }
    }
    return best;
}

// What the counters changed by at exchanges after `from` up to `to`: the old counter's final reading
// less the new one's start, so that end - start + this is the consumption across them.
Decimal exchangeOffsets(const MeterSeries &series, const QDate &from, const QDate &to)
{
    Decimal offset;
    // Starts at 1 because each exchange reads the point before it.
    for (qsizetype i = 1; i < series.points.size(); ++i) {
        const SeriesPoint &p = series.points.at(i);
        // An exchange on `from` itself is left out, and one on `to` is counted.
        if (p.kind != SeriesPoint::Exchange || p.date <= from || p.date > to)
            continue;
        // Example: previous stand 900 and step 100 make an old final of 1000. With a new start of
        // 5, this adds 995.
        const Decimal oldFinal = series.points.at(i - 1).stand + p.step;
        offset += oldFinal - p.stand;
    }
    return offset;
}

} // namespace

BillCheck::Status billPeriodStatus(const BillMeter &meter, const QDate &von, const QDate &bis)
{
    // A single-day period (bis equal to von) is rejected as well.
    if (!von.isValid() || !bis.isValid() || bis <= von)
        return BillCheck::EndBeforeStart;
    if (meter.gas && !meter.factorKnown)
        return BillCheck::NoGasFactor;
    if (valueAt(meter.series, von, false).source == ValueSource::None ||
        valueAt(meter.series, bis, false).source == ValueSource::None)
        return BillCheck::NotCovered;
    return BillCheck::Ok;
}

BillCheck checkBill(const BillMeter &meter, const SupplierBill &bill)
{
    BillCheck check;
    check.status = billPeriodStatus(meter, bill.von, bill.bis);
    // On any status but Ok, lines, findings and ownReadings stay empty.
    if (check.status != BillCheck::Ok)
        return check;
    const MeterSeries &series = meter.series;
    const QList<PricePeriod> &prices = meter.tariffs.prices;
    // bis is the last billed day, so standingCharge and advancesDue are given the day after it as
    // their end.
    const QDate afterEnd = bill.bis.addDays(1);

    const SeriesValue start = valueAt(series, bill.von, false);
    const SeriesValue end = valueAt(series, bill.bis, false);
    const Decimal counted = end.total - start.total;
    check.ownConsumptionCounted = counted;
    const Decimal ownConsumption = inUnit(meter, counted);
    // Start points are left out. Both the first and the last day count as inside the period.
    for (const SeriesPoint &p : series.points)
        if (p.kind != SeriesPoint::Start && p.date >= bill.von && p.date <= bill.bis)
            check.ownReadings.append(p);

    // The readings: estimated although an own reading lies close by; off by more than 2 % of
    // the period's consumption.
    const auto readingLine = [&](bool isStart) {
        const SeriesValue &own = isStart ? start : end;
        const QDate day = isStart ? bill.von : bill.bis;
        const Decimal billed = isStart ? bill.anfangsstand : bill.endstand;
        const bool estimated = isStart ? bill.anfangGeschaetzt : bill.endGeschaetzt;
        CheckLine line{isStart ? CheckLine::Anfangsstand : CheckLine::Endstand, billed, own.stand};
        line.date = day;
        line.source = own.source;
        line.billedEstimated = estimated;
        if (estimated) {
            if (const SeriesPoint *near = ownReadingNear(series, day)) {
                CheckFinding f{CheckFinding::EstimatedDespiteOwnReading, isStart, day, near->date, billed, near->stand};
                check.findings.append(f);
                line.differs = true;
            }
        }
        const Decimal diff = absolute(billed - own.stand);
        // Example: counted 1000 allows a difference of 20, so billed 1025 against own 1000 is a
        // finding with percent 2.5. A zero consumption skips this test, which also avoids dividing
        // by zero.
        if (!counted.isZero() && diff > absolute(counted).scaled(2, 100)) {
            CheckFinding f{CheckFinding::ReadingDiffers, isStart, day, day, billed, own.stand};
            f.percent = diff.times(Decimal::fromInt(100)).dividedBy(absolute(counted));
            check.findings.append(f);
            line.differs = true;
        }
        check.lines.append(line);
    };
    readingLine(true);
    readingLine(false);

    CheckLine consumption{CheckLine::Verbrauch, bill.verbrauch, ownConsumption};
    // When own consumption is zero, any nonzero billed consumption is marked as differing.
    consumption.differs = absolute(bill.verbrauch - ownConsumption) > absolute(ownConsumption).scaled(2, 100);
    check.lines.append(consumption);

    // The bill's own arithmetic: its readings against its consumption, across exchanges.
    const Decimal billedCounted = bill.endstand - bill.anfangsstand + exchangeOffsets(series, bill.von, bill.bis);
    // The tolerance is 1 kWh for gas and one hundredth of a unit otherwise.
    const Decimal tolerance = meter.gas ? Decimal::fromInt(1) : Decimal::fromRaw(Decimal::kOne / 100);
    if (absolute(inUnit(meter, billedCounted) - bill.verbrauch) > tolerance)
        check.findings.append({CheckFinding::ConsumptionArithmetic, false, bill.bis, bill.bis, bill.verbrauch,
                               inUnit(meter, billedCounted)});

    // Prices against the stored ones in force on each billed price's first day.
    for (const PricePeriod &billed : bill.arbeitspreise) {
        // A billed price starting before the period is checked at von.
        const QDate from = billed.from < bill.von ? bill.von : billed.from;
        const PricePeriod *stored = priceAt(prices, from);
        CheckLine line{CheckLine::Arbeitspreis, billed.arbeitspreis, stored ? stored->arbeitspreis : Decimal()};
        line.date = from;
        // Without a stored price, the line shows a zero own value and is never marked as
        // differing, so no finding arises.
        line.differs = stored && stored->arbeitspreis != billed.arbeitspreis;
        check.lines.append(line);
        if (line.differs)
            check.findings.append(
                {CheckFinding::PriceDiffers, false, from, from, billed.arbeitspreis, stored->arbeitspreis});
    }
    // The standing charge is compared only with the stored price in force on the first day.
    const PricePeriod *storedStanding = priceAt(prices, bill.von);
    CheckLine standingLine{CheckLine::Grundpreis, bill.grundpreis,
                           storedStanding ? storedStanding->grundpreis : Decimal()};
    standingLine.date = bill.von;
    standingLine.differs = storedStanding && storedStanding->grundpreis != bill.grundpreis;
    check.lines.append(standingLine);
    if (standingLine.differs)
        check.findings.append({CheckFinding::StandingChargeDiffers, false, bill.von, bill.von, bill.grundpreis,
                               storedStanding->grundpreis});

    // The total recomputed from the readings and the stored prices.
    Decimal ownTotal;
    for (const CostPart &p : seriesEnergyParts(meter, bill.von, bill.bis))
        ownTotal += p.cost;
    for (const CostPart &p : standingCharge(bill.von, afterEnd, prices))
        ownTotal += p.cost;
    Decimal ownAdvances;
    // A meter without a due day takes its advances on the 1st.
    const QList<AdvanceDue> dues = advancesDue(bill.von, afterEnd, meter.dueDay.value_or(1), meter.tariffs.advances);
    for (const AdvanceDue &a : dues)
        ownAdvances += a.amount;
    const auto moneyLine = [&](CheckLine::What what, Decimal billed, Decimal own) {
        CheckLine line{what, billed, own};
        // Money is compared after rounding both sides to cents.
        line.differs = billed.rounded(2) != own.rounded(2);
        check.lines.append(line);
    };
    moneyLine(CheckLine::Gesamt, bill.gesamt, ownTotal);
    moneyLine(CheckLine::Abschlaege, bill.abschlaege, ownAdvances);
    moneyLine(CheckLine::Betrag, bill.betrag, ownTotal - ownAdvances);

    // The bill's parts: its consumption over its price periods by days, its standing charge pro
    // rata; a few cents of rounding per part are the supplier's.
    Decimal billedParts;
    // The bill's consumption is spread over the bill's own price periods, so this checks the
    // supplier's sums rather than the stored prices.
    for (const CostPart &p : splitCost(bill.von, bill.bis, bill.verbrauch, bill.arbeitspreise))
        billedParts += p.cost;
    // A single period from von carries the billed yearly standing charge through the whole bill.
    for (const CostPart &p :
         standingCharge(bill.von, afterEnd, {PricePeriod{QString(), bill.von, Decimal(), bill.grundpreis, QString()}}))
        billedParts += p.cost;
    // A total within 0.05 of the recomputed parts passes.
    if (absolute(billedParts - bill.gesamt) > Decimal::fromRaw(Decimal::kOne / 20))
        check.findings.append({CheckFinding::TotalArithmetic, false, bill.bis, bill.bis, bill.gesamt, billedParts});
    // The total less advances must match the amount due within 0.01.
    if (absolute(bill.gesamt - bill.abschlaege - bill.betrag) > Decimal::fromRaw(Decimal::kOne / 100))
        check.findings.append(
            {CheckFinding::AmountArithmetic, false, bill.bis, bill.bis, bill.betrag, bill.gesamt - bill.abschlaege});
    // Skipped when no advances are stored, since ownAdvances would then be meaningless.
    if (!meter.tariffs.advances.isEmpty() && bill.abschlaege.rounded(2) != ownAdvances.rounded(2))
        check.findings.append({CheckFinding::AdvancesDiffer, false, bill.bis, bill.bis, bill.abschlaege, ownAdvances});
    return check;
}

QString storedPriceList(const QList<PricePeriod> &prices)
{
    QStringList items;
    for (const PricePeriod &p : prices)
        items << dateToStored(p.from) + QLatin1Char('=') + compactStored(p.arbeitspreis);
    return items.join(QLatin1Char(';'));
}

std::optional<QList<PricePeriod>> priceListFromStored(const QString &text)
{
    QList<PricePeriod> prices;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('='));
        // An item with no '=' or more than one rejects the whole text.
        if (parts.size() != 2)
            return std::nullopt;
        const QDate from = parseStoredDate(parts[0].trimmed());
        const auto price = Decimal::fromText(parts[1]);
        // A negative price or an unreadable date rejects the whole text.
        if (!from.isValid() || !price || price->isNegative())
            return std::nullopt;
        prices.append({QString(), from, *price, Decimal(), QString()});
    }
    // An empty text, or one holding only separators, yields nothing rather than an empty list.
    if (prices.isEmpty())
        return std::nullopt;
    return prices;
}

} // namespace zx
