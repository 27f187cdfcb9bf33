#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The value of one chart point.
struct TReportArray
{
    double Sumary = 0.0;
};

// One chart point: its label (the reading's date as the table shows it) and its value.
struct TChartEntry
{
    QString text;
    TReportArray data;
};
using TChartDataList = QList<TChartEntry>;

namespace zx {

struct ReadingReport;

// Which consumption a chart shows.
enum ChartMode : int { ChartModeNone = 0, ChartModeActual = 1, ChartModeAverage = 2, ChartModeYears = 3 };

// Chart kinds, as stored in the CHART section.
enum ChartTyp : int { ChartTypLine = 1, ChartTypArea = 2, ChartTypBar = 3 };

// A chart needs two readings; beyond 30 the date labels start to overlap; only the last 60 are drawn.
inline constexpr int kChartMinReadings = 2;
inline constexpr int kChartManyReadings = 30;
inline constexpr int kChartMaxReadings = 60;

QString chartTooFewText();  // fewer than two readings
QString chartTooManyText(); // more than 30 readings, before the choice dialog
QString chartLimitedText(); // more than 60 readings
QString chartPeriodText();  // the period is unreadable or does not end after it starts

// What the user asked for.
struct ChartRequest
{
    int mode = ChartModeNone;
    bool zeitraum = false; // limit to the period start..end, both days included
    QDate start;
    QDate end;
    bool kosten = false; // costs instead of quantities (already combined with the cost-column setting)
};

struct ChartRows
{
    TChartDataList entries;
    bool limited = false; // the table had more than 60 rows; only its last 60 were considered
};

// Caption of the table column whose figures the chart shows.
QString chartValueColumn(int mode, bool kosten);

// The chart points taken from the readings report, with the figures its table shows: the last 60
// rows at most, then the period, then every row that has the figure. Rows without a date (with a
// period) or without the figure are skipped; costs exist only with the cost columns. Mode 0
// gives no points. A point's label is the row's date as shown.
ChartRows collectChartData(const ReadingReport &report, const ChartRequest &request);

// The third title line: what the chart evaluates.
QString chartModeLine(int mode);

// The period proposed in the choice dialog: the earliest and the latest reading date of the
// report's rows (rows without a date do not count), or 1 January to 31 December of the year of
// `today` when no row has a date. The start never lies after the end.
QDate proposedStart(const ReadingReport &report, const QDate &today);
QDate proposedEnd(const ReadingReport &report, const QDate &today);

// Texts from the file can be of any length; the chart lays out no more than a window shows: a
// title line up to 200 characters, a point's label up to 40 (a date needs 10).
inline constexpr int kChartTitleChars = 200;
inline constexpr int kChartLabelChars = 40;
// The text, cut to `limit` characters with "…" as its last one when it is longer.
QString chartShownText(const QString &text, int limit);

// The text of a point's mark: two decimals for amounts, one otherwise, with the decimal comma.
QString chartMarkText(double value, bool kosten);

} // namespace zx
