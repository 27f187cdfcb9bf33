#include "reminder/reminder_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace zx {

namespace {

const QColor kDeepBlue(0x1f, 0x4e, 0x86);
const QColor kLightBlue(0x5d, 0x93, 0xcf);

// An alarm clock at the left of the heading: the reminder's sign.
void drawAlarmClock(QPainter &p, const QPointF &centre, double radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // bells
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf3, 0xc6, 0x3f));
    for (int side : {-1, 1}) {
        QPainterPath bell;
        const QPointF c = centre + QPointF(side * radius * 0.72, -radius * 0.78);
        bell.addEllipse(c, radius * 0.42, radius * 0.32);
        p.drawPath(bell);
    }
    // legs
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-radius * 0.55, radius * 0.75), centre + QPointF(-radius * 0.8, radius * 1.05));
    p.drawLine(centre + QPointF(radius * 0.55, radius * 0.75), centre + QPointF(radius * 0.8, radius * 1.05));
    // face
    QRadialGradient face(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xdc, 0xe6, 0xf0));
    p.setPen(QPen(QColor(0xc8, 0x3c, 0x2c), radius * 0.16));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    // ticks
    p.setPen(QPen(QColor(0x44, 0x4c, 0x56), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double a = qDegreesToRadians(i * 30.0);
        const QPointF dir(qSin(a), -qCos(a));
        p.drawLine(centre + dir * radius * 0.72, centre + dir * radius * 0.84);
    }
    // hands at ten to two
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(-qSin(qDegreesToRadians(60.0)), -qCos(qDegreesToRadians(60.0))) * radius * 0.5);
    p.drawLine(centre, centre + QPointF(qSin(qDegreesToRadians(60.0)), -qCos(qDegreesToRadians(60.0))) * radius * 0.68);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x3c, 0x2c));
    p.drawEllipse(centre, 2.2, 2.2);
    p.restore();
}

// A vertical gradient gives every row one colour: it is worked out down one column and each run of
// rows of one colour is filled plainly, the same pixels as filling the whole rectangle with the
// gradient at a fraction of the work, which counts while the window waits for its first paint.
// `gradientRows` is the height the gradient spans from row 0; only `rect` is filled.
void fillRowsWithGradient(QPainter &p, const QRect &rect, int gradientRows, const QLinearGradient &gradient)
{
    if (rect.isEmpty())
        return;
    QImage column(1, gradientRows, QImage::Format_RGB32);
    {
        QPainter c(&column);
        c.fillRect(column.rect(), gradient);
    }
    const auto colourAt = [&column](int y) { return reinterpret_cast<const QRgb *>(column.constScanLine(y))[0]; };
    int runTop = rect.top();
    for (int y = rect.top() + 1; y <= rect.bottom() + 1; ++y) {
        if (y <= rect.bottom() && colourAt(y) == colourAt(runTop))
            continue;
        p.fillRect(QRect(rect.left(), runTop, rect.width(), y - runTop), QColor::fromRgb(colourAt(runTop)));
        runTop = y;
    }
}

} // namespace

QString readingsDueSubtitle()
{
    return QStringLiteral("Für diese Zähler ist eine Ablesung fällig.");
}

void paintReminderPicture(QPainter &p, const QString &subtitle, const QRect &exposed)
{
    const QSize size = kReminderPictureSize;
    const QRect area = exposed & QRect(QPoint(0, 0), size);
    // The top strip with the heading, above the list's top edge at 88 pixels, and the line under it.
    const QRect strip(0, 0, size.width(), 76);
    const QRect line(0, strip.bottom() + 1, size.width(), 3);

    // Light body; the list and the button sit on it. Its gradient runs over the whole height.
    QLinearGradient body(0, 0, 0, size.height());
    body.setColorAt(0, QColor(0xfa, 0xfb, 0xfd));
    body.setColorAt(1, QColor(0xe2, 0xe8, 0xef));
    fillRowsWithGradient(p, area & QRect(0, line.bottom() + 1, size.width(), size.height()), size.height(), body);

    p.fillRect(area & line, QColor(0xf3, 0xc6, 0x3f));

    if (area.intersects(strip)) {
        QLinearGradient band(0, 0, 0, strip.height());
        band.setColorAt(0, kLightBlue);
        band.setColorAt(1, kDeepBlue);
        fillRowsWithGradient(p, area & strip, strip.height(), band);

        drawAlarmClock(p, QPointF(46, 39), 22);

        p.setRenderHint(QPainter::TextAntialiasing);
        QFont heading(QStringLiteral("Arial"));
        heading.setPixelSize(24);
        heading.setBold(true);
        p.setFont(heading);
        p.setPen(Qt::white);
        p.drawText(QRect(84, 12, size.width() - 100, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Erinnerung an Ablesetermine"));
        QFont sub(QStringLiteral("Arial"));
        sub.setPixelSize(13);
        p.setFont(sub);
        p.setPen(QColor(0xdd, 0xe8, 0xf6));
        p.drawText(QRect(85, 44, size.width() - 100, 20), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    }

    // A thin frame, since the window has no border of its own.
    p.setPen(QColor(0x8a, 0x9b, 0xb0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
}

} // namespace zx
