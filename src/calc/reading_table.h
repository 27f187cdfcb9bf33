#pragma once

#include "calc/billing.h"
#include "calc/decimal.h"
#include "calc/meter_series.h"
#include "store/exchanges.h"
#include "store/meters.h"
#include "store/readings.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <Qt>

#include <memory>
#include <optional>

// The readings table of one meter: the rows with their derived columns, as exact values and as
// the texts every window shows, and the summary line, computed from the rows of the readings
// query. The main window, the report, the exports and the charts all take what this gives.
namespace zx {

class Database;

// Index of a cell in ReadingRow::cells. Without costs there are no Kosten cells and the
// remark follows CellMonat; the remark is always the last cell.
enum ReadingCell : int {
    CellDatum = 0,
    CellStand = 1,     // "Zählerstand"
    CellVerbrauch = 2, // "Verbrauch", the consumption
    CellMonat = 3,     // "Ø Monat"
    CellKosten = 4,
    CellKostenMonat = 5, // "Ø Kosten"
};

// One table row: the reading's key and its cell texts in column order after the row number:
// Datum, Zählerstand, Verbrauch, Ø Monat, [Kosten, Ø Kosten,] Bemerkung. The values are the
// numbers the texts show (rounded as shown); absent where the cell is empty, and the costs absent
// without cost columns.
struct ReadingRow
{
    // A reading, or the exchange of the counter shown between the readings around it.
    enum Kind { Reading, Exchange };
    Kind kind = Reading;
    QString Daten_ID; // for an exchange its Wechsel_ID
    QStringList cells;
    QDate date; // invalid when the reading has no date or one that does not exist
    // With exchanges or known digits: the consumption from the meter's start reading up to this
    // row, in the meter's unit, exchanges and rollovers taken into account. Absent otherwise.
    std::optional<Decimal> runningTotal;
    bool rollover = false; // the reading is lower than the one before because the counter wrapped

    const QString &bemerkung() const { return cells.constLast(); }

    // The figures as numbers: the shown texts read back, so every consumer works with the very
    // figures the table shows. Read when asked (charts, exports), not for every row of every fill.
    // Empty for a blank cell and for the cost cells of a table without them.
    std::optional<double> figure(ReadingCell cell) const;
    std::optional<double> stand() const { return figure(CellStand); }
    std::optional<double> verbrauch() const { return figure(CellVerbrauch); }
    std::optional<double> monat() const { return figure(CellMonat); }
    std::optional<double> kosten() const { return figure(CellKosten); }
    std::optional<double> kostenMonat() const { return figure(CellKostenMonat); }
};

struct ReadingColumn
{
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The table's columns, the row-number column "Nr" first and "Bemerkung" last.
QList<ReadingColumn> readingColumns(bool withCosts);

// The rows of the table, in the query's order. Each reading is compared with the one before it;
// the first with the meter's start reading and start date. Cells that cannot be computed stay
// empty, the row stays.
QList<ReadingRow> computeReadingRows(const QList<ReadingQueryRow> &rows, bool withCosts);

// What the table takes beyond the readings: the counter's exchanges, its digits and the readings the
// user declared a rollover.
struct ReadingExtras
{
    QList<ExchangeRecord> exchanges;
    std::optional<int> digits;
    QSet<QString> rolloverReadingIds;
    // The meter's columns of the readings query, for a meter with exchanges but no readings.
    std::optional<ReadingQueryRow> meter;

