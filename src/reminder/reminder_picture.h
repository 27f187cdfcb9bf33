#pragma once

#include <QImage>
#include <QSize>

namespace zx {

// The reminder window's background: 600 x 400 pixels, a heading in the top strip above the list.
inline constexpr QSize kReminderPictureSize{600, 400};

// Drawn in code (a few milliseconds), so the program needs no image-format plugin at start.
QImage reminderPicture();

} // namespace zx
