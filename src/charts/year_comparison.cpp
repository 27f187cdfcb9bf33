/*
 * Builds the year-on-year chart's data from a year overview's first block: `comparableYears` lists
 * that block's row years, `proposedYears` keeps the latest `kChartMaxYears`, and `yearComparison`
 * turns the chosen years' rows into labelled series of twelve optional values with month captions
 * starting at the billing month. Every function reads only the first block and returns an empty
 * result when there is none.
 */
#include "charts/year_comparison.h"

#include <algorithm>

namespace zx {

namespace {

const char16_t *const kMonthNames[] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};

QString yearLabel(const YearBlock &block, const YearRow &row)
{
    // A year whose row starts and ends in one calendar year keeps the plain number; otherwise the
    // next year's last two digits follow, e.g. row 2024 ending in 2025 gives "2024/25", and 2099
    // gives "2099/00".
    if (block.calendarYears() || row.start.year() == row.end.year())
        return QString::number(row.year);
    return QStringLiteral("%1/%2").arg(row.year).arg((row.year + 1) % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QList<int> comparableYears(const YearOverview &overview)
{
    QList<int> years;
    if (overview.blocks.isEmpty())
        return years;
    for (const YearRow &row : overview.blocks.constFirst().rows)
        years << row.year;
    return years;
}

QList<int> proposedYears(const QList<int> &years)
{
    return years.mid(std::max<qsizetype>(0, years.size() - kChartMaxYears));
}

YearComparison yearComparison(const YearOverview &overview, const QList<int> &years)
{
    YearComparison c;
    if (overview.blocks.isEmpty())
        return c;
    const YearBlock &block = overview.blocks.constFirst();
    c.unit = block.unit;
    for (int m = 0; m < kMonthsPerYear; ++m)
        c.months << QString::fromUtf16(kMonthNames[(block.billingMonth - 1 + m) % kMonthsPerYear]);
    QList<int> chosen = years;
    // Sorting and dropping duplicates lets `proposedYears` cut off the oldest, e.g. 2018..2024
    // keeps 2020..2024.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    chosen = proposedYears(chosen);
    // The series follow the block's row order, not the order of `years`.
    for (const YearRow &row : block.rows) {
        if (!chosen.contains(row.year))
            continue;
        YearSeries s;
        s.year = row.year;
        s.label = yearLabel(block, row);
        for (const YearCell &cell : row.months)
            s.values << (cell.value ? std::optional<double>(cell.value->toDouble()) : std::nullopt);
        c.years << s;
    }
    return c;
}

QString yearComparisonLine(const QString &unit)
{
    QString line = QStringLiteral("Jahresvergleich des monatlichen Verbrauchs");
    if (!unit.isEmpty())
        line += QStringLiteral(" (") + unit + QLatin1Char(')');
    return line;
}

} // namespace zx
