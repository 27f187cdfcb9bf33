#include "calc/reading_table.h"

#include "calc/formulas.h"
#include "calc/number_text.h"

#include "platform/date_text.h"
#include "store/database.h"

#include <QDate>

#include <cstdlib>

namespace zx {

namespace {

// A reading's date and its display text.
struct RowDate
{
    QDate date;
    QString display;
};

RowDate readRowDate(const QString &text)
{
    RowDate r;
    r.date = readDate(text);
    r.display = dateToDisplay(r.date);
    return r;
}

bool isGasMeter(const QString &zaehlerTyp)
{
    bool ok = false;
    const int type = zaehlerTyp.toInt(&ok);
    return ok && type == 1;
}

} // namespace

std::optional<double> ReadingRow::figure(ReadingCell cell) const
{
    // The remark is always the last cell: without the cost columns the cost cells do not exist.
    if (cell < CellStand || cell >= cells.size() - 1)
        return std::nullopt;
    const QString &text = cells.at(cell);
    return text.isEmpty() ? std::nullopt : readDecimal(text);
}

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

QList<ReadingRow> computeReadingRows(const QList<ReadingQueryRow> &rows, bool withCosts)
{
    QList<ReadingRow> out;
    if (rows.isEmpty())
        return out;
    out.reserve(rows.size());
    const qsizetype cellCount = withCosts ? 7 : 5;

    // The first reading is compared with the meter's start. Afterwards the previous reading is
    // carried as stored (not as the rounded cell text), the previous date as shown, including
    // an empty one, so a reading without date leaves the next row without an average too.
    QStringView previousStand = rows.constFirst().Anfangsstand;
    QDate previousDate = readDate(rows.constFirst().AnfangsDatum);

    for (const ReadingQueryRow &row : rows) {
        const RowDate rowDate = readRowDate(row.Datum);
        const QDate &date = rowDate.date;
        const bool gas = isGasMeter(row.ZaehlerTyp);

        ReadingRow r;
        r.Daten_ID = row.Daten_ID;
        r.date = date;
        QStringList &cells = r.cells;
        cells.reserve(cellCount);
        cells.append(rowDate.display);
        cells.append(formatDecimal(row.Stand, 0, gas ? 3 : 1));
        const QString verbrauch = gas ? gasConsumptionKwh(previousStand, row.Stand, row.Zusatzzahl, row.Brennwert)
                                      : consumption(previousStand, row.Stand);
        cells.append(verbrauch);
        QString monat;
        if (previousDate.isValid() && date.isValid()) {
            // Readings may lie before the meter's start; the distance counts either way.
            const int days = int(std::llabs(previousDate.daysTo(date)));
            monat = gas ? gasMonthlyAverage(verbrauch, row.Zusatzzahl, row.Brennwert, days)
                        : monthlyAverage(verbrauch, days);
        }
        cells.append(monat);
        if (withCosts) {
            cells.append(cost(verbrauch, row.Kosten));
            cells.append(cost(monat, row.Kosten));
        }
        cells.append(row.Bemerkung);
        out.append(std::move(r));

        previousStand = row.Stand;
        previousDate = date;
    }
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
    const QDate end = readDate(last.cells.value(CellDatum));
    if (!start.isValid() || !end.isValid())
        return summary;
    if (start > end) {
        summary.outcome = ReadingSummary::StartDateError;
        return summary;
    }
    // A latest reading on the start date itself is no error, but there is no period to average over.
    if (start == end)
        return summary;
    const int days = int(start.daysTo(end));
    const QString lastStand = last.cells.value(CellStand); // as shown, rounded

    const bool gas = meter.ZaehlerTyp == 1;
    QString total, monthly, yearly;
    if (gas) {
        total = gasConsumptionKwh(meter.AnfangsStand, lastStand, meter.Zusatzzahl, meter.Brennwert);
        monthly = gasMonthlyAverage(total, meter.Zusatzzahl, meter.Brennwert, days);
        yearly = gasYearlyAverage(total, meter.Zusatzzahl, meter.Brennwert, days);
    } else {
        total = consumption(meter.AnfangsStand, lastStand);
        monthly = monthlyAverage(total, days);
        yearly = yearlyAverage(total, days);
    }

    // Cost parts whenever the meter has a price, whether or not the cost columns are shown.
    auto costPart = [&](const QString &c) -> QString {
        if (c.isEmpty())
            return QString();
        return QStringLiteral("  (") + c + QLatin1Char(' ') + currencySymbol + QLatin1Char(')');
    };
    const QString unit = gas ? QStringLiteral("kWh") : meter.Einheit;

    summary.outcome = ReadingSummary::Summary;
    summary.monthly = monthly;
    summary.yearly = yearly;
    summary.unit = unit;
    summary.monthlyCost = cost(monthly, meter.Kosten).trimmed();
    summary.yearlyCost = cost(yearly, meter.Kosten).trimmed();
    summary.text = QStringLiteral("Ø Gesamtverbrauch  Monat: ") + monthly + QLatin1Char(' ') + unit +
                   costPart(summary.monthlyCost) + QStringLiteral("  /  Jahr: ") + yearly + QLatin1Char(' ') + unit +
                   costPart(summary.yearlyCost);
    return summary;
}

ReadingTable buildReadingTable(Database &db, const QString &meterId, bool withCosts, const QString &currencySymbol,
                               std::optional<QList<ReadingQueryRow>> alreadyRead)
{
    ReadingTable table;
    if (meterId.isEmpty() || !db.tableExists(QStringLiteral("tab_daten")))
        return table;
    table.read = true;

    // The query rows are let go as soon as the table rows exist: with many readings they are large.
    if (alreadyRead) {
        const QList<ReadingQueryRow> queried = std::move(*alreadyRead);
        alreadyRead.reset();
        table.rows = computeReadingRows(queried, withCosts);
    } else {
        table.rows = computeReadingRows(queryReadings(db, meterId), withCosts);
    }

    MeterCalcFields meter;
    if (table.rows.isEmpty() || !readMeterCalcFields(db, meterId, &meter))
        return table;
    table.summary = computeReadingSummary(meter, table.rows, currencySymbol);
    return table;
}

} // namespace zx
