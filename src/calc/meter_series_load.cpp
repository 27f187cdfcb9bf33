/*
 * Gathers what buildMeterSeries needs for one meter from the database, and gives each meter its
 * consumption unit and gas factor. loadMeterSeriesInput takes readings and the start from the
 * readings query and falls back to the meter record for the start. It then adds digits, readable
 * exchanges and declared rollovers; loadMeterSeries only passes the result on.
 */
#include "calc/meter_series_load.h"

#include "platform/date_text.h"
#include "store/database.h"
#include "store/exchanges.h"
#include "store/meter_extras.h"
#include "store/meters.h"
#include "store/readings.h"

namespace zx {

namespace {

// Far above any real correction factor or calorific value, and their product.
const Decimal kMaxGasFactor = Decimal::fromInt(1000);

} // namespace

ConsumptionUnit consumptionUnitOf(const MeterRecord &meter)
{
    ConsumptionUnit u;
    u.gas = meter.ZaehlerTyp == MeterTypeGas;
    if (!u.gas) {
        u.unit = meter.Einheit.trimmed();
        return u;
    }
    u.unit = QStringLiteral("kWh");
    const auto z = Decimal::fromText(meter.Zusatzzahl);
    const auto b = Decimal::fromText(meter.Brennwert);
    // Both factors must be readable, non-negative and at most 1000, and so must their product:
    // 0,95 x 11,2 gives 10,64 kWh per cubic metre. Otherwise factor is empty, while non-gas meters
    // keep the default 1.
    const bool usable = z && b && !z->isNegative() && !b->isNegative() && *z <= kMaxGasFactor && *b <= kMaxGasFactor &&
                        z->times(*b) <= kMaxGasFactor;
    u.factor = usable ? std::optional<Decimal>(z->times(*b)) : std::nullopt;
    return u;
}

MeterSeriesInput loadMeterSeriesInput(Database &db, const QString &meterId)
{
    MeterSeriesInput input;
    if (meterId.trimmed().isEmpty())
        return input;
    // Without a readings table the input stays empty instead of running the query.
    if (db.tableExists(QStringLiteral("tab_daten")))
        input = seriesInputFromQuery(queryReadings(db, meterId));
    if (input.readings.isEmpty() && !input.startStand) {
        // A meter without readings still has its start, which an exchange counts from.
        MeterRecord meter;
        if (db.tableExists(QStringLiteral("tab_zaehler")) && loadMeter(db, meterId, &meter) == LoadResult::Loaded) {
            input.startDate = readDate(meter.AnfangsDatum);
            input.startStand = Decimal::fromText(meter.AnfangsStand);
        }
    }
    MeterExtrasRecord extras;
    loadMeterExtras(db, meterId, &extras);
    input.digits = extras.Stellen;
    for (const ExchangeRecord &e : queryExchanges(db, meterId)) {
        const QDate date = readDate(e.Datum);
        const auto oldFinal = Decimal::fromText(e.AltEndstand);
        const auto newStart = Decimal::fromText(e.NeuAnfangsstand);
        if (date.isValid() && oldFinal && newStart)
            input.exchanges.append({e.Wechsel_ID, date, *oldFinal, *newStart});
    }
    input.rolloverReadingIds = queryRolloverReadingIds(db, meterId);
    return input;
}

MeterSeries loadMeterSeries(Database &db, const QString &meterId)
{
    return buildMeterSeries(loadMeterSeriesInput(db, meterId));
}

} // namespace zx
