/*
 * Small helpers for drawing the ribbon: removing access marks from captions, two-colour gradient
 * fills, shifting a colour's HSL lightness, and a dimmed grey copy of a pixmap for disabled
 * pictures.
 */
#include "controls/tavo_ribbon_internal.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRect>

namespace zx::ribbon {

QString stripAccessMark(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' is dropped and the character after it is copied as is, so "Save &As" gives "Save
        // As", "&&" gives "&", and a trailing '&' vanishes.
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size())
                out.append(text.at(++i));
            continue;
        }
        out.append(text.at(i));
    }
    return out;
}

void fillVertical(QPainter &p, const QRect &rect, const QColor &top, const QColor &bottom)
{
    // An empty rectangle leaves the painter untouched.
    if (rect.isEmpty())
        return;
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(rect, g);
}

void fillHorizontal(QPainter &p, const QRect &rect, const QColor &left, const QColor &right)
{
    if (rect.isEmpty())
        return;
    QLinearGradient g(rect.topLeft(), rect.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    p.fillRect(rect, g);
}

QColor adjustLuma(const QColor &color, int stepsDarker)
{
    // Luminance steps count on a scale of 240.
    int h = 0, s = 0, l = 0, a = 255;
    color.getHsl(&h, &s, &l, &a);
    // Steps on the 240 scale are converted to Qt's 0..255 lightness, rounding to the nearest value
    // for positive steps. For example, 10 steps darker gives (2550 + 120) / 240 = 11 less
    // lightness. The result is clamped to 0..255.
    l = std::clamp(l - (stepsDarker * 255 + 120) / 240, 0, 255);
    return QColor::fromHsl(h, s, l, a);
}

QPixmap greyed(const QPixmap &pixmap)
{
    QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            // Light grey with less contrast, and somewhat see-through.
            const int grey = 110 + qGray(px) * 125 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(px) * 3 / 5);
        }
    }
    QPixmap out = QPixmap::fromImage(img);
    // Keeps the source's device pixel ratio so a high-DPI picture keeps its logical size.
    out.setDevicePixelRatio(pixmap.devicePixelRatio());
    return out;
}

} // namespace zx::ribbon
