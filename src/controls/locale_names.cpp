/*
 * Picks the display locale, falling back to German for the C locale.
 */
#include "controls/locale_names.h"

namespace zx {

QLocale displayLocale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::German, QLocale::Germany);
    return system;
}

} // namespace zx
