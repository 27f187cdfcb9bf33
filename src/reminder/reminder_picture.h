#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace zx {

// The reminder window's background: 600 x 400 pixels, a heading in the top strip above the list.
inline constexpr QSize kReminderPictureSize{600, 400};

// The line under the heading when only readings are due.
QString readingsDueSubtitle();

// Paints the picture with its top left at the painter's origin, in code, so the program needs no
// image-format plugin at start. It goes straight into the window: a picture of its own would be
// another 1 MB to fill and copy before the window's first paint. Only the parts that meet
// `exposed` are drawn. `subtitle` is the line under the heading, saying what the lists hold.
void paintReminderPicture(QPainter &p, const QString &subtitle,
                          const QRect &exposed = QRect(QPoint(0, 0), kReminderPictureSize));

} // namespace zx
