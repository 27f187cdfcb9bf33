/*
 * Draws the small title pictures of the editors into transparent square pixmaps of
 * kTitlePictureSize. The draw template creates the pixmap, opens an antialiased painter on it and
 * runs a lambda. That lambda paints a base picture (meter, calendar, house, person or cog), then
 * an overlay or badge on top at the lower right. The drawing order is the stacking order: what is
 * painted later covers what came before. All shapes use fixed coordinates in one frame, with
 * Outline as the shared dark line colour.
 */
#include "editors/title_pictures.h"
#include "editors/title_pictures_draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace zx {

namespace {

const QColor Outline(0x44, 0x4c, 0x56);

QPixmap emptyPicture()
{
    QPixmap pixmap(kTitlePictureSize, kTitlePictureSize);
    // A transparent fill, so only the painted shapes show.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void beginPainter(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

// A round meter dial with ticks, a counter window and a needle.
void drawMeter(QPainter &p)
{
    const QRectF face(2.5, 2.5, 27, 27);
    // The gradient's centre sits 4 up and left of the face's centre, lighting the dial from the
    // upper left.
    QRadialGradient fill(face.center() - QPointF(4, 4), 18);
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    fill.setColorAt(1, QColor(0xd6, 0xe4, 0xf2));
    p.setPen(QPen(QColor(0x2f, 0x5f, 0x98), 2));
    p.setBrush(fill);
    p.drawEllipse(face);

    const QPointF c = face.center();
    p.setPen(QPen(Outline, 1.2));
    for (int i = 0; i <= 6; ++i) {
        // Seven ticks from 210 to -30 degrees in 40 degree steps cover a 240 degree arc; the sine
        // is negated because y grows downwards in painter coordinates.
        const double a = qDegreesToRadians(210.0 - i * 40.0);
        const QPointF dir(qCos(a), -qSin(a));
        // Each tick runs from radius 9.5 to 12, inside the face of radius 13.5.
        p.drawLine(c + dir * 9.5, c + dir * 12.0);
    }

    // counter window
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawRect(QRectF(10.5, 19.5, 11, 5));
    p.setPen(QPen(Qt::white, 1));
    // Three white strokes at x 12.5, 16 and 19.5 stand for the counter's digits.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(12.5 + i * 3.5, 21), QPointF(12.5 + i * 3.5, 23));

    // needle
    const double a = qDegreesToRadians(60.0);
    p.setPen(QPen(QColor(0xd0, 0x30, 0x20), 2, Qt::SolidLine, Qt::RoundCap));
    // The needle points at 60 degrees, up and to the right, 10 long; the hub disc is drawn after
    // it and covers its base.
    p.drawLine(c, c + QPointF(qCos(a), -qSin(a)) * 10.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawEllipse(c, 2, 2);
}

// A tear-off calendar sheet with a red head and two rings.
void drawCalendar(QPainter &p)
{
    const QRectF sheet(3.5, 5.5, 25, 24);
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x32, 0x28));
    QPainterPath head;
    // The head is inset half a unit against the sheet, so the sheet's outline stays visible around
    // it.
    head.addRoundedRect(QRectF(4, 6, 24, 7), 1.5, 1.5);
    p.drawPath(head);
    p.setPen(QPen(Outline, 2, Qt::SolidLine, Qt::RoundCap));
    // The two rings start above the sheet at y 3 and reach into the head.
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0x94, 0xa0));
    // Four columns and three rows of grey day cells, 5 apart across and 4 apart down.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(7 + col * 5, 16 + row * 4, 3, 2.5));
    p.setBrush(QColor(0x2f, 0x5f, 0x98));
    // Paints over one cell in blue: column 2 of row 1 (x 7 + 2*5, y 16 + 1*4).
    p.drawRect(QRectF(17, 20, 3, 2.5));
}

