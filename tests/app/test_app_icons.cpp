#include "app/app_icons.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QtEndian>

namespace {

// Every bundled picture's name, found by its smallest file.
QStringList bundledNames()
{
    zx::appIcon(QStringLiteral("document-new")); // registers the bundled files
    QStringList names;
    QDirIterator it(QStringLiteral(":/icons"));
    while (it.hasNext()) {
        const QString file = it.next().section(QLatin1Char('/'), -1);
        if (file.endsWith(QLatin1String("-16.argb")))
            names << file.chopped(8);
    }
    names.sort();
    return names;
}

// The picture as an icon holding all its bundled sizes: size x size premultiplied ARGB32 values,
// little-endian, per file.
QIcon withAllBundledSizes(const QString &name)
{
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QFile file(QStringLiteral(":/icons/%1-%2.argb").arg(name).arg(size));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        if (data.size() != size * size * 4)
            return {};
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                reinterpret_cast<quint32 *>(image.scanLine(y))[x] =
                    qFromLittleEndian<quint32>(data.constData() + 4 * (y * size + x));
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// What `icon` paints into `size` on a device with the given pixel ratio, with a margin around.
QImage painted(const QIcon &icon, const QSize &size, qreal ratio, QIcon::Mode mode, QIcon::State state)
{
    QImage image((size + QSize(6, 6)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(3, 3), size), Qt::AlignCenter, mode, state);
    return image;
}

} // namespace

// The program's pictures when the desktop has no icon theme: the bundled files, read on first use.
class TestAppIcons : public QObject
{
    Q_OBJECT
private slots:
    // Only the bundled size a request is drawn from is read, so the pixels must be those of an icon
    // holding all of them, whichever size is asked for first. Each row draws a picture not drawn
    // before (this runs first), so its first request finds nothing read yet.
    void drawsAsFromAllBundledSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("paint");
        const QStringList names = bundledNames();
        int row = 0;
        const auto add = [&](int width, int height, qreal ratio, bool paint) {
            QVERIFY2(row < names.size(), "more rows than bundled pictures");
            QTest::addRow("%s %dx%d@%gx", paint ? "paint" : "pixmap", width, height, ratio)
                << names.at(row++) << QSize(width, height) << ratio << paint;
        };
        for (bool paint : {false, true}) {
            for (int size : {8, 16, 20, 24, 32, 48, 64})
                add(size, size, 1.0, paint);
            for (int size : {8, 12, 16, 20, 32})
                add(size, size, 2.0, paint);
            add(20, 20, 1.5, paint);
            add(40, 40, 1.5, paint);
            add(16, 40, 1.0, paint);
            add(40, 24, 1.0, paint);
            add(24, 12, 2.0, paint);
        }
    }
    void drawsAsFromAllBundledSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(bool, paint);
        const QIcon reference = withAllBundledSizes(name);
        QVERIFY(!reference.isNull());
        const QIcon icon = zx::appIcon(name);
        QVERIFY(!icon.isNull());
        QImage blank(painted(QIcon(), size, ratio, QIcon::Normal, QIcon::Off));
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QString what = QStringLiteral("mode %1, state %2").arg(mode).arg(state);
                if (paint) {
                    const QImage expected = painted(reference, size, ratio, mode, state);
                    QVERIFY2(expected != blank, qPrintable(what));
                    QVERIFY2(painted(icon, size, ratio, mode, state) == expected, qPrintable(what));
                } else {
                    const QPixmap expected = reference.pixmap(size, ratio, mode, state);
                    QVERIFY2(!expected.isNull(), qPrintable(what));
                    const QPixmap drawn = icon.pixmap(size, ratio, mode, state);
                    QCOMPARE(drawn.devicePixelRatio(), expected.devicePixelRatio());
                    QVERIFY2(drawn.toImage() == expected.toImage(), qPrintable(what));
                }
            }
    }

    void bundledPicturesAtEverySize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("ratio");
        for (const char *name : {"document-new", "office-chart-line", "view-calendar", "help-about"})
            for (int size : {16, 24, 32, 48, 96})
                for (qreal ratio : {1.0, 2.0})
                    QTest::addRow("%s %d@%gx", name, size, ratio) << QString::fromLatin1(name) << size << ratio;
    }
    void bundledPicturesAtEverySize()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(qreal, ratio);
        const QIcon icon = zx::appIcon(name);
        QVERIFY(!icon.isNull());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage image = icon.pixmap(QSize(size, size), ratio, mode).toImage();
            QCOMPARE(image.size(), QSize(size, size) * ratio);
            // Something is drawn, and not everywhere.
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            QVERIFY2(opaque > 0 && opaque < image.width() * image.height(), qPrintable(QString::number(opaque)));
        }
    }

    void scalableLikeItsSource()
    {
        const QIcon icon = zx::appIcon(QStringLiteral("document-new"));
        QCOMPARE(icon.actualSize(QSize(200, 200)), QSize(200, 200));
        QCOMPARE(icon.actualSize(QSize(24, 16)), QSize(16, 16));
    }

    void unknownNameGivesNoPicture() { QVERIFY(zx::appIcon(QStringLiteral("gibt-es-nicht")).isNull()); }

    void copiesDrawTheSame()
    {
        const QIcon a = zx::appIcon(QStringLiteral("configure"));
        QIcon b = a;
        b.detach();
        QCOMPARE(b.pixmap(32).toImage(), a.pixmap(32).toImage());
    }
};

QTEST_MAIN(TestAppIcons)
#include "test_app_icons.moc"
