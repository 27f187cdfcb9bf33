#pragma once

#include "calc/year_overview.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The year-on-year chart's data: a meter's monthly consumption, one series per (billing) year, taken
// from its year overview so that the chart and the overview show the same figures.
namespace zx {

// At most this many years are compared in one chart.
inline constexpr int kChartMaxYears = 5;

struct YearSeries
{
    int year = 0;
    QString label;                       // "2024", or "2024/25" for a billing year
    QList<std::optional<double>> values; // twelve; empty where the overview has no value
};

struct YearComparison
{
    QStringList months; // twelve captions, from the billing month on
    QString unit;
    QList<YearSeries> years; // oldest first
};

// The years the overview's first block has rows for, oldest first.
QList<int> comparableYears(const YearOverview &overview);
// The years proposed in the choice dialog: the latest kChartMaxYears of them.
QList<int> proposedYears(const QList<int> &years);
// The series of the chosen years (at most kChartMaxYears, the latest of them) from the overview's
// first block; years without a row are left out.
YearComparison yearComparison(const YearOverview &overview, const QList<int> &years);
// The third title line of the chart.
QString yearComparisonLine(const QString &unit);

} // namespace zx
