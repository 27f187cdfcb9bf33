#pragma once

#include "calc/decimal.h"
#include "calc/meter_series.h"

#include <QDate>

// The counter's stand at a key date ("Stand zum Stichtag"): the reading of that day, else the
// value between the readings around it, else a projection of the average daily consumption of
// the last 365 days before the latest reading - with the readings it came from, so the window can
// say how the figure was obtained.
namespace zx {

struct KeyDateValue
{
    ValueSource source = ValueSource::None; // None: the date lies before the first reading
    QDate date;
    Decimal stand; // what the counter showed (or would have shown) at the end of that day
    Decimal total; // consumption since the series' first point
    // Abgelesen: the reading (from). Interpoliert: the points before and after the date.
    // Hochgerechnet: the latest point (to) and the first day of the average's period (fromDate).
    QDate fromDate;
    Decimal fromStand;
    QDate toDate;
    Decimal toStand;
    // Hochgerechnet: the average consumption per day the projection used.
    Decimal dailyConsumption;
};

KeyDateValue keyDateValue(const MeterSeries &series, const QDate &date);

} // namespace zx
