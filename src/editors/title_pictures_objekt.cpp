// The object dialogs' title pictures: the shared house with the same overlays the other record
// dialogs use for "new" and "edit", and a red cross for "delete".
#include "editors/dlg_objekt.h"
#include "editors/title_pictures.h"
#include "editors/title_pictures_draw.h"

#include <QPainter>
#include <QPainterPath>

namespace zx {

namespace {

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
