// Decimal numbers as the database, the edit fields and imported files hand them over.
#include "calc/formulas.h"
#include "calc/number_text.h"
#include "fuzz_common.h"

#include <cmath>

namespace {

void checkText(const QString &text, int width, int decimals)
{
    const std::optional<double> value = zx::readDecimal(text);
    if (value)
        ZX_FUZZ_CHECK(std::isfinite(*value), text);

    // The stored and the shown form of a text are the same number.
    const std::optional<double> stored = zx::readDecimal(zx::toStoredForm(text));
    const std::optional<double> shown = zx::readDecimal(zx::toDisplayForm(text));
    ZX_FUZZ_CHECK(stored.has_value() == value.has_value() && shown.has_value() == value.has_value(), text);
    if (value) {
        ZX_FUZZ_CHECK(*stored == *value && *shown == *value, text);

        // A formatted number is plain fixed-point text that reads back, within half a unit of
        // the last shown decimal (relative for numbers beyond 18 significant digits).
        const QString formatted = zx::formatNumber(*value, width, decimals);
        ZX_FUZZ_CHECK(formatted.size() >= width, text + QStringLiteral(" -> ") + formatted);
        ZX_FUZZ_CHECK(!formatted.contains(QLatin1Char('.')) && !formatted.contains(QLatin1Char('e')), formatted);
        const std::optional<double> back = zx::readDecimal(formatted);
        ZX_FUZZ_CHECK(back.has_value(), text + QStringLiteral(" -> ") + formatted);
        const double unit = std::pow(10.0, -decimals);
        const double tolerance = std::max(unit, std::fabs(*value) * 1e-15);
        ZX_FUZZ_CHECK(std::fabs(*back - *value) <= tolerance, text + QStringLiteral(" -> ") + formatted);
        ZX_FUZZ_CHECK(zx::formatDecimal(text, width, decimals) == formatted, text);
    } else {
        ZX_FUZZ_CHECK(zx::formatDecimal(text, width, decimals).isEmpty(), text);
    }

    // The formulas take any text: a result is a number or empty (or "0" for the averages).
    const QString other = QStringLiteral("12345,6");
    const QString results[] = {zx::consumption(other, text),
                               zx::consumption(text, other),
                               zx::monthlyAverage(text, 30),
                               zx::yearlyAverage(text, decimals - 3),
                               zx::cost(text, QStringLiteral("0,2835")),
                               zx::gasConsumptionKwh(other, QStringLiteral("12400"), text, text),
                               zx::gasMonthlyAverage(text, text, text, width - 8),
                               zx::gasYearlyAverage(text, text, text, 1)};
    for (const QString &r : results) {
        ZX_FUZZ_CHECK(r.isEmpty() || zx::readDecimal(r).has_value(), text + QStringLiteral(" -> ") + r);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks width and decimals; the rest is the text.
    if (size == 0)
        return 0;
    const int width = data[0] & 0x0F;
    const int decimals = (data[0] >> 4) & 0x07;
    const QByteArray input = zxfuzz::bytes(data + 1, size - 1);
    for (const QString &text : zxfuzz::textsOf(input))
        checkText(text, width, decimals);
    return 0;
}
