#include "app/app_icons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QtEndian>

static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

// The sizes in which every bundled picture is stored as raw pixels (rendered from the SVG sources
// by scripts/bake-icons): copying pixels needs neither an SVG parse nor the image-format plugins,
// whose look-up alone costs milliseconds at start. Smaller sizes are scaled from the next larger
// one; larger ones are drawn from the SVG source, which is bundled too.
constexpr int kBundledSizes[] = {16, 32, 64};
constexpr int kLargestBundledSize = 64;

QString bundledFile(const QString &name, int size)
{
    return QStringLiteral(":/icons/") + name + QLatin1Char('-') + QString::number(size) + QStringLiteral(".argb");
}

// size x size premultiplied ARGB32 values, little-endian; a null image when the file is not that.
QImage bundledImage(const QString &name, int size)
{
    const QByteArray data = QResource(bundledFile(name, size)).uncompressedData();
    if (data.size() != qsizetype(size) * size * 4)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    const auto *in = reinterpret_cast<const uchar *>(data.constData());
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size; ++x, in += 4)
            line[x] = qFromLittleEndian<quint32>(in);
    }
    return image;
}

// A bundled picture whose files are read only when it is first drawn: most of the window's
// pictures (other ribbon tabs, menus) are not on screen at start.
class DeferredFileIconEngine : public QIconEngine
{
public:
    explicit DeferredFileIconEngine(const QString &name) : m_name(name) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        iconFor(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels here.
        if (scale <= 0)
            scale = 1.0;
        return iconFor(size).pixmap(size / scale, scale, mode, state);
    }
    // Like an SVG picture: square and drawn at any size asked for.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : kBundledSizes)
            sizes << QSize(size, size);
        return sizes;
    }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredFileIconEngine(m_name);
        copy->m_pixmaps = m_pixmaps;
        copy->m_scalable = m_scalable;
        return copy;
    }
    QString key() const override { return QStringLiteral("DeferredFileIconEngine"); }
    // The files are the program's own resources and known to exist; asking must not read them.
    bool isNull() override { return false; }

private:
    const QIcon &iconFor(const QSize &devicePixels)
    {
        if (devicePixels.width() > kLargestBundledSize || devicePixels.height() > kLargestBundledSize) {
            if (m_scalable.isNull())
                m_scalable = QIcon(QStringLiteral(":/icons/") + m_name + QStringLiteral(".svg"));
            return m_scalable;
        }
        if (m_pixmaps.isNull())
            for (int size : kBundledSizes)
                if (const QImage image = bundledImage(m_name, size); !image.isNull())
                    m_pixmaps.addPixmap(QPixmap::fromImage(image));
        return m_pixmaps;
    }

    QString m_name;
    QIcon m_pixmaps;
    QIcon m_scalable;
};

} // namespace

namespace zx {

QIcon appIcon(const QString &themeName)
{
    static bool initialised = false;
    if (!initialised) {
        initIconResources();
        initialised = true;
    }
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(themeName);
    if (it != cache.constEnd())
        return *it;
    // Without a desktop icon theme Qt falls back to "hicolor", which holds no action icons:
    // asking it only costs file look-ups.
    static const bool haveTheme = !QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor");
    QIcon icon;
    if (haveTheme && QIcon::hasThemeIcon(themeName))
        icon = QIcon::fromTheme(themeName);
    else {
        if (QResource(bundledFile(themeName, kBundledSizes[0])).isValid())
            icon = QIcon(new DeferredFileIconEngine(themeName));
    }
    cache.insert(themeName, icon);
    return icon;
}

} // namespace zx
