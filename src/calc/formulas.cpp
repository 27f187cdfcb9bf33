/*
 * Turns number texts into display texts for consumption, gas energy, per-month and per-year
 * averages, and costs. Each public function reads its arguments with readDecimal and returns the
 * empty text as soon as one of them is not a number. Otherwise it computes in double and formats
 * once with formatNumber at a fixed number of decimals. The four averages share averageText, which
 * scales to the 30 or 365 days of kDaysPerMonth or kDaysPerYear.
 */
#include "calc/formulas.h"

#include "calc/number_text.h"

namespace zx {

namespace {

// Scales consumption by factor / days: 120 over 60 days with factor 30 gives 60, which formats
// with 1 decimal as "60,0".
QString averageText(double consumption, double factor, int days, int decimals)
{
    // A reversed or reset meter, or no time between the readings, has no meaningful average.
    if (consumption <= 0.0 || days <= 0)
        return QStringLiteral("0");
    return formatNumber(consumption * factor / days, 0, decimals);
}

} // namespace

QString consumption(QStringView previous, QStringView current)
{
    const auto p = readDecimal(previous);
    const auto c = readDecimal(current);
    if (!p || !c)
        return QString();
    return formatNumber(*c - *p, 0, 1);
}

QString gasConsumptionKwh(QStringView previous, QStringView current, QStringView zusatzzahl, QStringView brennwert)
{
    const auto p = readDecimal(previous);
    const auto c = readDecimal(current);
    const auto z = readDecimal(zusatzzahl);
    const auto b = readDecimal(brennwert);
    if (!p || !c || !z || !b)
        return QString();
    return formatNumber((*c - *p) * *z * *b, 0, 2);
}

QString monthlyAverage(QStringView consumption, int days)
{
    const auto v = readDecimal(consumption);
    return v ? averageText(*v, kDaysPerMonth, days, 1) : QString();
}

QString yearlyAverage(QStringView consumption, int days)
{
    const auto v = readDecimal(consumption);
    return v ? averageText(*v, kDaysPerYear, days, 1) : QString();
}

QString gasMonthlyAverage(QStringView consumptionKwh, QStringView zusatzzahl, QStringView brennwert, int days)
{
    const auto v = readDecimal(consumptionKwh);
    // The factors are parsed only to decide whether a result is shown; the kWh figure already
    // contains them, so they are not multiplied in.
    if (!v || !readDecimal(zusatzzahl) || !readDecimal(brennwert))
        return QString();
    return averageText(*v, kDaysPerMonth, days, 2);
}

QString gasYearlyAverage(QStringView consumptionKwh, QStringView zusatzzahl, QStringView brennwert, int days)
{
    const auto v = readDecimal(consumptionKwh);
    if (!v || !readDecimal(zusatzzahl) || !readDecimal(brennwert))
        return QString();
    return averageText(*v, kDaysPerYear, days, 2);
}

QString cost(QStringView amount, QStringView costPerUnit)
{
    const auto v = readDecimal(amount);
    const auto k = readDecimal(costPerUnit);
    if (!v || !k)
        return QString();
    return formatNumber(*v * *k, 0, 2);
}

} // namespace zx