    bool any() const { return !exchanges.isEmpty() || digits.has_value(); }
};

// The rows with the counter's exchanges and rollovers: each exchange is a row of its own on its
// day, its consumption the old counter's final reading less the one before; the reading after it
// counts from the new counter's start reading. A lower reading on a counter of known digits whose
// wrap-around consumption is plausible (or that the user declared one) counts as a rollover. Without
// exchanges and digits the rows are those of the readings alone.
QList<ReadingRow> computeReadingRows(const QList<ReadingQueryRow> &rows, bool withCosts, const ReadingExtras &extras);

// The remark of an exchange row: "Zählerwechsel: alt <final> → neu <start>", the new number and the
// exchange's own remark.
QString exchangeRemark(const ExchangeRecord &exchange);

inline const QString kNoReadingDataText = QStringLiteral("Keine Daten vorhanden");
inline const QString kStartDateErrorText =
    QStringLiteral("Verbrauchsberechnung nicht möglich, da ein Ablesedatum vor dem Anfangsdatum des Zählers liegt!");

struct ReadingSummary
{
    enum Outcome { NoData, Summary, StartDateError };
    Outcome outcome = NoData;
    // The status text to show: the summary line, or "Keine Daten vorhanden" for the other outcomes.
    QString text;
    // With a Summary: the averages per month and per year as shown, their unit ("kWh" for gas),
    // and their costs as shown (empty when the meter has no price).
    QString monthly;
    QString yearly;
    QString unit;
    QString monthlyCost;
    QString yearlyCost;
};

// The summary line from the meter's start to its latest reading. `rows` are the computed table
// rows (the last one is the latest reading); the consumption is the last row's running total when
// it has one, else the latest reading as shown less the start reading. StartDateError when the meter's start date lies
// after the latest reading's date (NoData when they are equal): the caller shows kStartDateErrorText. Callers without a
// selected meter or without readable meter fields show kNoReadingDataText without calling this.
ReadingSummary computeReadingSummary(const MeterCalcFields &meter, const QList<ReadingRow> &rows,
                                     const QString &currencySymbol);

// The summary line of a Summary outcome: "Ø Gesamtverbrauch  Monat: <monthly> <unit>  (<cost> <currency>)
// /  Jahr: ...", the cost parts only where there is a cost.
QString summaryText(const ReadingSummary &summary, const QString &currencySymbol);

// The sums of the rows priced so far, for the summary's costs (see tariff_costs.h).
struct PricedSums
{
    Decimal cost;
    Decimal consumption;
};

// The table of a meter without exchanges and rollovers, kept compact for meters with
// very many readings: the readings as queried and nothing per row besides; a row's cells are made
// when asked for. row(i) and rows() give exactly what computeReadingRows() gives for the same readings.
class CompactReadingTable
{
public:
    // `prices`: the meter's price periods (none: its one price), priced from `start`, the meter's
    // start date, for the first row.
    CompactReadingTable(CompactReadings readings, bool withCosts, QList<PricePeriod> prices = {},
                        const QDate &start = {});

    qsizetype size() const { return m_readings.size(); }
    bool withCosts() const { return m_withCosts; }
    const CompactReadings &readings() const { return m_readings; }
    ReadingRow row(qsizetype i) const;
    QList<ReadingRow> rows() const;
    // With price periods: what every row's consumption costs, for the summary.
    PricedSums pricedSums() const;

private:
    ReadingRow plain(qsizetype i, const QDate &previousDate) const;
    QDate dateOf(qsizetype i) const;

    CompactReadings m_readings;
    bool m_withCosts;
    bool m_gas;
    QList<PricePeriod> m_prices;
    QDate m_start;
};

// The readings table of one meter as every window shows it.
struct ReadingTable
{
    bool read = false; // a meter was given and tab_daten exists, so the readings were read
    QList<ReadingRow> rows;
    // NoData with "Keine Daten vorhanden" also when there are no readings or the meter's fields
    // cannot be read; StartDateError for the caller to tell the user.
    ReadingSummary summary{ReadingSummary::NoData, kNoReadingDataText};
};

// Reads and computes the readings table of a meter (nothing for an empty key). `alreadyRead` is the
// meter's readings query when it was read beforehand; it is let go as soon as the rows exist.
// Throws DbError.
ReadingTable buildReadingTable(Database &db, const QString &meterId, bool withCosts, const QString &currencySymbol,
                               std::optional<QList<ReadingQueryRow>> alreadyRead = std::nullopt);

// The readings table of a meter, its rows left compact where they can be: for a meter without
// exchanges and digits `table.rows` stays empty and `compact` holds them; otherwise
// `compact` is null and the table is buildReadingTable()'s. `alreadyRead` is the meter's readings
// query when it was read beforehand. Throws DbError.
struct LazyReadingTable
{
    ReadingTable table;
    std::shared_ptr<const CompactReadingTable> compact;
};
LazyReadingTable buildLazyReadingTable(Database &db, const QString &meterId, bool withCosts,
                                       const QString &currencySymbol,
                                       std::optional<CompactReadings> alreadyRead = std::nullopt);

} // namespace zx
