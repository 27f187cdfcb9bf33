#pragma once

#include "calc/decimal.h"
#include "store/readings.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The consumption history of one meter as one running total: every dated reading, and every
// exchange of the counter, as a point with the consumption since the meter's start. A counter
// that was replaced or rolled over keeps counting in this total, so the consumption between any
// two days is the difference of two totals. Bills, year views and readings at a key date all
// read the meter through this.
namespace zx {

// A counter replaced on a day: the old counter's last reading and the new counter's first.
struct CounterExchange
{
    QString id; // key of the stored exchange
    QDate date;
    Decimal oldFinal;
    Decimal newStart;
};

// One reading as the series takes it; readings without a valid date or number are left out.
struct SeriesReading
{
    QString id; // Daten_ID
    QDate date;
    Decimal stand;
};

struct MeterSeriesInput
{
    QDate startDate;                   // the meter's start; invalid: the series starts at its first reading
    std::optional<Decimal> startStand; // the meter's start reading
    QList<SeriesReading> readings;     // in date order (the order of the readings query)
    QList<CounterExchange> exchanges;  // any order
    // Digits of the counter before the decimal point; a lower reading whose wrap-around
    // consumption is plausible (below a tenth of the counter's range) is taken as a rollover.
    std::optional<int> digits;
    // Readings the user declared a rollover; with known digits only.
    QSet<QString> rolloverReadingIds;
};

struct SeriesPoint
{
    enum Kind { Start, Reading, Exchange };
    Kind kind = Reading;
    QString id; // Daten_ID or the exchange's key; empty for the start
    QDate date;
    // What the counter showed: the reading; for an exchange the new counter's start reading.
    Decimal stand;
    // Consumption since the point before, in the meter's unit, an exchange or rollover taken
    // into account (for an exchange: old final reading - reading before). Zero for the first point.
    Decimal step;
    Decimal total;         // consumption since the first point
    bool rollover = false; // the reading is lower than the one before because the counter wrapped
};

struct MeterSeries
{
    QList<SeriesPoint> points; // first the start (when known), then readings and exchanges by date
    std::optional<int> digits;
};

// The readings of a readings query as the series takes them (the meter's start from its first row).
MeterSeriesInput seriesInputFromQuery(const QList<ReadingQueryRow> &rows);

MeterSeries buildMeterSeries(const MeterSeriesInput &input);

// 10^digits - before + after, the consumption of a counter that wrapped from `before` to `after`.
Decimal rolloverStep(int digits, Decimal before, Decimal after);

// How a figure at a date was obtained.
enum class ValueSource { None, Abgelesen, Interpoliert, Hochgerechnet };

struct SeriesValue
{
    ValueSource source = ValueSource::None;
    Decimal total; // consumption since the series' first point, up to the end of that day
    Decimal stand; // what the counter in place that day showed (or would have shown)
    // The points the value came from (indices into points): the reading itself (before),
    // the two around the date (before, after), or for a projection the latest point (before)
    // with the rate taken from rateFrom up to it.
    int before = -1;
    int after = -1;
    QDate rateFrom;
};

// The running total at the end of a day: the point of that day (abgelesen), else linear by days
// between the points around it (interpoliert), else - after the last point and when
// `allowProjection` - the last point plus the average daily consumption of the 365 days before it
// (hochgerechnet). Before the first point, or without points, the source is None.
SeriesValue valueAt(const MeterSeries &series, const QDate &date, bool allowProjection = true);

} // namespace zx
