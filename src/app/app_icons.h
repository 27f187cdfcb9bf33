#pragma once

#include <QIcon>
#include <QString>

namespace zx {

// An icon of the desktop's theme by its freedesktop name; when the theme lacks it, the copy
// bundled with the program.
QIcon appIcon(const QString &themeName);

} // namespace zx
