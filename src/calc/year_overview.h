#pragma once

#include "calc/decimal.h"
#include "calc/meter_series.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The year overview: a meter's (or an object's meters') consumption per month, one row per
// calendar or billing year, with the row's total and its change against the year before. The
// month values come from the meter's running total (MeterSeries) at the ends of the months, so a
// counter exchange or rollover counts once, as everywhere else.
namespace zx {

class Database;

inline constexpr int kMonthsPerYear = 12;

// One meter as the overview takes it.
struct YearOverviewMeter
{
    QString id;
    QString name;
    // The unit the overview counts in: "kWh" for a gas meter, else the meter's Einheit (trimmed).
    QString unit;
    bool gas = false;
    // What one unit of the counter is in the overview's unit: Zusatzzahl x Brennwert for a gas
    // meter, 1 otherwise. Absent when a gas meter's factors are no numbers: no values then.
    std::optional<Decimal> factor = Decimal::fromInt(1);
    // Start of the meter's billing year (01.01.: calendar years).
    int billingDay = 1;
    int billingMonth = 1;
    MeterSeries series;
};

struct YearCell
{
    std::optional<Decimal> value; // empty: the month lies (partly) outside the readings
    // A month end had no reading of its own and was interpolated between the readings around it.
    bool interpolated = false;
    // Meters of the block that have no value for this month (an object's sum is then partial).
    int missingMeters = 0;
};

struct YearRow
{
    int year = 0; // the year the (billing) year starts in
    QDate start;  // first day
    QDate end;    // last day
    std::array<YearCell, kMonthsPerYear> months;
    // The sum of the month values as shown (rounded to the block's decimals); absent when no month
    // has a value.
    std::optional<Decimal> total;
    bool complete = false; // every month has a value from every meter
    // (total - total before) / total before x 100, one decimal; only when this and the year before
    // are complete and the year before's total is not zero.
    std::optional<Decimal> changePercent;
    bool interpolated() const;
};

// The meters of one unit, summed.
struct YearBlock
{
    QString unit;
    int decimals = 1; // 2 for kWh of gas meters, 1 otherwise, as the readings table shows them
    int billingDay = 1;
    int billingMonth = 1;
    QStringList meterIds;
    QStringList meterNames;
    QList<YearRow> rows; // oldest first
    bool calendarYears() const { return billingDay == 1 && billingMonth == 1; }
    // The first day of month `index` (0 to 11) of the (billing) year starting in `year`; a billing
    // day beyond a month's length is that month's last day.
    QDate monthStart(int year, int index) const;
};

struct YearOverview
{
    QList<YearBlock> blocks; // one per unit, in the order the units first occur among the meters
};

// The overview of these meters: meters of one unit are summed in one block, never mixed with
// another unit. A block counts in billing years when all its meters share a billing start other
// than 01.01., else in calendar years. Month values are interpolated by days at the months' ends
// and never projected: a month before the first or after the last reading stays empty.
YearOverview computeYearOverview(const QList<YearOverviewMeter> &meters);

// A meter as the overview takes it from the database: its fields, billing start, counter digits and
// readings. False when the meter cannot be read. Throws DbError.
bool loadYearOverviewMeter(Database &db, const QString &meterId, YearOverviewMeter *meter);
// The meters of an object in list order. Throws DbError.
QList<YearOverviewMeter> loadObjectYearOverviewMeters(Database &db, const QString &objectId);

} // namespace zx
