#pragma once

// Drawing helpers shared by the report list view and its header (private to the control library).

#include <QColor>
#include <QLine>
#include <QLinearGradient>
#include <QPainter>
#include <QVarLengthArray>

namespace tavo_dsg {

inline void fillVerticalGradient(QPainter *p, const QRect &r, const QColor &top, const QColor &bottom)
{
    if (r.isEmpty())
        return;
    if (top == bottom) {
        p->fillRect(r, top);
        return;
    }
    QLinearGradient g(0, r.top(), 0, r.top() + r.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p->fillRect(r, g);
}

inline void hLine(QPainter *p, int x1, int x2, int y)
{
    if (x2 > x1)
        p->drawLine(x1, y, x2 - 1, y);
}

inline void vLine(QPainter *p, int x, int y1, int y2)
{
    if (y2 > y1)
        p->drawLine(x, y1, x, y2 - 1);
}

// Lines of one pen gathered for a single drawLines(): the same pixels as drawing them one by one,
// without setting up the line drawing for each.
using Lines = QVarLengthArray<QLine, 32>;

inline void hLine(Lines &lines, int x1, int x2, int y)
{
    if (x2 > x1)
        lines.append(QLine(x1, y, x2 - 1, y));
}

inline void vLine(Lines &lines, int x, int y1, int y2)
{
    if (y2 > y1)
        lines.append(QLine(x, y1, x, y2 - 1));
}

inline void drawLines(QPainter *p, const Lines &lines)
{
    if (!lines.isEmpty())
        p->drawLines(lines.constData(), int(lines.size()));
}

} // namespace tavo_dsg
