#pragma once

#include "calc/billing.h"
#include "calc/reading_table.h"

#include <QDate>
#include <QList>
#include <QString>

// The costs of the readings table when the meter has price periods: each interval's consumption
// split over the periods by days, each part at its price, and the averages from those costs.
// A meter without price periods keeps the figures of its one price (Kosten) untouched.
namespace zx {

class Database;

// The meter's usable price periods; empty when it has none (its one price, Kosten, holds). Throws
// DbError.
QList<PricePeriod> meterPricePeriods(Database &db, const QString &meterId);

// A shown figure as a number; none for an empty cell.
std::optional<Decimal> shownFigure(QStringView text);
// The cost of `amount` over the days from one reading to the next (either order; a single day at
// that day's price); none without both days or a price for them.
std::optional<Decimal> periodCost(const QList<PricePeriod> &prices, const QDate &from, const QDate &to, Decimal amount);

// Prices one row's shown consumption over its interval, from `previous` (the day of the row before,
// the meter's start for the first) to its day: puts the costs into its Kosten and Ø Kosten cells
// (when it has them) and adds to `sums`.
void pricePeriodRow(const QList<PricePeriod> &prices, const QDate &previous, ReadingRow &row, PricedSums &sums);
// The summary's costs at the mean price of the priced rows.
void pricePeriodSummary(ReadingSummary &summary, const PricedSums &sums, const QString &currencySymbol);

// Reads the meter's price periods and, when there are usable ones, puts the period costs into the
// Kosten and Ø Kosten cells of `table` (when it has them) and into the summary's costs. Throws
// DbError.
void applyPricePeriods(Database &db, const QString &meterId, const MeterCalcFields &meter, ReadingTable &table,
                       const QString &currencySymbol);

} // namespace zx
