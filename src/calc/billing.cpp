/*
 * Turns stored tariff and advance rows into checked, date-sorted price and advance periods, then
 * prices half-open day ranges [from, to) by cutting them at the start of each price period
 * (priceSegments) and, for standing charges, also at each 1 January. computeMeterBill builds one
 * meter's bill for one billing period from its reading series, projecting past the latest reading
 * when the period is still running. sumObjectBill adds up the bills with status Ok, and
 * loadBillMeter fills the BillMeter that computeMeterBill needs. Period lists must be sorted by
 * date, which tariffsFromRows ensures, because the lookups take the last period whose start is not
 * after the day.
 */
#include "calc/billing.h"

#include "calc/meter_series_load.h"
#include "platform/date_text.h"
#include "store/database.h"
#include "store/meter_extras.h"
#include "store/meters.h"

#include <QSet>

#include <algorithm>

namespace zx {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2200;

// Trims and parses the text. A valid date outside kFirstYear..kLastYear comes back as an invalid
// QDate, so callers only need isValid().
QDate storedDate(const QString &text)
{
    const QDate d = parseStoredDate(text.trimmed());
    return d.isValid() && d.year() >= kFirstYear && d.year() <= kLastYear ? d : QDate();
}

// An amount from the file: a number, not negative. Empty text counts as 0 where `emptyIsZero`.
std::optional<Decimal> storedAmount(const QString &text, bool emptyIsZero)
{
    if (text.trimmed().isEmpty())
        return emptyIsZero ? std::optional<Decimal>(Decimal()) : std::nullopt;
    const auto v = Decimal::fromText(text);
    // Text that is not a number and a negative number both give nullopt, so the caller cannot tell
    // them apart.
    if (!v || v->isNegative())
        return std::nullopt;
    return v;
}

QDate laterOf(const QDate &a, const QDate &b)
{
    return a < b ? b : a;
}

QDate earlierOf(const QDate &a, const QDate &b)
{
    return a < b ? a : b;
}

// The days from .. to-1 cut at the start of every price period: [first day, day after) with the
// period in force.
struct PriceSegment
{
    QDate from;
    QDate to;
    const PricePeriod *period;
};

QList<PriceSegment> priceSegments(const QDate &from, const QDate &to, const QList<PricePeriod> &prices)
{
    QList<PriceSegment> segments;
    if (prices.isEmpty() || !from.isValid() || !to.isValid() || to <= from)
        return segments;
    for (qsizetype i = 0; i < prices.size(); ++i) {
        // The first period reaches back to any earlier day.
        const QDate a = i == 0 ? from : laterOf(from, prices.at(i).from);
        // The last period has no end and runs up to to.
        const QDate b = i + 1 < prices.size() ? earlierOf(to, prices.at(i + 1).from) : to;
        if (a < b)
            segments.append({a, b, &prices.at(i)});
    }
    return segments;
}

} // namespace

// Rows are checked in input order. A later row on a day already taken is counted as damaged and
// dropped; the first row on that day is kept.
MeterTariffs tariffsFromRows(const QList<TariffRow> &tariffRows, const QList<AdvanceRow> &advanceRows)
{
    MeterTariffs t;
    QSet<QDate> priceDays;
    for (const TariffRow &row : tariffRows) {
        const QDate from = storedDate(row.GueltigAb);
        const auto arbeitspreis = storedAmount(row.Arbeitspreis, false);
        // An empty Grundpreis counts as 0, but an Arbeitspreis is required.
        const auto grundpreis = storedAmount(row.Grundpreis, true);
        if (!from.isValid() || !arbeitspreis || !grundpreis || priceDays.contains(from)) {
            ++t.damaged;
            continue;
        }
        priceDays.insert(from);
        t.prices.append({row.Tarif_ID, from, *arbeitspreis, *grundpreis, row.Lieferant});
    }
    QSet<QDate> advanceDays;
    for (const AdvanceRow &row : advanceRows) {
        const QDate from = storedDate(row.GueltigAb);
        const auto betrag = storedAmount(row.Betrag, false);
        if (!from.isValid() || !betrag || advanceDays.contains(from)) {
            ++t.damaged;
            continue;
        }
        advanceDays.insert(from);
        t.advances.append({row.Abschlag_ID, from, *betrag});
    }
    // Sorting happens after duplicates are removed, so each date is unique and the order is fully
    // set even though std::sort is not stable.
    std::sort(t.prices.begin(), t.prices.end(), [](const auto &a, const auto &b) { return a.from < b.from; });
    std::sort(t.advances.begin(), t.advances.end(), [](const auto &a, const auto &b) { return a.from < b.from; });
    return t;
}

