#include "app/app_icons.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

// The program's pictures when the desktop has no icon theme: the bundled files, read on first use.
class TestAppIcons : public QObject
{
    Q_OBJECT
private slots:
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
