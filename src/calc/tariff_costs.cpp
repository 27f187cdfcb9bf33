#include "calc/tariff_costs.h"

#include "calc/billing.h"
#include "platform/date_text.h"
#include "store/tariffs.h"

namespace zx {

QList<PricePeriod> meterPricePeriods(Database &db, const QString &meterId)
{
    if (!hasTariffRows(db, meterId))
        return {};
    QList<TariffRow> rows;
    loadTariffRows(db, meterId, &rows);
    return tariffsFromRows(rows, {}).prices;
}

std::optional<Decimal> shownFigure(QStringView text)
{
    const QStringView t = text.trimmed();
    return t.isEmpty() ? std::nullopt : Decimal::fromText(t);
}

std::optional<Decimal> periodCost(const QList<PricePeriod> &prices, const QDate &from, const QDate &to, Decimal amount)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    // A reading of the same day as the one before is priced at that day's price.
    if (from == to)
        return amount.times(priceAt(prices, to)->arbeitspreis);
    return from < to ? intervalCost(from, to, amount, prices) : intervalCost(to, from, amount, prices);
}

void pricePeriodRow(const QList<PricePeriod> &prices, const QDate &previous, ReadingRow &row, PricedSums &sums)
{
    // Each row's interval runs from the row before (the meter's start for the first) to its own
    // day; its shown consumption is priced as the single price prices it today.
    const QDate date = row.date;
    const auto verbrauch = shownFigure(row.cells.value(CellVerbrauch));
    const std::optional<Decimal> cost = verbrauch ? periodCost(prices, previous, date, *verbrauch) : std::nullopt;
    if (cost) {
        sums.cost += *cost;
        sums.consumption += *verbrauch;
    }
    if (row.cells.size() > CellKostenMonat + 1) {
        // With a price per period an interval without its days has no price to go by.
        row.cells[CellKosten] = cost ? cost->toDisplay(2) : QString();
        const auto monat = shownFigure(row.cells.value(CellMonat));
        const std::optional<Decimal> monthCost =
            cost && monat ? periodCost(prices, previous, date, *monat) : std::nullopt;
        row.cells[CellKostenMonat] = monthCost ? monthCost->toDisplay(2) : QString();
    }
}

void pricePeriodSummary(ReadingSummary &s, const PricedSums &sums, const QString &currencySymbol)
{
    if (s.outcome != ReadingSummary::Summary || sums.consumption.isZero())
        return;
    // The averages at the mean price the readings were bought at.
    const auto priced = [&](const QString &amount) -> QString {
        const auto v = Decimal::fromText(amount);
        return v ? v->times(sums.cost).dividedBy(sums.consumption).toDisplay(2) : QString();
    };
    s.monthlyCost = priced(s.monthly);
    s.yearlyCost = priced(s.yearly);
    s.text = summaryText(s, currencySymbol);
}

void applyPricePeriods(Database &db, const QString &meterId, const MeterCalcFields &meter, ReadingTable &table,
                       const QString &currencySymbol)
{
    if (table.rows.isEmpty())
        return;
    const QList<PricePeriod> prices = meterPricePeriods(db, meterId);
    if (prices.isEmpty())
        return;
    PricedSums sums;
    QDate previous = readDate(meter.AnfangsDatum);
    for (ReadingRow &row : table.rows) {
        pricePeriodRow(prices, previous, row, sums);
        previous = row.date;
    }
    pricePeriodSummary(table.summary, sums, currencySymbol);
}

} // namespace zx
