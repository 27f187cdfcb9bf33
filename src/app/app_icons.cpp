#include "app/app_icons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QtEndian>

#include <algorithm>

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

// The bundled size QIcon's pixmap engine draws `devicePixels` from when it holds all of them: the
// smallest one at least as large in area, otherwise the largest.
int bundledSizeFor(const QSize &devicePixels)
{
    const qint64 area = qint64(devicePixels.width()) * devicePixels.height();
    for (int size : kBundledSizes)
        if (qint64(size) * size >= area)
            return size;
    return kLargestBundledSize;
}

// A bundled picture whose files are read only when it is first drawn: most of the window's
// pictures (other ribbon tabs, menus) are not on screen at start. Of the bundled sizes only the one
// a request is drawn from is read; QIcon picks that same one from any set of sizes holding it, so
// the pixels are those of an icon holding all of them.
class DeferredFileIconEngine : public QIconEngine
{
public:
    explicit DeferredFileIconEngine(const QString &name) : m_name(name) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        if (drawnFromSource(rect.size() * ratio)) {
            scalable().paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        // QIcon::paint shrinks the picture it picks for `rect` to fit, centres it and draws that
        // square from the picture it picks for the square's device pixels.
        const int fitting = bundledSizeFor(rect.size());
        const int side = std::min({fitting, rect.width(), rect.height()});
        // At a ratio of one or more any size read for the square fits `rect` as well as `fitting`.
        if (ratio < 1)
            read(fitting);
        read(bundledSizeFor(QSize(side, side) * ratio));
        m_pixmaps.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (drawnFromSource(size))
            return scalable().pixmap(size, 1.0, mode, state);
        read(bundledSizeFor(size));
        return m_pixmaps.pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels here.
        if (scale <= 0)
            scale = 1.0;
        if (drawnFromSource(size))
            return scalable().pixmap(size / scale, scale, mode, state);
        // QIcon::pixmap turns the size back into device pixels, rounding once more.
        const QSize logical = size / scale;
        read(bundledSizeFor(scale > 1 ? logical * scale : logical));
        return m_pixmaps.pixmap(logical, scale, mode, state);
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
        copy->m_read = m_read;
        copy->m_scalable = m_scalable;
        return copy;
    }
    QString key() const override { return QStringLiteral("DeferredFileIconEngine"); }
    // The files are the program's own resources and known to exist; asking must not read them.
    bool isNull() override { return false; }

private:
    static bool drawnFromSource(const QSize &devicePixels)
    {
        return devicePixels.width() > kLargestBundledSize || devicePixels.height() > kLargestBundledSize;
    }
    const QIcon &scalable()
    {
        if (m_scalable.isNull())
            m_scalable = QIcon(QStringLiteral(":/icons/") + m_name + QStringLiteral(".svg"));
        return m_scalable;
    }
    // Adds the bundled size to `m_pixmaps` unless it was read before. Should its file be unreadable,
    // the others are read as well, for QIcon to pick from what there is.
    void read(int size)
    {
        if (!readOnce(size))
            for (int other : kBundledSizes)
                readOnce(other);
    }
    bool readOnce(int size)
    {
        const int bit = size == kBundledSizes[0] ? 1 : size == kBundledSizes[1] ? 2 : 4;
        if (m_read & bit)
            return true;
        m_read |= bit;
        const QImage image = bundledImage(m_name, size);
        if (image.isNull())
            return false;
        m_pixmaps.addPixmap(QPixmap::fromImage(image));
        return true;
    }

    QString m_name;
    QIcon m_pixmaps;     // the bundled sizes read so far
    unsigned m_read = 0; // which of kBundledSizes were read, one bit each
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
