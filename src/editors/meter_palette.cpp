/*
 * Maps meter colour codes 0 to 4 to palette colours and to the stored notation kept beside each
 * colour. Codes out of range fall back to entry 0, which is grey.
 */
#include "editors/meter_palette.h"

namespace zx {

namespace {

struct PaletteEntry
{
    const char *notation; // the colour in the notation the original files used ($00BBGGRR)
    QColor colour;
};

const PaletteEntry kPalette[kMeterColourCount] = {
    {"$007F7F7F", QColor(127, 127, 127)}, {"$00C08000", QColor(0, 128, 192)}, {"$00008400", QColor(0, 132, 0)},
    {"$0003AEE7", QColor(231, 174, 3)},   {"$000346E2", QColor(226, 70, 3)},
};

} // namespace

QColor meterColour(int code)
{
    // Example: code 5 or -1 gives kPalette[0].
    if (code < 0 || code >= kMeterColourCount)
        return kPalette[0].colour;
    return kPalette[code].colour;
}

QColor meterColour(const QString &storedCode)
{
    return meterColour(meterColourCode(storedCode));
}

QString meterColourNotation(int code)
{
    if (code < 0 || code >= kMeterColourCount)
        code = 0;
    return QString::fromLatin1(kPalette[code].notation);
}

} // namespace zx
