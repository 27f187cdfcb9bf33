// Dates as they come out of the database (stored form, display form, or anything another tool
// wrote) and out of the date field.
#include "fuzz_common.h"
#include "platform/date_text.h"

namespace {

void checkText(const QString &text)
{
    const QDate shown = zx::parseDisplayDate(text);
    const QDate stored = zx::parseStoredDate(text);
    const QDate either = zx::readDate(text);
    ZX_FUZZ_CHECK(either == (shown.isValid() ? shown : stored), text);

    const QString before = QStringLiteral("unverändert");
    QString display = before;
    const bool ok = zx::storedDateToDisplay(text, &display);
    ZX_FUZZ_CHECK(ok == either.isValid(), text);
    if (!ok) {
        ZX_FUZZ_CHECK(display == before, text);
        return;
    }
    // Both forms of a date that was read give that date back.
    ZX_FUZZ_CHECK(display == zx::dateToDisplay(either), text + QStringLiteral(" -> ") + display);
    ZX_FUZZ_CHECK(zx::parseDisplayDate(display) == either, text + QStringLiteral(" -> ") + display);
    const QString storedText = zx::dateToStored(either);
    ZX_FUZZ_CHECK(zx::parseStoredDate(storedText) == either, text + QStringLiteral(" -> ") + storedText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const QString &text : zxfuzz::textsOf(zxfuzz::bytes(data, size)))
        checkText(text);
    return 0;
}
