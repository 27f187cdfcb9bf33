// The object dialogs' title pictures: the shared house with the same overlays the other record
// dialogs use for "new" and "edit", and a red cross for "delete".
#include "dlg_objekt.h"
#include "title_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace zx {

namespace {

// Green disc with a white plus.
void drawNewOverlay(QPainter &p)
{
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
    p.save();
    p.translate(24.5, 23.5);
    p.rotate(45);
    p.setPen(QPen(QColor(0x5a, 0x46, 0x10), 1));
    p.setBrush(QColor(0xf4, 0xc4, 0x30));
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

// Red disc with a white cross.
void drawDeleteOverlay(QPainter &p)
{
    p.setPen(QPen(QColor(0x8a, 0x1c, 0x14), 1));
    p.setBrush(QColor(0xd8, 0x3a, 0x2a));
    p.drawEllipse(QRectF(19.5, 19.5, 12, 12));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22.8, 22.8), QPointF(28.2, 28.2));
    p.drawLine(QPointF(28.2, 22.8), QPointF(22.8, 28.2));
}

template <typename Overlay> QPixmap houseWith(Overlay &&overlay)
{
    QPixmap pixmap = titlePictureObject();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    overlay(p);
    return pixmap;
}

} // namespace

QPixmap titlePictureNewObject()
{
    return houseWith(drawNewOverlay);
}

QPixmap titlePictureEditObject()
{
    return houseWith(drawEditOverlay);
}

QPixmap titlePictureDeleteObject()
{
    return houseWith(drawDeleteOverlay);
}

} // namespace zx
