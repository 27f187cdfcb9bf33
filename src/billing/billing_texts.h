#pragma once

#include "calc/decimal.h"

#include <QString>

// What the tariff dialog and the bill view share: their help topics and the texts both show.
namespace zx {

// Help topics of the two windows (keyword ids of the help project).
inline constexpr int HelpTariffs = 1030;
inline constexpr int HelpBill = 1031;
inline constexpr int HelpBillCheck = 1032;

// The message for price or advance rows of a meter that cannot be used.
QString billingDamagedRowsText(const QString &meterName, int damaged);

// An amount for a number field: a decimal comma, no trailing zeros ("0,3" for 0,300000).
QString priceTextForEdit(Decimal value);

} // namespace zx
