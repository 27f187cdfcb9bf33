#pragma once

#include "store/meters.h"

#include <QColor>
#include <QString>

// The colours behind the stored meter colour codes, for everything that paints a meter.
namespace zx {

// The palette colour of a code 0 to 4; any other code is grey.
QColor meterColour(int code);
// The palette colour of a stored Farbe text; anything but an integer 0 to 4 is grey.
QColor meterColour(const QString &storedCode);
// The code in the notation the original files used for the colour ($00BBGGRR).
QString meterColourNotation(int code);

} // namespace zx
