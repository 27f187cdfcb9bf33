#pragma once

#include "app_core/help_engine.h"
#include "calc/decimal.h"

#include <QString>

// What the tariff dialog and the bill view share: the help topics (app_core/help_engine.h) and the
// texts both show.
namespace zx {

// The message for price or advance rows of a meter that cannot be used.
QString billingDamagedRowsText(const QString &meterName, int damaged);

// An amount for a number field: a decimal comma, no trailing zeros ("0,3" for 0,300000).
QString priceTextForEdit(Decimal value);

} // namespace zx
