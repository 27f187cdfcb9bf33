#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>

namespace zxtest {

// One run of text as it was drawn: where it lies in the painter's coordinates (`box`), where that is
// on the device (`shown`), and the clip it was drawn under, in the painter's coordinates.
struct DrawnText
{
    QString text;
    QRectF box;
    QRectF shown;
    std::optional<QRectF> clip;
};

// A paint device that only notes the text drawn on it. It takes the metrics of the device the
// drawing was made for (a widget, a recorded page), so fonts come out at the size they were measured in.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QPaintDevice &like) : m_like(like) {}
    QList<DrawnText> texts;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_like.width();
        case PdmHeight:
            return m_like.height();
        case PdmWidthMM:
            return m_like.widthMM();
        case PdmHeightMM:
            return m_like.heightMM();
        case PdmNumColors:
            return m_like.colorCount();
        case PdmDepth:
            return m_like.depth();
        case PdmDpiX:
            return m_like.logicalDpiX();
        case PdmDpiY:
            return m_like.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine
    {
        explicit Engine(TextRecorder *owner) : QPaintEngine(AllFeatures), owner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return User; }
        // Everything but text is left out (the defaults turn one kind into another, endlessly here).
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            DrawnText d;
            d.text = item.text();
            d.box = QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            const QPointF at = painter()->transform().map(p);
            d.shown = QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            if (painter()->hasClipping())
                d.clip = painter()->clipBoundingRect();
            owner->texts << d;
        }
        TextRecorder *owner;
    };
    const QPaintDevice &m_like;
    mutable Engine m_engine{this};
};

} // namespace zxtest
