#pragma once

#include "calc/meter_series.h"

#include <QString>

// Reads a meter's running total from the file: its readings, its counter exchanges, its digits and
// the readings declared a rollover. Every view that reads consumption from the series loads it here,
// so an exchange or a rollover counts the same in all of them.
namespace zx {

class Database;
struct MeterRecord;

// What a meter's consumption is counted in: "kWh" for a gas meter (its cubic metres times
// Zusatzzahl x Brennwert), else its Einheit. A gas meter whose factors are no numbers or out of
// any real range (a damaged file) has no factor: its consumption cannot be given.
struct ConsumptionUnit
{
    QString unit;
    bool gas = false;
    std::optional<Decimal> factor = Decimal::fromInt(1);
};
ConsumptionUnit consumptionUnitOf(const MeterRecord &meter);

// The series input of one meter; empty for an unknown meter or a file without readings. Exchanges
// whose date or figures cannot be read are left out (the readings table leaves them out too).
// Throws DbError.
MeterSeriesInput loadMeterSeriesInput(Database &db, const QString &meterId);

// buildMeterSeries(loadMeterSeriesInput(db, meterId)). Throws DbError.
MeterSeries loadMeterSeries(Database &db, const QString &meterId);

} // namespace zx
