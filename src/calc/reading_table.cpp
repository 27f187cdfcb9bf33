/*
 * Turns a meter's stored readings into display rows (date, stand, consumption, monthly average,
 * optional costs, remark) and a one-line summary of average consumption. Meters without exchanges
 * or rollovers compare each reading with the stored stand and date before it, either over a whole
 * query list or one index at a time through CompactReadingTable. Meters with exchanges or
 * rollovers go through buildMeterSeries, whose running total decides every consumption, and
 * exchange rows are interleaved among the readings. buildReadingTable reads the extras and meter
 * fields, computes all rows, then the summary and price periods. buildLazyReadingTable avoids
 * building rows for such plain meters and computes only the last row for the summary.
 */
#include "calc/reading_table.h"

#include "calc/formulas.h"
#include "calc/meter_series.h"
#include "calc/number_text.h"
#include "calc/tariff_costs.h"

#include "platform/date_text.h"
#include "store/database.h"
#include "store/meter_extras.h"

#include <QDate>

#include <QHash>

#include <cstdlib>

namespace zx {

namespace {

// A reading's date and its display text.
struct RowDate
{
    QDate date;
    QString display;
};

// The date is parsed once and kept together with its display text, so a row's date and its date
// cell come from the same parse.
RowDate readRowDate(const QString &text)
{
    RowDate r;
    r.date = readDate(text);
    r.display = dateToDisplay(r.date);
    return r;
}

// The meter type is stored as text. Only the integer 1 selects the gas calculations, and text that
// is not a number counts as not gas.
bool isGasMeter(const QString &zaehlerTyp)
{
    bool ok = false;
    const int type = zaehlerTyp.toInt(&ok);
    return ok && type == 1;
}

} // namespace

// Only cells from CellStand up to the one before the remark hold figures. An empty cell, such as
// an average without dates, gives no value rather than zero, and the display-form comma is read by
// readDecimal.
std::optional<double> ReadingRow::figure(ReadingCell cell) const
{
    // The remark is always the last cell: without the cost columns the cost cells do not exist.
    if (cell < CellStand || cell >= cells.size() - 1)
        return std::nullopt;
    const QString &text = cells.at(cell);
    return text.isEmpty() ? std::nullopt : readDecimal(text);
}

// There are eight columns with costs and six without. A row has one cell fewer than there are
// columns, since its cells leave out Nr.
QList<ReadingColumn> readingColumns(bool withCosts)
{
    QList<ReadingColumn> columns;
    columns.reserve(8);
    columns.append({QStringLiteral("Nr"), Qt::AlignLeft});
    columns.append({QStringLiteral("Datum"), Qt::AlignLeft});
    columns.append({QStringLiteral("Zählerstand"), Qt::AlignRight});
    columns.append({QStringLiteral("Verbrauch"), Qt::AlignRight});
    columns.append({QStringLiteral("Ø Monat"), Qt::AlignRight});
    if (withCosts) {
        columns.append({QStringLiteral("Kosten"), Qt::AlignRight});
        columns.append({QStringLiteral("Ø Kosten"), Qt::AlignRight});
    }
    columns.append({QStringLiteral("Bemerkung"), Qt::AlignLeft});
    return columns;
}

namespace {

// The consumption cell of a row of a meter without exchanges and rollovers.
QString verbrauchText(QStringView previousStand, QStringView stand, const ReadingQueryRow &meter, bool gas)
{
    // Gas consumption is converted to kWh with the reading's Zusatzzahl and Brennwert. Other
    // meters get the plain consumption between the two stored stands.
    return gas ? gasConsumptionKwh(previousStand, stand, meter.Zusatzzahl, meter.Brennwert)
               : consumption(previousStand, stand);
}

// A row of a meter without exchanges and rollovers: compared with the stand and date before it as
// stored (not as the rounded cell texts), an empty date leaving the average empty.
ReadingRow plainRow(QStringView id, const RowDate &rowDate, QStringView stand, QStringView bemerkung,
                    QStringView previousStand, const QDate &previousDate, const ReadingQueryRow &meter, bool gas,
                    bool withCosts)
{
    const QDate &date = rowDate.date;
    ReadingRow r;
    r.Daten_ID = id.toString();
    r.date = date;
    QStringList &cells = r.cells;
    // The layout is date, stand, consumption, average, then the two cost cells only with costs,
    // then the remark: 7 cells, or 5 without costs.
    cells.reserve(withCosts ? 7 : 5);
    cells.append(rowDate.display);
    // Gas stands show three decimals, others one. For example, stored "12345.67" shows as
    // "12345,7", while the consumption below still uses the unrounded stored text.
    cells.append(formatDecimal(stand, 0, gas ? 3 : 1));
    const QString verbrauch = verbrauchText(previousStand, stand, meter, gas);
    cells.append(verbrauch);
    QString monat;
    // Both dates must be valid. For example, a previous date of 1 March and a reading on 31
    // January give daysTo = -30, which counts as 30 days.
    if (previousDate.isValid() && date.isValid()) {
        // Readings may lie before the meter's start; the distance counts either way.
        const int days = int(std::llabs(previousDate.daysTo(date)));
        monat = gas ? gasMonthlyAverage(verbrauch, meter.Zusatzzahl, meter.Brennwert, days)
                    : monthlyAverage(verbrauch, days);
    }
    cells.append(monat);
    if (withCosts) {
        // The cost of the average is computed from the average's cell text, not from a separately
        // kept number.
        cells.append(cost(verbrauch, meter.Kosten));
        cells.append(cost(monat, meter.Kosten));
    }
    cells.append(bemerkung.toString());
    return r;
}

// A text over the characters of the view, without a copy: for calls that take a QString.
QString rawText(QStringView text)
{
    // No characters are copied. The result must not outlive the characters of the view, so callers
    // use it only within a single call.
    return QString::fromRawData(text.data(), text.size());
}

QDate readDateOf(QStringView text)
{
    return readDate(rawText(text));
}

} // namespace

// Each query row also carries the meter's fields, so the first row supplies the start stand and
// start date.
QList<ReadingRow> computeReadingRows(const QList<ReadingQueryRow> &rows, bool withCosts)
{
    QList<ReadingRow> out;
    if (rows.isEmpty())
        return out;
    out.reserve(rows.size());

    // The first reading is compared with the meter's start.
    QStringView previousStand = rows.constFirst().Anfangsstand;
    QDate previousDate = readDate(rows.constFirst().AnfangsDatum);
    for (const ReadingQueryRow &row : rows) {
        const RowDate rowDate = readRowDate(row.Datum);
        // Whether a row is gas is decided from that row's own ZaehlerTyp.
        out.append(plainRow(row.Daten_ID, rowDate, row.Stand, row.Bemerkung, previousStand, previousDate, row,
                            isGasMeter(row.ZaehlerTyp), withCosts));
        // This view points into the row in `rows`, which stays alive and unchanged for the whole
        // loop.
        previousStand = row.Stand;
        previousDate = rowDate.date;
    }
    return out;
}

// m_gas reads m_readings after the move, which requires m_readings to be initialised first, that
// is, declared before m_gas.
CompactReadingTable::CompactReadingTable(CompactReadings readings, bool withCosts, QList<PricePeriod> prices,
                                         const QDate &start)
    : m_readings(std::move(readings)), m_withCosts(withCosts), m_gas(isGasMeter(m_readings.meter().ZaehlerTyp)),
      m_prices(std::move(prices)), m_start(start)
{
}

QDate CompactReadingTable::dateOf(qsizetype i) const
{
    return readDateOf(m_readings.datum(i));
}

ReadingRow CompactReadingTable::plain(qsizetype i, const QDate &previousDate) const
{
    // Index 0 is compared with the meter's start stand. Every other index is compared with the
    // stored stand of the reading before it.
    const QStringView previousStand = i == 0 ? QStringView(m_readings.meter().Anfangsstand) : m_readings.stand(i - 1);
    return plainRow(m_readings.id(i), readRowDate(rawText(m_readings.datum(i))), m_readings.stand(i),
                    m_readings.bemerkung(i), previousStand, previousDate, m_readings.meter(), m_gas, m_withCosts);
}

ReadingRow CompactReadingTable::row(qsizetype i) const
{
    // Builds one row without the others: the previous date is parsed again from reading i-1.
    // Prices run from m_start for the first row and from the previous reading's date after that.
    // The priced sums are discarded; pricedSums() computes them.
    ReadingRow r = plain(i, i == 0 ? readDate(m_readings.meter().AnfangsDatum) : dateOf(i - 1));
    if (!m_prices.isEmpty()) {
        PricedSums unused;
        pricePeriodRow(m_prices, i == 0 ? m_start : dateOf(i - 1), r, unused);
    }
    return r;
}

QList<ReadingRow> CompactReadingTable::rows() const
{
    QList<ReadingRow> out;
    out.reserve(size());
    // Reuses each row's parsed date as the next row's previous date instead of parsing again. This
    // gives the same rows as calling row(i) for every i.
    QDate previousDate = readDate(m_readings.meter().AnfangsDatum);
    QDate pricedFrom = m_start;
    PricedSums unused;
    for (qsizetype i = 0; i < size(); ++i) {
        out.append(plain(i, previousDate));
        previousDate = out.constLast().date;
        if (!m_prices.isEmpty()) {
            pricePeriodRow(m_prices, pricedFrom, out.last(), unused);
            pricedFrom = previousDate;
        }
    }
    return out;
}

PricedSums CompactReadingTable::pricedSums() const
{
    PricedSums sums;
    if (m_prices.isEmpty())
        return sums;
    const ReadingQueryRow &meter = m_readings.meter();
    QDate previous = m_start;
    for (qsizetype i = 0; i < size(); ++i) {
        const QDate date = dateOf(i);
        const QStringView previousStand = i == 0 ? QStringView(meter.Anfangsstand) : m_readings.stand(i - 1);
        // The consumption as its cell shows it, priced as pricePeriodRow() prices it.
        if (const auto v = shownFigure(verbrauchText(previousStand, m_readings.stand(i), meter, m_gas))) {
            if (const auto c = periodCost(m_prices, previous, date, *v)) {
                sums.cost += *c;
                sums.consumption += *v;
            }
        }
        previous = date;
    }
    return sums;
}

namespace {

QList<CounterExchange> counterExchanges(const QList<ExchangeRecord> &records)
{
    QList<CounterExchange> out;
    for (const ExchangeRecord &e : records) {
        const QDate date = readDate(e.Datum);
        const auto oldFinal = Decimal::fromText(e.AltEndstand);
        const auto newStart = Decimal::fromText(e.NeuAnfangsstand);
        // An exchange whose figures cannot be read cannot be placed in the total.
        if (date.isValid() && oldFinal && newStart)
            out.append({e.Wechsel_ID, date, *oldFinal, *newStart});
    }
    return out;
}

} // namespace

QString exchangeRemark(const ExchangeRecord &exchange)
{
    // For example, AltEndstand "9999.9", NeuAnfangsstand "0" and NeuNummer " 42 " give
    // "Zählerwechsel: alt 9999,9 → neu 0, neue Zählernummer: 42".
    QString text = QStringLiteral("Zählerwechsel: alt ") + toDisplayForm(exchange.AltEndstand) +
                   QStringLiteral(" → neu ") + toDisplayForm(exchange.NeuAnfangsstand);
    if (!exchange.NeuNummer.trimmed().isEmpty())
        text += QStringLiteral(", neue Zählernummer: ") + exchange.NeuNummer.trimmed();
    if (!exchange.Bemerkung.trimmed().isEmpty())
        text += QStringLiteral(" – ") + exchange.Bemerkung.trimmed();
    return text;
}

QList<ReadingRow> computeReadingRows(const QList<ReadingQueryRow> &rows, bool withCosts, const ReadingExtras &extras)
{
    // Without exchanges or rollovers the plain comparison is used. It is also used when there are
    // no readings and no meter record to carry the exchanges.
    if (!extras.any() || (rows.isEmpty() && !extras.meter))
        return computeReadingRows(rows, withCosts);
    // The meter's own fields come from the first reading, or from the meter record when there are
    // no readings.
    const ReadingQueryRow &meter = rows.isEmpty() ? *extras.meter : rows.constFirst();
    const bool gas = isGasMeter(meter.ZaehlerTyp);
    const qsizetype cellCount = withCosts ? 7 : 5;

    // The running total of the meter decides every consumption; the cells show its steps.
    MeterSeriesInput input = seriesInputFromQuery(rows);
    input.startDate = readDate(meter.AnfangsDatum);
    input.startStand = Decimal::fromText(meter.Anfangsstand);
    input.digits = extras.digits;
    input.rolloverReadingIds = extras.rolloverReadingIds;
    input.exchanges = counterExchanges(extras.exchanges);
    // Maps each Wechsel_ID to its record, pointing into extras.exchanges. With a duplicate id the
    // later record wins. Every exchange point's id must be present here, because it is
    // dereferenced below.
    QHash<QString, const ExchangeRecord *> exchangeOf;
    for (const ExchangeRecord &e : extras.exchanges)
        exchangeOf.insert(e.Wechsel_ID, &e);
    const MeterSeries series = buildMeterSeries(input);
    QHash<QString, int> pointOfReading;
    QList<int> exchangePoints;
    // Readings the series leaves out have no entry in pointOfReading and get the stored-stand
    // comparison instead.
    for (int i = 0; i < series.points.size(); ++i) {
        const SeriesPoint &p = series.points.at(i);
        if (p.kind == SeriesPoint::Reading)
            pointOfReading.insert(p.id, i);
        else if (p.kind == SeriesPoint::Exchange)
            exchangePoints.append(i);
    }
    // Without a start reading the first point has nothing to be compared with.
    const bool hasStart = input.startStand.has_value();

    QList<ReadingRow> out;
    out.reserve(rows.size() + exchangePoints.size());
    // After an exchange row this becomes the new start stand, so a reading outside the total that
    // follows an exchange is compared with the new counter.
    QString previousStand = meter.Anfangsstand; // as stored, for readings outside the total
    QDate previousDate = readDate(meter.AnfangsDatum);

    // Consumption, average and costs of a row, from the step of its point or, for a reading the
    // total leaves out (no date), from the previous stand as the table always did.
    auto appendFigures = [&](ReadingRow &r, const SeriesPoint *point, const QString &stand, const QString &kosten,
                             const QString &zusatzzahl, const QString &brennwert) {
        QString verbrauch;
        // The first point without a start stand falls through both branches and keeps an empty
        // consumption cell.
        if (point && (hasStart || point != &series.points.constFirst())) {
            const QString step = point->step.toStored(Decimal::kDecimals);
            // The step is passed as a stand measured from "0", so the same formatting and gas
            // conversion apply. For example, a step of 12.5 gives the consumption of 0 → 12.5.
            verbrauch = gas ? gasConsumptionKwh(u"0", step, zusatzzahl, brennwert) : consumption(u"0", step);
            // Without a start stand the totals have no base, so runningTotal stays unset and the
            // summary falls back to the shown stand.
            if (hasStart)
                r.runningTotal = point->total;
            r.rollover = point->rollover;
        } else if (!point) {
            verbrauch = gas ? gasConsumptionKwh(previousStand, stand, zusatzzahl, brennwert)
                            : consumption(previousStand, stand);
        }
        r.cells.append(verbrauch);
        QString monat;
        // The averages span the distance to whichever row came before: a reading or an exchange.
        if (previousDate.isValid() && r.date.isValid()) {
            const int days = int(std::llabs(previousDate.daysTo(r.date)));
            monat = gas ? gasMonthlyAverage(verbrauch, zusatzzahl, brennwert, days) : monthlyAverage(verbrauch, days);
        }
        r.cells.append(monat);
        if (withCosts) {
            r.cells.append(cost(verbrauch, kosten));
            r.cells.append(cost(monat, kosten));
        }
    };

    qsizetype nextExchange = 0;
    auto appendExchangesBefore = [&](int pointIndex) {
        // Emits, in series order, the exchanges whose point lies before pointIndex. nextExchange
        // only moves forward, so each exchange is emitted once.
        while (nextExchange < exchangePoints.size() && exchangePoints.at(nextExchange) < pointIndex) {
            const SeriesPoint &p = series.points.at(exchangePoints.at(nextExchange++));
            const ExchangeRecord &e = *exchangeOf.value(p.id);
            ReadingRow r;
            r.kind = ReadingRow::Exchange;
            r.Daten_ID = e.Wechsel_ID;
            r.date = p.date;
            r.cells.reserve(cellCount);
            r.cells.append(dateToDisplay(p.date));
            // The stand cell of an exchange row shows the old counter's final stand. Its costs use
            // the meter's price.
            r.cells.append(formatDecimal(e.AltEndstand, 0, gas ? 3 : 1));
            appendFigures(r, &p, e.AltEndstand, meter.Kosten, meter.Zusatzzahl, meter.Brennwert);
            r.cells.append(exchangeRemark(e));
            out.append(std::move(r));
            previousStand = e.NeuAnfangsstand;
            previousDate = p.date;
        }
    };

    for (const ReadingQueryRow &row : rows) {
        const auto found = pointOfReading.constFind(row.Daten_ID);
        const SeriesPoint *point = found == pointOfReading.cend() ? nullptr : &series.points.at(*found);
        // A reading outside the series emits no exchanges, so pending exchanges wait for the next
        // reading that has a point.
        if (point)
            appendExchangesBefore(*found);
        const RowDate rowDate = readRowDate(row.Datum);
        ReadingRow r;
        r.Daten_ID = row.Daten_ID;
        r.date = rowDate.date;
        r.cells.reserve(cellCount);
        r.cells.append(rowDate.display);
        r.cells.append(formatDecimal(row.Stand, 0, gas ? 3 : 1));
        appendFigures(r, point, row.Stand, row.Kosten, row.Zusatzzahl, row.Brennwert);
        r.cells.append(row.Bemerkung);
        out.append(std::move(r));
        previousStand = row.Stand;
        previousDate = rowDate.date;
    }
    // Emits the exchanges after the last reading, and all of them when there are no readings.
    appendExchangesBefore(int(series.points.size()));
    return out;
}

ReadingSummary computeReadingSummary(const MeterCalcFields &meter, const QList<ReadingRow> &rows,
                                     const QString &currencySymbol)
{
    ReadingSummary summary;
    summary.text = kNoReadingDataText;
    if (rows.isEmpty())
        return summary;
    const QDate start = readDate(meter.AnfangsDatum);
    const ReadingRow &last = rows.constLast();
    // The end date is read back from the last row's date cell, whether that row is a reading or an
    // exchange.
    const QDate end = readDate(last.cells.value(CellDatum));
    if (!start.isValid() || !end.isValid())
        return summary;
    // A start date after the latest reading is reported as an error. Invalid dates above give the
    // plain no-data summary.
    if (start > end) {
        summary.outcome = ReadingSummary::StartDateError;
        return summary;
    }
    // A latest reading on the start date itself is no error, but there is no period to average over.
    if (start == end)
        return summary;
    // For example, a start on 1 January 2024 and a last reading on 1 July 2024 give 182 days.
    const int days = int(start.daysTo(end));
    // Across an exchange or a rollover the readings alone do not give the consumption: the running
    // total does. Otherwise the latest reading as shown, rounded.
    const QString previous = last.runningTotal ? QStringLiteral("0") : meter.AnfangsStand;
    const QString lastStand =
        last.runningTotal ? last.runningTotal->toStored(Decimal::kDecimals) : last.cells.value(CellStand);

    // The meter type here is already an integer, and 1 again means gas, with the result in kWh.
    const bool gas = meter.ZaehlerTyp == 1;
    QString total, monthly, yearly;
    if (gas) {
        total = gasConsumptionKwh(previous, lastStand, meter.Zusatzzahl, meter.Brennwert);
        monthly = gasMonthlyAverage(total, meter.Zusatzzahl, meter.Brennwert, days);
        yearly = gasYearlyAverage(total, meter.Zusatzzahl, meter.Brennwert, days);
    } else {
        total = consumption(previous, lastStand);
        monthly = monthlyAverage(total, days);
        yearly = yearlyAverage(total, days);
    }

    const QString unit = gas ? QStringLiteral("kWh") : meter.Einheit;

    summary.outcome = ReadingSummary::Summary;
    summary.monthly = monthly;
    summary.yearly = yearly;
    summary.unit = unit;
    // An empty cost, such as when the meter has no price, stays empty, and summaryText then leaves
    // out its part.
    summary.monthlyCost = cost(monthly, meter.Kosten).trimmed();
    summary.yearlyCost = cost(yearly, meter.Kosten).trimmed();
    summary.text = summaryText(summary, currencySymbol);
    return summary;
}

QString summaryText(const ReadingSummary &summary, const QString &currencySymbol)
{
    // Cost parts whenever the meter has a price, whether or not the cost columns are shown.
    const auto costPart = [&](const QString &c) -> QString {
        if (c.isEmpty())
            return QString();
        // For example, monthly "12,5", unit "kWh", cost "3,75" and symbol "€" give "Monat: 12,5
        // kWh  (3,75 €)".
        return QStringLiteral("  (") + c + QLatin1Char(' ') + currencySymbol + QLatin1Char(')');
    };
    return QStringLiteral("Ø Gesamtverbrauch  Monat: ") + summary.monthly + QLatin1Char(' ') + summary.unit +
           costPart(summary.monthlyCost) + QStringLiteral("  /  Jahr: ") + summary.yearly + QLatin1Char(' ') +
           summary.unit + costPart(summary.yearlyCost);
}

namespace {

// What the table of a meter takes besides its readings.
struct TableInputs
{
    ReadingExtras extras;
    MeterCalcFields meter;
    bool meterRead = false;
};

TableInputs readTableInputs(Database &db, const QString &meterId)
{
    TableInputs in;
    ReadingExtras &extras = in.extras;
    // Exchanges are always queried. Rollover readings are queried only when the meter has a digit
    // count.
    extras.exchanges = queryExchanges(db, meterId);
    MeterExtrasRecord meterExtras;
    loadMeterExtras(db, meterId, &meterExtras);
    extras.digits = meterExtras.Stellen;
    if (extras.digits)
        extras.rolloverReadingIds = queryRolloverReadingIds(db, meterId);
    // When the meter record cannot be read, the table still gets rows but neither a summary nor
    // price periods.
    in.meterRead = readMeterCalcFields(db, meterId, &in.meter);
    if (in.meterRead && !extras.exchanges.isEmpty()) {
        // A meter with exchanges but no readings yet still shows its exchanges.
        ReadingQueryRow m;
        // Stored back as text so that isGasMeter reads the type the same way as for query rows.
        m.ZaehlerTyp = QString::number(in.meter.ZaehlerTyp);
        m.Zusatzzahl = in.meter.Zusatzzahl;
        m.Brennwert = in.meter.Brennwert;
        m.Anfangsstand = in.meter.AnfangsStand;
        m.AnfangsDatum = in.meter.AnfangsDatum;
        m.Kosten = in.meter.Kosten;
        extras.meter = m;
    }
    return in;
}

} // namespace

ReadingTable buildReadingTable(Database &db, const QString &meterId, bool withCosts, const QString &currencySymbol,
                               std::optional<QList<ReadingQueryRow>> alreadyRead)
{
    ReadingTable table;
    // With no key or no tab_daten table, the result has read false, no rows and the no-data
    // summary.
    if (meterId.isEmpty() || !db.tableExists(QStringLiteral("tab_daten")))
        return table;
    table.read = true;
    const TableInputs in = readTableInputs(db, meterId);

    // The query rows are let go as soon as the table rows exist: with many readings they are large.
    if (alreadyRead) {
        // The list is moved into a block-local copy and destroyed when the block ends, right after
        // the rows are computed.
        const QList<ReadingQueryRow> queried = std::move(*alreadyRead);
        alreadyRead.reset();
        table.rows = computeReadingRows(queried, withCosts, in.extras);
    } else {
        table.rows = computeReadingRows(queryReadings(db, meterId), withCosts, in.extras);
    }

    // A summary and price periods need both rows and a readable meter record; otherwise the
    // no-data summary stays.
    if (table.rows.isEmpty() || !in.meterRead)
        return table;
    table.summary = computeReadingSummary(in.meter, table.rows, currencySymbol);
    applyPricePeriods(db, meterId, in.meter, table, currencySymbol);
    return table;
}

LazyReadingTable buildLazyReadingTable(Database &db, const QString &meterId, bool withCosts,
                                       const QString &currencySymbol, std::optional<CompactReadings> alreadyRead)
{
    LazyReadingTable lazy;
    ReadingTable &table = lazy.table;
    if (meterId.isEmpty() || !db.tableExists(QStringLiteral("tab_daten")))
        return lazy;
    const TableInputs in = readTableInputs(db, meterId);
    // Exchanges and rollovers need the whole table at once.
    if (in.extras.any())
        return {buildReadingTable(db, meterId, withCosts, currencySymbol,
                                  alreadyRead ? std::optional(alreadyRead->rows()) : std::nullopt),
                nullptr};
    if (!alreadyRead)
        alreadyRead = queryCompactReadings(db, meterId);
    // When the compact query gives nothing, the whole table is built, and that build queries the
    // readings itself.
    if (!alreadyRead)
        return {buildReadingTable(db, meterId, withCosts, currencySymbol), nullptr};
    table.read = true;
    // Price periods are read only for a meter whose table has rows and whose record can be read,
    // as for the whole table.
    QList<PricePeriod> prices;
    // The compact table is created even without rows or a readable record; it then gives empty
    // rows and the no-data summary.
    const bool summed = !alreadyRead->isEmpty() && in.meterRead;
    if (summed)
        prices = meterPricePeriods(db, meterId);
    lazy.compact = std::make_shared<const CompactReadingTable>(std::move(*alreadyRead), withCosts, std::move(prices),
                                                               readDate(in.meter.AnfangsDatum));
    // The readings were moved into the compact table, and the now-empty optional is dropped.
    alreadyRead.reset();
    if (!summed)
        return lazy;
    // The summary takes the latest reading, and with price periods what every row cost.
    table.summary = computeReadingSummary(in.meter, {lazy.compact->row(lazy.compact->size() - 1)}, currencySymbol);
    pricePeriodSummary(table.summary, lazy.compact->pricedSums(), currencySymbol);
    return lazy;
}

} // namespace zx