// A linear scan that keeps the last period with from <= day. For a day before every period it
// returns the first one.
const PricePeriod *priceAt(const QList<PricePeriod> &prices, const QDate &day)
{
    if (prices.isEmpty())
        return nullptr;
    const PricePeriod *found = &prices.constFirst();
    for (const PricePeriod &p : prices) {
        if (p.from <= day)
            found = &p;
    }
    return found;
}

// Unlike priceAt, this returns nullptr for a day before the first advance period.
const AdvancePeriod *advanceAt(const QList<AdvancePeriod> &advances, const QDate &day)
{
    const AdvancePeriod *found = nullptr;
    for (const AdvancePeriod &a : advances) {
        if (a.from <= day)
            found = &a;
    }
    return found;
}

// With kDecimals places the stored text always has a point, so only the fraction is trimmed:
// "0.300000" becomes "0.3" and "100.000000" becomes "100".
QString compactStored(Decimal value)
{
    QString text = value.toStored(Decimal::kDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

std::optional<QString> kostenToday(const QList<PricePeriod> &prices, const QDate &today)
{
    // Unlike priceAt, a day before the first period gives nothing instead of the first price.
    if (prices.isEmpty() || today < prices.constFirst().from)
        return std::nullopt;
    return compactStored(priceAt(prices, today)->arbeitspreis);
}

// Example: 365 days, consumption 1000, segments of 181 and 184 days. The first part is
// 1000×181/365 = 495.890411 after rounding, and the last part is 1000 − 495.890411 = 504.109589.
// The segments cover from..to, so the days add up to total.
QList<CostPart> splitCost(const QDate &from, const QDate &to, Decimal consumption, const QList<PricePeriod> &prices)
{
    QList<CostPart> parts;
    const QList<PriceSegment> segments = priceSegments(from, to, prices);
    const qint64 total = from.daysTo(to);
    Decimal assigned;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const PriceSegment &s = segments.at(i);
        CostPart part;
        part.from = s.from;
        part.to = s.to;
        part.days = int(s.from.daysTo(s.to));
        part.consumption = i + 1 < segments.size() ? consumption.scaled(part.days, total) : consumption - assigned;
        assigned += part.consumption;
        part.price = s.period->arbeitspreis;
        part.cost = part.consumption.times(part.price);
        parts.append(part);
    }
    return parts;
}

std::optional<Decimal> intervalCost(const QDate &from, const QDate &to, Decimal consumption,
                                    const QList<PricePeriod> &prices)
{
    const QList<CostPart> parts = splitCost(from, to, consumption, prices);
    // Returning nullopt keeps "no prices" apart from a cost of zero.
    if (parts.isEmpty())
        return std::nullopt;
    Decimal sum;
    for (const CostPart &p : parts)
        sum += p.cost;
    return sum;
}

// Example: a segment from 01.07.2023 to 01.03.2024 with Grundpreis 120 gives 184 days at
// 120×184/365 = 60.493151 and 60 days of the leap year 2024 at 120×60/366 = 19.672131.
QList<CostPart> standingCharge(const QDate &from, const QDate &to, const QList<PricePeriod> &prices)
{
    QList<CostPart> parts;
    for (const PriceSegment &s : priceSegments(from, to, prices)) {
        // A day's share is the yearly charge over the days of its own year.
        QDate a = s.from;
        while (a < s.to) {
            const QDate yearEnd(a.year() + 1, 1, 1);
            const QDate b = earlierOf(s.to, yearEnd);
            CostPart part;
            part.from = a;
            part.to = b;
            part.days = int(a.daysTo(b));
            // The consumption field holds the day count, so days × price reads like the energy
            // parts.
            part.consumption = Decimal::fromInt(part.days);
            part.price = s.period->grundpreis;
            part.cost = s.period->grundpreis.scaled(part.days, QDate::isLeapYear(a.year()) ? 366 : 365);
            parts.append(part);
            a = b;
        }
    }
    return parts;
}

// A month that is not valid gives 1 January. The day is clamped to the month, so day 31 in April
// gives 30.04., and day 29 in February 2023 gives 28.02.
QDate billingStartIn(int year, int startDay, int startMonth)
{
    const QDate first(year, startMonth, 1);
    if (!first.isValid())
        return QDate(year, 1, 1);
    return QDate(year, startMonth, std::clamp(startDay, 1, first.daysInMonth()));
}

BillingPeriod billingPeriodOf(const QDate &day, int startDay, int startMonth)
{
    // Example with start 15.03.: the day 10.02.2024 lies before 15.03.2024, so the period is
    // 15.03.2023 to 15.03.2024. next is computed from start's year again, so a clamped 28.02.
    // start still ends on 29.02. in a leap year.
    QDate start = billingStartIn(day.year(), startDay, startMonth);
    if (day < start)
        start = billingStartIn(day.year() - 1, startDay, startMonth);
    return {start, billingStartIn(start.year() + 1, startDay, startMonth)};
}

QList<AdvanceDue> advancesDue(const QDate &from, const QDate &to, int dueDay, const QList<AdvancePeriod> &advances)
{
    QList<AdvanceDue> dues;
    if (!from.isValid() || !to.isValid() || to <= from)
        return dues;
    // The loop starts at the first of from's month so that a due day later in that month is not
    // missed. A due day before from is skipped, so with from 15.03. and dueDay 1 the first due
    // date is 01.04.
    for (QDate month(from.year(), from.month(), 1); month < to; month = month.addMonths(1)) {
        const QDate due(month.year(), month.month(), std::clamp(dueDay, 1, month.daysInMonth()));
        if (due < from || due >= to)
            continue;
        const AdvancePeriod *a = advanceAt(advances, due);
        if (a && !a->betrag.isZero())
            dues.append({due, a->betrag});
    }
    return dues;
}

QList<CostPart> seriesEnergyParts(const BillMeter &meter, const QDate &from, const QDate &to)
{
    QList<CostPart> parts;
    for (const PriceSegment &s : priceSegments(from, to, meter.tariffs.prices)) {
        CostPart part;
        part.from = s.from;
        part.to = s.to;
        part.days = int(s.from.daysTo(s.to));
        // valueAt is called without projection, so days the readings do not reach add nothing.
        const Decimal counted = valueAt(meter.series, s.to, false).total - valueAt(meter.series, s.from, false).total;
        part.consumption = meter.gas ? counted.times(meter.gasFactor) : counted;
        part.price = s.period->arbeitspreis;
        part.cost = part.consumption.times(part.price);
        parts.append(part);
    }
    return parts;
}

MeterBill computeMeterBill(const BillMeter &meter, const BillingPeriod &period, const QDate &today)
{
    MeterBill bill;
    bill.meter = meter;
    bill.period = period;
    const MeterSeries &series = meter.series;
    // A gas series cannot be turned into kWh without the factor, so the checks stop here before
    // anything is computed.
    if (meter.gas && !meter.factorKnown) {
        bill.status = MeterBill::NoGasFactor;
        return bill;
    }
    if (series.points.isEmpty()) {
        bill.status = MeterBill::NoReadings;
        return bill;
    }
    const QDate first = series.points.constFirst().date;
    const QDate last = series.points.constLast().date;
    // A meter put in during the period is billed from its first reading.
    const QDate start = laterOf(period.start, first);
    if (start >= period.next) {
        bill.status = MeterBill::NotStarted;
        return bill;
    }
    // The bill is running only when today lies in the period and the readings end before its end.
    // If the readings already reach period.next, the bill uses them as they are, even when today
    // is inside the period.
    bill.running = period.contains(today) && last < period.next;
    if (!bill.running && last < period.next) {
        bill.status = MeterBill::NotCovered;
        return bill;
    }

    // Unless the seasonal condition below holds, a running bill needs valueAt's projection to
    // period.next to report Hochgerechnet. Any other source ends the bill as NotCovered.
    if (bill.running && !(first <= last.addYears(-1) && period.next.addYears(-1) <= last) &&
        valueAt(series, period.next, true).source != ValueSource::Hochgerechnet) {
        bill.status = MeterBill::NotCovered; // one reading alone gives no rate to carry on with
        return bill;
    }

    // The running total at the start of a day. Up to the latest reading from the readings; after
    // it, for the running period, the same calendar days one year earlier when the readings
    // cover them, else the meter's average daily consumption of the 365 days before its latest point.
    const bool seasonal = bill.running && first <= last.addYears(-1) && period.next.addYears(-1) <= last;
    const SeriesValue atLast = valueAt(series, last, false);
    const auto totalAt = [&](const QDate &d) -> SeriesValue {
        if (d <= last)
            return valueAt(series, d, false);
        if (seasonal) {
            SeriesValue v = atLast;
            v.source = ValueSource::Hochgerechnet;
            // Example: the total at last (10.06.2024) is 5000, the total on 10.06.2023 is 4000 and
            // on 01.01.2024 is 4800. For 01.01.2025 this gives 5000 + (4800 − 4000) = 5800.
            v.total = atLast.total +
                      (valueAt(series, d.addYears(-1), false).total - valueAt(series, last.addYears(-1), false).total);
            return v;
        }
        SeriesValue v = valueAt(series, d, true);
        v.source = ValueSource::Hochgerechnet;
        return v;
    };
    const auto reading = [&](const QDate &d) {
        const SeriesValue v = totalAt(d);
        BillReading r;
        r.date = d;
        r.source = v.source;
        r.total = v.total;
        // Beyond the latest reading the counter goes on from what it last showed.
        r.stand = d <= last ? v.stand : atLast.stand + (v.total - atLast.total);
        return r;
    };
    const auto inUnit = [&](Decimal counted) { return meter.gas ? counted.times(meter.gasFactor) : counted; };

    bill.start = reading(start);
    bill.end = reading(period.next);
    // The part differences below telescope to this same raw difference. For gas each part is
    // multiplied and rounded on its own, so the parts can differ from this figure in the last
    // decimal.
    bill.consumption = inUnit(bill.end.total - bill.start.total);

    // Each price period's consumption from the readings around its first day: between two readings
    // that is their consumption split by days.
    for (const PriceSegment &s : priceSegments(start, period.next, meter.tariffs.prices)) {
        CostPart part;
        part.from = s.from;
        part.to = s.to;
        part.days = int(s.from.daysTo(s.to));
        part.consumption = inUnit(totalAt(s.to).total - totalAt(s.from).total);
        part.price = s.period->arbeitspreis;
        part.cost = part.consumption.times(part.price);
        bill.energy.append(part);
        bill.energyCost += part.cost;
    }
    bill.standing = standingCharge(start, period.next, meter.tariffs.prices);
    for (const CostPart &p : std::as_const(bill.standing))
        bill.standingCost += p.cost;
    bill.total = bill.energyCost + bill.standingCost;

    // Advances are counted from period.start, not from start, so a meter put in during the period
    // still shows every due date of the period.
    bill.advances = advancesDue(period.start, period.next, meter.dueDay.value_or(1), meter.tariffs.advances);
    for (const AdvanceDue &a : std::as_const(bill.advances))
        bill.advanceSum += a.amount;
    bill.difference = bill.total - bill.advanceSum;

    if (bill.running) {
        BillForecast f;
        f.lastReading = last;
        f.seasonal = seasonal;
        // This is zero when the latest reading is not after start.
        f.consumptionSoFar = last > start ? inUnit(atLast.total - bill.start.total) : Decimal();
        f.consumptionRest = bill.consumption - f.consumptionSoFar;
        for (const AdvanceDue &a : std::as_const(bill.advances)) {
            if (a.due <= today)
                f.paidSoFar += a.amount;
            else
                ++f.remainingDues;
        }
        // Example: total 1200, 500 paid, 7 due dates left gives (1200 − 500)/7 = 100. When no due
        // dates remain, nothing is set.
        if (f.remainingDues > 0)
            f.advanceNeeded = (bill.total - f.paidSoFar).scaled(1, f.remainingDues);
        bill.forecast = f;
    }
    return bill;
}

// Bills that are not Ok are left out of the sums but kept in meters. Consumption is only added
// within the same unit, so kWh and m³ are never mixed.
ObjectBill sumObjectBill(const BillingPeriod &period, QList<MeterBill> meters)
{
    ObjectBill o;
    o.period = period;
    for (const MeterBill &b : std::as_const(meters)) {
        if (b.status != MeterBill::Ok)
            continue;
        auto it =
            std::find_if(o.units.begin(), o.units.end(), [&](const UnitSum &u) { return u.unit == b.meter.unit; });
        if (it == o.units.end())
            o.units.append({b.meter.unit, b.consumption});
        else
            it->consumption += b.consumption;
        o.energyCost += b.energyCost;
        o.standingCost += b.standingCost;
        o.total += b.total;
        o.advanceSum += b.advanceSum;
        o.difference += b.difference;
    }
    o.meters = std::move(meters);
    return o;
}

bool loadBillMeter(Database &db, const QString &meterId, BillMeter *meter)
{
    MeterRecord record;
    // On any false return *meter is left as it was; m is only moved into it at the end.
    if (meterId.trimmed().isEmpty() || !db.tableExists(QStringLiteral("tab_zaehler")) ||
        loadMeter(db, meterId, &record) != LoadResult::Loaded)
        return false;
    BillMeter m;
    m.id = meterId;
    m.name = record.Bezeichnung;
    const ConsumptionUnit unit = consumptionUnitOf(record);
    m.gas = unit.gas;
    m.unit = unit.unit;
    // For an unknown factor, gasFactor falls back to 1. computeMeterBill stops such a gas meter
    // with NoGasFactor before the factor is used.
    m.factorKnown = unit.factor.has_value();
    m.gasFactor = unit.factor.value_or(Decimal::fromInt(1));
    MeterExtrasRecord extras;
    loadMeterExtras(db, meterId, &extras);
    m.startDay = extras.AbrechnungTag;
    m.startMonth = extras.AbrechnungMonat;
    m.dueDay = extras.AbschlagTag;

    m.series = loadMeterSeries(db, meterId);

    QList<TariffRow> tariffRows;
    QList<AdvanceRow> advanceRows;
    loadTariffRows(db, meterId, &tariffRows);
    loadAdvanceRows(db, meterId, &advanceRows);
    m.tariffs = tariffsFromRows(tariffRows, advanceRows);
    // A meter without price periods is billed at its one price, as its costs column is.
    if (m.tariffs.prices.isEmpty() && tariffRows.isEmpty()) {
        if (const auto kosten = Decimal::fromText(record.Kosten); kosten && !kosten->isNegative())
            m.tariffs.prices.append({QString(), QDate(kFirstYear, 1, 1), *kosten, Decimal(), QString()});
    }
    *meter = std::move(m);
    return true;
}

} // namespace zx
