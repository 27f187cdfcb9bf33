/*
 * Checks fitWindowPlace, which moves and resizes a stored window place so that it lies within the
 * available screen areas and meets a minimum size, and applyWindowPlace, which puts such a place
 * onto a real widget. Table rows give a stored place, a list of screens and the expected result.
 * They cover overflowing int values, a monitor that has gone, windows spanning two screens and the
 * maximised flag.
 */
#include "app_core/screen_fit.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <climits>

using zx::WindowPlace;

Q_DECLARE_METATYPE(zx::WindowPlace)

namespace {

const QRect kLaptop(0, 0, 1366, 728);           // primary: 1366 x 768 less a 40-pixel panel
const QRect kRightMonitor(1366, 0, 1920, 1080); // second screen to its right
// Minimum size passed for the main window; a smaller or negative width or height is raised to it.
const QSize kMainMinimum(850, 500);

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fitsPlaceToScreens_data()
    {
        QTest::addColumn<WindowPlace>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<WindowPlace>("fitted");
        const QList<QRect> one{kLaptop};
        const QList<QRect> two{kLaptop, kRightMonitor};

        QTest::newRow("inside: unchanged")
            << WindowPlace{false, 100, 50, 900, 600} << one << WindowPlace{false, 100, 50, 900, 600};
        QTest::newRow("too large: the screen's size")
            << WindowPlace{false, 0, 0, 100000, 100000} << one << WindowPlace{false, 0, 0, 1366, 728};
        // Position and size overflow together: the size is capped to the laptop area and the
        // position falls back to its origin.
        QTest::newRow("int max everywhere")
            << WindowPlace{false, INT_MAX, INT_MAX, INT_MAX, INT_MAX} << one << WindowPlace{false, 0, 0, 1366, 728};
        QTest::newRow("int min size: the minimum")
            << WindowPlace{false, 0, 0, INT_MIN, INT_MIN} << one << WindowPlace{false, 0, 0, 850, 500};
        QTest::newRow("int min everywhere")
            << WindowPlace{false, INT_MIN, INT_MIN, INT_MIN, INT_MIN} << one << WindowPlace{false, 0, 0, 850, 500};
        // No screen contains x = 5000, so the window is pushed inside the laptop: left 1366 - 900
        // = 466 and top 728 - 600 = 128.
        QTest::newRow("second monitor gone: back onto the screen")
            << WindowPlace{false, 5000, 300, 900, 600} << one << WindowPlace{false, 466, 128, 900, 600};
        QTest::newRow("hanging over the right edge")
            << WindowPlace{false, 1000, 100, 900, 600} << one << WindowPlace{false, 466, 100, 900, 600};
        QTest::newRow("on the second monitor: kept")
            << WindowPlace{false, 2000, 300, 1200, 700} << two << WindowPlace{false, 2000, 300, 1200, 700};
        // Too wide for the laptop but it fits the monitor, whose right edge is 1366 + 1920 = 3286,
        // so left becomes 3286 - 1800 = 1486.
        QTest::newRow("larger than the laptop, on the monitor")
            << WindowPlace{false, 1500, 0, 1800, 1000} << two << WindowPlace{false, 1486, 0, 1800, 1000};
        // Spanning 1200 to 2100, 734 pixels lie on the monitor against 166 on the laptop, so the
        // window moves to the monitor's left edge, 1366.
        QTest::newRow("mostly on the monitor: fitted there")
            << WindowPlace{false, 1200, 100, 900, 600} << two << WindowPlace{false, 1366, 100, 900, 600};
        // Spanning 800 to 1700, 566 pixels lie on the laptop against 334 on the monitor, so it is
        // fitted to the laptop: 1366 - 900 = 466.
        QTest::newRow("mostly on the laptop: fitted there")
            << WindowPlace{false, 800, 100, 900, 600} << two << WindowPlace{false, 466, 100, 900, 600};
        // The 850 minimum is wider than the 800-pixel screen, so the width stays 850 and left goes
        // to 0; the 600 height fills the screen, so top becomes 0.
        QTest::newRow("minimum wider than the screen: at its left edge")
            << WindowPlace{false, 300, 100, 900, 600} << QList<QRect>{QRect(0, 0, 800, 600)}
            << WindowPlace{false, 0, 0, 850, 600};
        QTest::newRow("screen left of the origin")
            << WindowPlace{false, -3000, 10, 900, 600} << QList<QRect>{QRect(-1920, 0, 1920, 1080), kLaptop}
            << WindowPlace{false, -1920, 10, 900, 600};
        // Out-of-range normal geometry is fitted like any other, while the maximised flag passes
        // through unchanged.
        QTest::newRow("maximised: flag kept, normal place fitted")
            << WindowPlace{true, 9000, 9000, 9000, 9000} << one << WindowPlace{true, 0, 0, 1366, 728};
        // Without screens no position or size cap applies; only the width of 10 is raised to the
        // minimum, and the INT_MAX height stays.
        QTest::newRow("no screens: only the minimum") << WindowPlace{false, 5000, 7000, 10, INT_MAX} << QList<QRect>()
                                                      << WindowPlace{false, 5000, 7000, 850, INT_MAX};
    }
    void fitsPlaceToScreens()
    {
        QFETCH(WindowPlace, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(WindowPlace, fitted);
        // Fields are compared one by one so that a failure names the field that differs.
        const WindowPlace out = zx::fitWindowPlace(stored, kMainMinimum, screens);
        QCOMPARE(out.maximized, fitted.maximized);
        QCOMPARE(out.left, fitted.left);
        QCOMPARE(out.top, fitted.top);
        QCOMPARE(out.width, fitted.width);
        QCOMPARE(out.height, fitted.height);
    }

    // A real window on the platform's screen (the offscreen platform has one).
    void appliedToAWindow()
    {
        // Needs at least one screen; the first area is the one the window is expected to land on.
        QVERIFY(!zx::availableScreenAreas().isEmpty());
        const QRect area = zx::availableScreenAreas().first();
        QWidget w;
        w.setMinimumSize(300, 200);
        // The INT_MAX width is capped to the area, the INT_MIN height is raised to the widget's
        // own 200 minimum, the oversized left falls back to the area's left edge, and top 40 is
        // kept.
        zx::applyWindowPlace(w, WindowPlace{false, INT_MAX, 40, INT_MAX, INT_MIN});
        QCOMPARE(w.size(), QSize(area.width(), 200));
        QCOMPARE(w.pos(), QPoint(area.x(), 40));
        QVERIFY(!w.isMaximized());

        QWidget m;
        // A maximised place keeps 400 x 300 as the widget's size and sets the maximised window
        // state.
        zx::applyWindowPlace(m, WindowPlace{true, 10, 20, 400, 300});
        QCOMPARE(m.size(), QSize(400, 300));
        QVERIFY(m.windowState() & Qt::WindowMaximized);
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
