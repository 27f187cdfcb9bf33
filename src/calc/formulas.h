#pragma once

#include <QString>
#include <QStringView>

// Consumption, averages and costs. Every argument is a number text in either form; when any of
// them is not a number the result is the empty text. Results are in display form.
namespace zx {

// A month counts as 30 days and a year as 365 days, exactly.
inline constexpr int kDaysPerMonth = 30;
inline constexpr int kDaysPerYear = 365;

// current - previous, 1 decimal.
QString consumption(QStringView previous, QStringView current);

// (current - previous) x correction factor x calorific value: cubic metres to kWh, 2 decimals.
QString gasConsumptionKwh(QStringView previous, QStringView current, QStringView zusatzzahl, QStringView brennwert);

// consumption x 30 / days, 1 decimal; the text "0" when consumption or days is not positive.
QString monthlyAverage(QStringView consumption, int days);
// consumption x 365 / days, 1 decimal; the text "0" when consumption or days is not positive.
QString yearlyAverage(QStringView consumption, int days);

// Averages of a gas meter. The consumption is already in kWh (gasConsumptionKwh), so the factors
// are not applied again: kWh x 30 / days and kWh x 365 / days, 2 decimals, "0" when the
// consumption or the day count is not positive. The factors are still taken so that a meter
// whose factors are not numbers shows no average, like its consumption.
QString gasMonthlyAverage(QStringView consumptionKwh, QStringView zusatzzahl, QStringView brennwert, int days);
QString gasYearlyAverage(QStringView consumptionKwh, QStringView zusatzzahl, QStringView brennwert, int days);

// amount x cost per unit, 2 decimals.
QString cost(QStringView amount, QStringView costPerUnit);

} // namespace zx