// A house with a red roof, a door and a window.
void drawHouse(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0xf3, 0xe3, 0xc3));
    p.drawRect(QRectF(6.5, 14.5, 19, 15));
    QPainterPath roof;
    roof.moveTo(2.5, 16);
    roof.lineTo(16, 3.5);
    roof.lineTo(29.5, 16);
    roof.closeSubpath();
    p.setBrush(QColor(0xc0, 0x3a, 0x2b));
    // The roof is drawn after the wall, so its lower edge at y 16 covers the wall's top at 14.5.
    p.drawPath(roof);
    p.setBrush(QColor(0x8b, 0x5a, 0x2b));
    p.drawRect(QRectF(17.5, 20.5, 5, 9));
    p.setBrush(QColor(0xcf, 0xe6, 0xf7));
    p.drawRect(QRectF(9.5, 18.5, 5, 5));
    p.setBrush(QColor(0x80, 0x80, 0x80));
    // The chimney comes last, so it sits over the roof.
    p.drawRect(QRectF(21.5, 5.5, 3, 6));
}

// A cog wheel with a blue hub.
void drawCog(QPainter &p)
{
    const QPointF c(16, 16);
    QPainterPath cog;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // each tooth: two points on the outer radius, then two on the inner radius
        const double a0 = (i * 180.0 / teeth) - 180.0 / teeth / 2 + 4;
        const double a1 = a0 + 180.0 / teeth - 8;
        // Even segments lie on the outer radius as teeth, odd ones on the inner radius as gaps;
        // the lines joining them form the flanks.
        const double r = (i % 2 == 0) ? 14.0 : 10.5;
        const QPointF p0 = c + QPointF(qCos(qDegreesToRadians(a0)), qSin(qDegreesToRadians(a0))) * r;
        const QPointF p1 = c + QPointF(qCos(qDegreesToRadians(a1)), qSin(qDegreesToRadians(a1))) * r;
        if (i == 0)
            cog.moveTo(p0);
        else
            cog.lineTo(p0);
        cog.lineTo(p1);
    }
    cog.closeSubpath();
    // Lit from the upper left, like the meter dial.
    QRadialGradient fill(c - QPointF(4, 4), 18);
    fill.setColorAt(0, QColor(0xe4, 0xe8, 0xec));
    fill.setColorAt(1, QColor(0x9a, 0xa4, 0xae));
    p.setPen(QPen(Outline, 1));
    p.setBrush(fill);
    p.drawPath(cog);
    p.setBrush(QColor(0x2f, 0x6f, 0xb8));
    p.drawEllipse(c, 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 2, 2);
}

// A person in the given colour; the badge goes to the lower right.
void drawPerson(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour.darker(150), 1));
    // A vertical gradient from y 16 to 30, lighter at the top.
    QLinearGradient body(0, 16, 0, 30);
    body.setColorAt(0, colour.lighter(125));
    body.setColorAt(1, colour);
    p.setBrush(body);
    QPainterPath shoulders;
    shoulders.moveTo(3, 30);
    shoulders.cubicTo(3, 19, 9, 17, 14, 17);
    shoulders.cubicTo(19, 17, 25, 19, 25, 30);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(QColor(0xf2, 0xc9, 0xa0));
    p.setPen(QPen(QColor(0xb0, 0x80, 0x58), 1));
    // The head is drawn after the shoulders, so it overlaps their top.
    p.drawEllipse(QPointF(14, 10), 6, 6.5);
}

// Every badge starts with this white disc, painted over the picture's lower right.
void drawBadgeBackground(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(r);
}

// Supplier: a parcel.
void drawParcelBadge(QPainter &p)
{
    drawBadgeBackground(p, QRectF(18.5, 18.5, 13, 13));
    p.setPen(QPen(QColor(0x7a, 0x52, 0x20), 1));
    p.setBrush(QColor(0xd9, 0xa5, 0x5b));
    p.drawRect(QRectF(21.5, 21.5, 7, 7));
    p.drawLine(QPointF(25, 21.5), QPointF(25, 28.5));
}

// Service: a spanner.
void drawSpannerBadge(QPainter &p)
{
    drawBadgeBackground(p, QRectF(18.5, 18.5, 13, 13));
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 28), QPointF(27, 23));
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 1.6));
    p.setBrush(Qt::NoBrush);
    // drawArc takes angles in sixteenths of a degree: start 200, span 260, an open ring for the
    // spanner's jaw.
    p.drawArc(QRectF(25, 20, 5, 5), 200 * 16, 260 * 16);
}

