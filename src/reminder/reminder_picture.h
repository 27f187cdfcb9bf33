#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace zx {

// The reminder window's background: 600 x 400 pixels, a heading in the top strip above the list.
inline constexpr QSize kReminderPictureSize{600, 400};

// The line under the heading when only readings are due.
QString readingsDueSubtitle();

// Drawn in code (a few milliseconds), so the program needs no image-format plugin at start.
// `subtitle` is the line under the heading, saying what the lists hold.
QImage reminderPicture(const QString &subtitle = readingsDueSubtitle());

} // namespace zx
