/*
 * Builds a meter's running-total series and reads values from it at dates. buildMeterSeries sorts
 * readings and exchanges, emits an optional start point, then merges both lists by date. Each
 * point gets a step from the previous counter reading and a cumulative total, with rollovers
 * recognised from the counter's digits. valueAt searches only the dated points and returns a
 * point's total, interpolates between two points, or projects past the last one.
 */
#include "calc/meter_series.h"

#include "platform/date_text.h"

#include <algorithm>

namespace zx {

namespace {

Decimal counterRange(int digits)
{
    // digits is limited to 1..12 in buildMeterSeries, so the largest range, 10^12, still fits in
    // qint64 as millionths (10^18).
    qint64 range = 1;
    for (int i = 0; i < digits; ++i)
        range *= 10;
    return Decimal::fromInt(range);
}

Decimal distance(Decimal a, Decimal b)
{
    return a > b ? a - b : b - a;
}

// A counter of known digits shows nothing at or beyond its range: it has wrapped.
Decimal wrapped(Decimal stand, const std::optional<int> &digits)
{
    if (!digits)
        return stand;
    const Decimal range = counterRange(*digits);
    // Only values at or above the range are reduced: with 5 digits an interpolated 100015 becomes
    // 15, while negative stands are left as they are.
    while (stand >= range)
        stand -= range;
    return stand;
}

// The dated points in order: indices into points.
QList<int> datedPoints(const MeterSeries &series)
{
    QList<int> dated;
    dated.reserve(series.points.size());
    for (int i = 0; i < series.points.size(); ++i)
        if (series.points.at(i).date.isValid())
            dated.append(i);
    return dated;
}

} // namespace

Decimal rolloverStep(int digits, Decimal before, Decimal after)
{
    // With 5 digits, 99990 followed by 10 gives 100000 - 99990 + 10 = 20.
    return counterRange(digits) - before + after;
}

MeterSeriesInput seriesInputFromQuery(const QList<ReadingQueryRow> &rows)
{
    MeterSeriesInput input;
    if (rows.isEmpty())
        return input;
    // The start is taken from the first row. Rows whose date or stand cannot be read are dropped
    // rather than failing the whole input.
    input.startDate = readDate(rows.constFirst().AnfangsDatum);
    input.startStand = Decimal::fromText(rows.constFirst().Anfangsstand);
    input.readings.reserve(rows.size());
    for (const ReadingQueryRow &row : rows) {
        const QDate date = readDate(row.Datum);
        const auto stand = Decimal::fromText(row.Stand);
        if (date.isValid() && stand)
            input.readings.append({row.Daten_ID, date, *stand});
    }
    return input;
}

MeterSeries buildMeterSeries(const MeterSeriesInput &input)
{
    MeterSeries series;
    series.digits = input.digits;
    // Digit counts outside 1..12 are dropped, which also turns off rollover handling.
    if (series.digits && (*series.digits < 1 || *series.digits > 12))
        series.digits.reset();

    QList<SeriesReading> readings = input.readings;
    std::stable_sort(readings.begin(), readings.end(),
                     [](const SeriesReading &a, const SeriesReading &b) { return a.date < b.date; });
    QList<CounterExchange> exchanges;
    for (const CounterExchange &e : input.exchanges)
        if (e.date.isValid())
            exchanges.append(e);
    std::stable_sort(exchanges.begin(), exchanges.end(),
                     [](const CounterExchange &a, const CounterExchange &b) { return a.date < b.date; });

    series.points.reserve(readings.size() + exchanges.size() + 1);
    std::optional<Decimal> previous;
    Decimal total;

    if (input.startStand) {
        SeriesPoint start;
        start.kind = SeriesPoint::Start;
        start.date = input.startDate;
        // A reading dated before the meter's start still counts from the start reading, but the
        // start cannot stand in the series' date order then.
        const QDate firstEvent =
            std::min(readings.isEmpty() ? QDate() : readings.constFirst().date,
                     exchanges.isEmpty() ? QDate() : exchanges.constFirst().date,
                     [](const QDate &a, const QDate &b) { return a.isValid() && (!b.isValid() || a < b); });
        // firstEvent is the earlier valid date of the first reading and the first exchange. A
        // start dated after it becomes undated: it stays first in points and still sets previous,
        // but valueAt skips it.
        if (firstEvent.isValid() && start.date.isValid() && firstEvent < start.date)
            start.date = QDate();
        start.stand = *input.startStand;
        series.points.append(start);
        previous = *input.startStand;
    }

    // The plausibility limit is a tenth of the counter's range, for example 10000 for 5 digits.
    const std::optional<Decimal> rolloverLimit =
        series.digits ? std::optional<Decimal>(counterRange(*series.digits).scaled(1, 10)) : std::nullopt;

    auto addReading = [&](const SeriesReading &r) {
        SeriesPoint p;
        p.kind = SeriesPoint::Reading;
        p.id = r.id;
        p.date = r.date;
        p.stand = r.stand;
        if (previous) {
            p.step = r.stand - *previous;
            if (p.step.isNegative() && series.digits) {
                const Decimal wrap = rolloverStep(*series.digits, *previous, r.stand);
                // A negative step becomes a rollover when the user declared it or the wrap is
                // small. 99990 -> 10 wraps to 20, which is below 10000; 50000 -> 40000 would wrap
                // to 90000, so it stays a step of -10000.
                if (input.rolloverReadingIds.contains(r.id) || wrap < *rolloverLimit) {
                    p.step = wrap;
                    p.rollover = true;
                }
            }
        }
        total += p.step;
        p.total = total;
        previous = r.stand;
        series.points.append(p);
    };
    auto addExchange = [&](const CounterExchange &e) {
        SeriesPoint p;
        p.kind = SeriesPoint::Exchange;
        p.id = e.id;
        p.date = e.date;
        p.stand = e.newStart;
        if (previous)
            p.step = e.oldFinal - *previous;
        total += p.step;
        p.total = total;
        previous = e.newStart;
        series.points.append(p);
    };

    qsizetype r = 0;
    // Readings are merged in date order. A same-day reading goes before the exchange when it is
    // nearer the old final than the new start (ties included), so it is measured against the old
    // counter.
    for (const CounterExchange &e : std::as_const(exchanges)) {
        // Readings before the exchange day, and those of that day that read like the old counter.
        while (r < readings.size() &&
               (readings.at(r).date < e.date ||
                (readings.at(r).date == e.date &&
                 distance(readings.at(r).stand, e.oldFinal) <= distance(readings.at(r).stand, e.newStart))))
            addReading(readings.at(r++));
        addExchange(e);
    }
    while (r < readings.size())
        addReading(readings.at(r++));
    return series;
}

SeriesValue valueAt(const MeterSeries &series, const QDate &date, bool allowProjection)
{
    SeriesValue value;
    if (!date.isValid())
        return value;
    const QList<int> dated = datedPoints(series);
    if (dated.isEmpty())
        return value;

    // The first dated point after the day.
    const auto afterIt = std::upper_bound(dated.cbegin(), dated.cend(), date,
                                          [&](const QDate &d, int index) { return d < series.points.at(index).date; });
    const qsizetype afterPos = afterIt - dated.cbegin();

    if (afterPos > 0) {
        const int before = dated.at(afterPos - 1);
        const SeriesPoint &p0 = series.points.at(before);
        // With several points on that day, p0 is the last of them, so an exchange after a same-day
        // reading yields the new counter's stand.
        if (p0.date == date) {
            value.source = ValueSource::Abgelesen;
            value.total = p0.total;
            value.stand = p0.stand;
            value.before = before;
            return value;
        }
        if (afterPos < dated.size()) {
            const int after = dated.at(afterPos);
            const SeriesPoint &p1 = series.points.at(after);
            const qint64 span = p0.date.daysTo(p1.date);
            // span is positive because p1 lies after the date and p0 before it. Totals of 100 on
            // the 1st and 400 on the 31st give 100 + 300 x 10 / 30 = 200 on the 11th.
            const Decimal delta = (p1.total - p0.total).scaled(p0.date.daysTo(date), span);
            value.source = ValueSource::Interpoliert;
            value.total = p0.total + delta;
            value.stand = wrapped(p0.stand + delta, series.digits);
            value.before = before;
            value.after = after;
            return value;
        }
        if (!allowProjection)
            return value;
        // After the last point: the average daily consumption of the 365 days up to it.
        const QDate windowStart = p0.date.addDays(-365);
        const SeriesPoint &first = series.points.at(dated.constFirst());
        QDate from = first.date;
        Decimal fromTotal = first.total;
        if (first.date < windowStart) {
            // This call has projection off, so it cannot recurse further. windowStart lies
            // strictly between the first dated point and p0, so the value is either read or
            // interpolated.
            const SeriesValue atStart = valueAt(series, windowStart, false);
            if (atStart.source != ValueSource::None) {
                from = windowStart;
                fromTotal = atStart.total;
            }
        }
        const qint64 days = from.daysTo(p0.date);
        // A single dated point, or dated points all on one day, gives no rate and leaves source
        // None.
        if (days <= 0)
            return value;
        // For example, 365 consumed over the window is 1 per day, so a date 10 days past p0 adds
        // 10.
        const Decimal delta = (p0.total - fromTotal).scaled(p0.date.daysTo(date), days);
        value.source = ValueSource::Hochgerechnet;
        value.total = p0.total + delta;
        value.stand = wrapped(p0.stand + delta, series.digits);
        value.before = before;
        value.rateFrom = from;
        return value;
    }
    return value; // before the first point
}

} // namespace zx
