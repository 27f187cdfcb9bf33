/*
 * Turns a readings report into chart points and supplies the chart's fixed messages, column
 * captions and shortened texts. collectChartData cuts the report's rows to the newest ones the
 * chart allows, filters them by the requested period and asks chartValue for each row's figure of
 * the mode, labelling every point with the row's date cell. proposedStart and proposedEnd both
 * scan the rows through datedSpan for the choice dialog's default period. chartShownText and
 * chartMarkText shape title, label and mark texts.
 */
#include "charts/chart_data.h"

#include "calc/number_text.h"
#include "calc/reading_report.h"

#include <utility>

namespace zx {

namespace {

// The figure a chart of that mode shows for a row; absent when the row has none.
std::optional<double> chartValue(const ReadingRow &row, int mode, bool kosten)
{
    // Mode 1 takes the interval's figure and mode 2 the monthly one; any other mode, the year
    // comparison included, yields no figure.
    if (mode == ChartModeActual)
        return kosten ? row.kosten() : row.verbrauch();
    if (mode == ChartModeAverage)
        return kosten ? row.kostenMonat() : row.monat();
    return std::nullopt;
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

ChartRows collectChartData(const ReadingReport &report, const ChartRequest &request)
{
    ChartRows result;
    const int count = int(report.rows.size());
    // Any mode other than actual or average returns no points with limited false, however long the
    // report is.
    if (request.mode != ChartModeActual && request.mode != ChartModeAverage)
        return result;
    // The cut comes before the period filter: with 75 rows, limited is true and first is 15, so
    // rows 15 to 74 are looked at, and a period lying in rows 0 to 14 then yields no points.
    result.limited = count > kChartMaxReadings;
    const int first = result.limited ? count - kChartMaxReadings : 0;
    for (int r = first; r < count; ++r) {
        const ReadingRow &row = report.rows.at(r);
        // With a period, undated rows drop out; both ends of the period count as inside.
        if (request.zeitraum && (!row.date.isValid() || row.date < request.start || row.date > request.end))
            continue;
        const std::optional<double> value = chartValue(row, request.mode, request.kosten);
        if (!value)
            continue;
        // The label is the date cell's text as the table shows it, not row.date formatted anew.
        result.entries.append(TChartEntry{row.cells.value(CellDatum), TReportArray{*value}});
    }
    return result;
}

QString chartModeLine(int mode)
{
    return mode == ChartModeAverage ? QStringLiteral("Auswertung des monatlichen Durchschnittsverbrauch")
                                    : QStringLiteral("Auswertung der tatsächlichen Ablesewerte und Intervalle");
}

namespace {

// The earliest and the latest reading date of the report; invalid when no row has one.
std::pair<QDate, QDate> datedSpan(const ReadingReport &report)
{
    QDate first;
    QDate last;
    for (const ReadingRow &row : report.rows) {
        const QDate &date = row.date;
        if (!date.isValid())
            continue;
        // The first valid date seeds both ends, so first never lies after last.
        if (!first.isValid() || date < first)
            first = date;
        if (!last.isValid() || date > last)
            last = date;
    }
    return {first, last};
}

} // namespace

QDate proposedStart(const ReadingReport &report, const QDate &today)
{
    const QDate first = datedSpan(report).first;
    // Both ends fall back only together, since they come from the same rows, which keeps 1 January
    // before 31 December.
    return first.isValid() ? first : QDate(today.year(), 1, 1);
}

QDate proposedEnd(const ReadingReport &report, const QDate &today)
{
    const QDate last = datedSpan(report).second;
    return last.isValid() ? last : QDate(today.year(), 12, 31);
}

QString chartShownText(const QString &text, int limit)
{
    // Example: limit 40 and 45 characters give keep 39 plus the ellipsis, 40 in all; a high
    // surrogate at index 38 makes keep 38 and the result 39 characters.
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
