#pragma once

#include "app_core/ini_file.h"

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace zx {

// Fits a window place read from the settings file to the screens the system has now, so that an
// edited file or a monitor that is gone cannot give a window larger than the screen or out of
// reach: the size is at most the available area of one screen (but never below minimumSize), and
// the window lies inside that area, title bar included. The screen is the one the stored place
// overlaps most, the first one (the primary screen) when it overlaps none. Any int is accepted;
// nothing overflows. With no screens only the minimum size is applied. The maximised flag is kept.
WindowPlace fitWindowPlace(const WindowPlace &place, QSize minimumSize, const QList<QRect> &screens);

// The available areas (without panels and docks) of the system's screens, the primary one first.
QList<QRect> availableScreenAreas();

// Gives a top-level window its stored place before it is shown: fitted to the system's screens
// and the window's minimum size, then maximised when the place says so.
void applyWindowPlace(QWidget &window, const WindowPlace &place);

} // namespace zx
