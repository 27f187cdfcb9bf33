#include "calc/tariff_costs.h"

#include "calc/billing.h"
#include "platform/date_text.h"
#include "store/tariffs.h"

namespace zx {

namespace {

std::optional<Decimal> cellValue(const ReadingRow &row, ReadingCell cell)
{
    const QString text = row.cells.value(cell).trimmed();
    return text.isEmpty() ? std::nullopt : Decimal::fromText(text);
}

} // namespace

void applyPricePeriods(Database &db, const QString &meterId, const MeterCalcFields &meter, ReadingTable &table,
                       const QString &currencySymbol)
{
    if (table.rows.isEmpty() || !hasTariffRows(db, meterId))
        return;
    QList<TariffRow> rows;
    loadTariffRows(db, meterId, &rows);
    const QList<PricePeriod> prices = tariffsFromRows(rows, {}).prices;
    if (prices.isEmpty())
        return;

    // Each row's interval runs from the row before (the meter's start for the first) to its own
    // day; its shown consumption is priced as the single price prices it today.
    Decimal costSum;
    Decimal consumptionSum;
    QDate previous = readDate(meter.AnfangsDatum);
    // A reading of the same day as the one before is priced at that day's price.
    const auto costOf = [&](const QDate &from, const QDate &to, Decimal amount) -> std::optional<Decimal> {
        if (!from.isValid() || !to.isValid())
            return std::nullopt;
        if (from == to)
            return amount.times(priceAt(prices, to)->arbeitspreis);
        return from < to ? intervalCost(from, to, amount, prices) : intervalCost(to, from, amount, prices);
    };
    for (ReadingRow &row : table.rows) {
        const QDate date = row.date;
        const auto verbrauch = cellValue(row, CellVerbrauch);
        const std::optional<Decimal> cost = verbrauch ? costOf(previous, date, *verbrauch) : std::nullopt;
        if (cost) {
            costSum += *cost;
            consumptionSum += *verbrauch;
        }
        if (row.cells.size() > CellKostenMonat + 1) {
            // With a price per period an interval without its days has no price to go by.
            row.cells[CellKosten] = cost ? cost->toDisplay(2) : QString();
            const auto monat = cellValue(row, CellMonat);
            const std::optional<Decimal> monthCost = cost && monat ? costOf(previous, date, *monat) : std::nullopt;
            row.cells[CellKostenMonat] = monthCost ? monthCost->toDisplay(2) : QString();
        }
        previous = date;
    }

    ReadingSummary &s = table.summary;
    if (s.outcome != ReadingSummary::Summary || consumptionSum.isZero())
        return;
    // The averages at the mean price the readings were bought at.
    const auto priced = [&](const QString &amount) -> QString {
        const auto v = Decimal::fromText(amount);
        return v ? v->times(costSum).dividedBy(consumptionSum).toDisplay(2) : QString();
    };
    s.monthlyCost = priced(s.monthly);
    s.yearlyCost = priced(s.yearly);
    s.text = summaryText(s, currencySymbol);
}

} // namespace zx
