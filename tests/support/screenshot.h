#pragma once

#include <QString>

class QWidget;

namespace zxtest {

// Renders the widget offscreen and writes <dir>/<name>.png, where <dir> is $ZX_SCREENSHOT_DIR or
// "screenshots" below the test's working folder. Returns the file written (empty on failure).
QString saveScreenshot(QWidget *widget, const QString &name);

} // namespace zxtest
