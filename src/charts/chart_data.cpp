#include "charts/chart_data.h"

#include "calc/number_text.h"
#include "controls/tavo_dsg_list_view.h"
#include "platform/date_text.h"

#include <utility>

namespace zx {

namespace {

const QString kDatum = QStringLiteral("Datum");

int columnOf(const TListSnapshot &table, const QString &caption)
{
    for (int i = 0; i < table.columns.size(); ++i) {
        if (table.columns.at(i).caption == caption)
            return i;
    }
    return -1;
}

QString cell(const QStringList &row, int column)
{
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

} // namespace

QString chartTooFewText()
{
    return QStringLiteral("Eine Auswertung ist erst ab 2 Ablesungen möglich!");
}

QString chartTooManyText()
{
    return QStringLiteral("Die Auswertung vieler Ablesungen kann zu Überschneidungen in der grafischen Darstellung "
                          "führen. Wählen Sie bei Bedarf einen kleineren Zeitraum.");
}

QString chartLimitedText()
{
    return QStringLiteral("Es werden nur die letzten 60 Ablesungen ausgewertet!");
}

QString chartPeriodText()
{
    return QStringLiteral("Das Enddatum muss nach dem Anfangsdatum liegen!");
}

QString chartValueColumn(int mode, bool kosten)
{
    switch (mode) {
    case ChartModeActual:
        return kosten ? QStringLiteral("Kosten") : QStringLiteral("Verbrauch");
    case ChartModeAverage:
        return kosten ? QStringLiteral("Ø Kosten") : QStringLiteral("Ø Monat");
    default:
        return QString();
    }
}

ChartRows collectChartData(const TListSnapshot &table, const ChartRequest &request)
{
    ChartRows result;
    const int count = int(table.rows.size());
    if (request.mode != ChartModeActual && request.mode != ChartModeAverage)
        return result;
    const int dateColumn = columnOf(table, kDatum);
    const int valueColumn = columnOf(table, chartValueColumn(request.mode, request.kosten));
    result.limited = count > kChartMaxReadings;
    const int first = result.limited ? count - kChartMaxReadings : 0;
    for (int r = first; r < count; ++r) {
        const QStringList &row = table.rows.at(r);
        const QString dateText = cell(row, dateColumn);
        if (request.zeitraum) {
            const QDate date = parseDisplayDate(dateText);
            if (!date.isValid() || date < request.start || date > request.end)
                continue;
        }
        const std::optional<double> value = readDecimal(cell(row, valueColumn));
        if (!value)
            continue;
        result.entries.append(TChartEntry{dateText, TReportArray{*value}});
    }
    return result;
}

QString chartModeLine(int mode)
{
    return mode == ChartModeAverage ? QStringLiteral("Auswertung des monatlichen Durchschnittsverbrauch")
                                    : QStringLiteral("Auswertung der tatsächlichen Ablesewerte und Intervalle");
}

namespace {

// The earliest and the latest reading date the table shows; invalid when no row has one.
std::pair<QDate, QDate> datedSpan(const TListSnapshot &table)
{
    const int column = columnOf(table, kDatum);
    QDate first;
    QDate last;
    for (const QStringList &row : table.rows) {
        const QDate date = parseDisplayDate(cell(row, column));
        if (!date.isValid())
            continue;
        if (!first.isValid() || date < first)
            first = date;
        if (!last.isValid() || date > last)
            last = date;
    }
    return {first, last};
}

} // namespace

QDate proposedStart(const TListSnapshot &table, const QDate &today)
{
    const QDate first = datedSpan(table).first;
    return first.isValid() ? first : QDate(today.year(), 1, 1);
}

QDate proposedEnd(const TListSnapshot &table, const QDate &today)
{
    const QDate last = datedSpan(table).second;
    return last.isValid() ? last : QDate(today.year(), 12, 31);
}

QString chartShownText(const QString &text, int limit)
{
    if (limit < 1 || text.size() <= limit)
        return text;
    int keep = limit - 1;
    // Never half of a surrogate pair.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

QString chartMarkText(double value, bool kosten)
{
    return formatNumber(value, 0, kosten ? 2 : 1);
}

} // namespace zx
