/*
 * Builds the key-date answer from valueAt with projection allowed, and adds the series points it
 * was derived from so the figure can be explained.
 */
#include "calc/key_date.h"

namespace zx {

KeyDateValue keyDateValue(const MeterSeries &series, const QDate &date)
{
    KeyDateValue k;
    k.date = date;
    if (!date.isValid())
        return k;
    const SeriesValue v = valueAt(series, date, true);
    const auto point = [&](int index) -> const SeriesPoint * {
        return index >= 0 && index < series.points.size() ? &series.points.at(index) : nullptr;
    };
    // point() maps -1 and out-of-range indices to null; any case that needs a missing point
    // returns early with source still None.
    const SeriesPoint *before = point(v.before);
    const SeriesPoint *after = point(v.after);
    switch (v.source) {
    case ValueSource::None:
        return k;
    case ValueSource::Abgelesen:
        if (!before)
            return k;
        k.fromDate = before->date;
        k.fromStand = before->stand;
        break;
    case ValueSource::Interpoliert:
        if (!before || !after)
            return k;
        k.fromDate = before->date;
        k.fromStand = before->stand;
        k.toDate = after->date;
        k.toStand = after->stand;
        break;
    case ValueSource::Hochgerechnet: {
        if (!before)
            return k;
        k.fromDate = v.rateFrom;
        k.toDate = before->date;
        k.toStand = before->stand;
        // The daily rate is recovered from the projected delta: last total 1000, and a projected
        // total of 1050 ten days later, gives 5 per day.
        const qint64 days = before->date.daysTo(date);
        if (days > 0)
            k.dailyConsumption = (v.total - before->total).scaled(1, days);
        break;
    }
    }
    k.source = v.source;
    k.stand = v.stand;
    k.total = v.total;
    return k;
}

} // namespace zx
