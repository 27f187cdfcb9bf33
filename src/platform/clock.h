#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for the whole program. Tests fix them so nothing depends on the real date.
namespace zx {

QDate today();
QDateTime now();

// Fixes the clock at the given moment; an invalid value returns to the real clock.
void setNowOverride(const QDateTime &moment);

} // namespace zx