// Owner: a key.
void drawKeyBadge(QPainter &p)
{
    drawBadgeBackground(p, QRectF(18.5, 18.5, 13, 13));
    const QColor gold(0xb8, 0x8a, 0x10);
    p.setPen(QPen(gold, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(22.5, 25), 2.3, 2.3);
    p.drawLine(QPointF(24.8, 25), QPointF(29, 25));
    p.drawLine(QPointF(27.5, 25), QPointF(27.5, 27));
}

template <typename Draw> QPixmap draw(Draw &&drawFn)
{
    // Each picture starts from a fresh transparent pixmap, so nothing carries over between calls.
    QPixmap pixmap = emptyPicture();
    QPainter p(&pixmap);
    beginPainter(p);
    drawFn(p);
    return pixmap;
}

} // namespace

// Green disc with a white plus.
void drawNewOverlay(QPainter &p)
{
    // This and drawEditOverlay lie outside the anonymous namespace, so unlike the helpers above
    // they have external linkage.
    p.setPen(QPen(QColor(0x1e, 0x6b, 0x1e), 1));
    p.setBrush(QColor(0x3c, 0xa8, 0x3c));
    p.drawEllipse(QRectF(19.5, 19.5, 12, 12));
    p.setPen(QPen(Qt::white, 2.2));
    p.drawLine(QPointF(25.5, 22), QPointF(25.5, 29));
    p.drawLine(QPointF(22, 25.5), QPointF(29, 25.5));
}

// A yellow pencil pointing to the lower left.
void drawEditOverlay(QPainter &p)
{
    // save and restore keep the translation and rotation from reaching later drawing on the same
    // painter.
    p.save();
    p.translate(24.5, 23.5);
    // In the local frame the tip points along +y; the clockwise 45 degree turn points it to the
    // lower left.
    p.rotate(45);
    p.setPen(QPen(QColor(0x5a, 0x46, 0x10), 1));
    p.setBrush(QColor(0xf4, 0xc4, 0x30));
    // Body from y -8 to 3, eraser from -10.5 to -8 and tip from 3 to 8, all centred on x 0.
    p.drawRect(QRectF(-2.5, -8, 5, 11));
    p.setBrush(QColor(0xe8, 0x8e, 0x9a));
    p.drawRect(QRectF(-2.5, -10.5, 5, 2.5));
    QPainterPath tip;
    tip.moveTo(-2.5, 3);
    tip.lineTo(2.5, 3);
    tip.lineTo(0, 8);
    tip.closeSubpath();
    p.setBrush(QColor(0xf1, 0xd9, 0xb0));
    p.drawPath(tip);
    p.restore();
}

QPixmap titlePictureNewMeter()
{
    return draw([](QPainter &p) {
        drawMeter(p);
        // The overlay is drawn after the base picture, so it lies on top.
        drawNewOverlay(p);
    });
}

QPixmap titlePictureEditMeter()
{
    return draw([](QPainter &p) {
        drawMeter(p);
        drawEditOverlay(p);
    });
}

QPixmap titlePictureNewReading()
{
    return draw([](QPainter &p) {
        drawCalendar(p);
        drawNewOverlay(p);
    });
}

QPixmap titlePictureEditReading()
{
    return draw([](QPainter &p) {
        drawCalendar(p);
        drawEditOverlay(p);
    });
}

QPixmap titlePictureObject()
{
    return draw([](QPainter &p) { drawHouse(p); });
}

QPixmap titlePictureSupplierContact()
{
    return draw([](QPainter &p) {
        // The colour of the person tells the contact kinds apart together with the badge.
        drawPerson(p, QColor(0x2f, 0x6f, 0xb8));
        drawParcelBadge(p);
    });
}

QPixmap titlePictureServiceContact()
{
    return draw([](QPainter &p) {
        drawPerson(p, QColor(0xd8, 0x7a, 0x1c));
        drawSpannerBadge(p);
    });
}

QPixmap titlePictureOwnerContact()
{
    return draw([](QPainter &p) {
        drawPerson(p, QColor(0x3a, 0x8f, 0x4a));
        drawKeyBadge(p);
    });
}

QPixmap titlePictureSettings()
{
    return draw([](QPainter &p) { drawCog(p); });
}

} // namespace zx
