/*
 * Gives the fixed moment as now while a valid one is set, else the system clock.
 */
#include "platform/clock.h"

namespace zx {

namespace {
QDateTime g_override;
}

QDate today()
{
    return now().date();
}

QDateTime now()
{
    return g_override.isValid() ? g_override : QDateTime::currentDateTime();
}

void setNowOverride(const QDateTime &moment)
{
    g_override = moment;
}

} // namespace zx
