#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

// Helpers shared by the ribbon's parts; not for use outside the ribbon.
namespace zx::ribbon {

// Registers the accessibility interfaces of the ribbon's parts (once per process).
void installAccessibility();

// The text without its access-letter marks ("&&" stays one "&").
QString stripAccessMark(const QString &text);

// Fills the rectangle with a vertical gradient from top to bottom colour.
void fillVertical(QPainter &p, const QRect &rect, const QColor &top, const QColor &bottom);
// Fills the rectangle with a horizontal gradient from left to right colour.
void fillHorizontal(QPainter &p, const QRect &rect, const QColor &left, const QColor &right);

// The colour a given number of luminance steps (of 240) darker or, when negative, lighter.
QColor adjustLuma(const QColor &color, int stepsDarker);

// A dimmed grey version of a picture, for disabled buttons.
QPixmap greyed(const QPixmap &pixmap);

} // namespace zx::ribbon
