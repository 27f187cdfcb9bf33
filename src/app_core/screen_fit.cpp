#include "app_core/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zx {

namespace {

// Overlap of a stored place with a screen area; 64-bit because stored values may be any int.
qint64 overlap(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &area)
{
    const qint64 x = std::min<qint64>(left + width, qint64(area.x()) + area.width()) - std::max<qint64>(left, area.x());
    const qint64 y = std::min<qint64>(top + height, qint64(area.y()) + area.height()) - std::max<qint64>(top, area.y());
    return x > 0 && y > 0 ? x * y : 0;
}

// One edge and extent fitted into [start, start + available): the extent is at most what is
// available (never below the minimum), and the edge moves as little as keeps it all inside.
void fitAxis(int &edge, int &extent, int minimum, int start, int available)
{
    extent = std::max(minimum, std::min(extent, available));
    const qint64 last = qint64(start) + available - extent; // below start when the minimum does not fit
    edge = int(std::max<qint64>(start, std::min<qint64>(edge, last)));
}

} // namespace

WindowPlace fitWindowPlace(const WindowPlace &place, QSize minimumSize, const QList<QRect> &screens)
{
    WindowPlace out = place;
    const int minWidth = std::max(0, minimumSize.width());
    const int minHeight = std::max(0, minimumSize.height());
    if (screens.isEmpty()) {
        out.width = std::max(out.width, minWidth);
        out.height = std::max(out.height, minHeight);
        return out;
    }

    const qint64 width = std::max(place.width, minWidth);
    const qint64 height = std::max(place.height, minHeight);
    qsizetype best = 0;
    qint64 bestOverlap = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const qint64 o = overlap(place.left, place.top, width, height, screens.at(i));
        if (o > bestOverlap) {
            bestOverlap = o;
            best = i;
        }
    }
    const QRect &area = screens.at(best);
    fitAxis(out.left, out.width, minWidth, area.x(), area.width());
    fitAxis(out.top, out.height, minHeight, area.y(), area.height());
    return out;
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            areas << screen->availableGeometry();
    return areas;
}

void applyWindowPlace(QWidget &window, const WindowPlace &place)
{
    const WindowPlace p = fitWindowPlace(place, window.minimumSize(), availableScreenAreas());
    window.resize(p.width, p.height);
    window.move(p.left, p.top);
    if (p.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

} // namespace zx
