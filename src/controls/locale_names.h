#pragma once

#include <QLocale>

namespace zx {

// The locale whose month and weekday names the controls show: the system locale, or German when
// the system gives none (the C/POSIX locale would otherwise yield English names).
QLocale displayLocale();

} // namespace zx
