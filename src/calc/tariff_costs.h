#pragma once

#include "calc/reading_table.h"

#include <QString>

// The costs of the readings table when the meter has price periods: each interval's consumption
// split over the periods by days, each part at its price, and the averages from those costs.
// A meter without price periods keeps the figures of its one price (Kosten) untouched.
namespace zx {

class Database;

// Reads the meter's price periods and, when there are usable ones, puts the period costs into the
// Kosten and Ø Kosten cells of `table` (when it has them) and into the summary's costs. Throws
// DbError.
void applyPricePeriods(Database &db, const QString &meterId, const MeterCalcFields &meter, ReadingTable &table,
                       const QString &currencySymbol);

} // namespace zx
