/*
 * Checks zx::MonthGrid, which lays a month out as a grid of 20-pixel day cells and answers hit
 * tests, without any widget. Each test first calls layout(year, month, region, showKW, today,
 * chosen). It then reads cells through day(), daysInMonth(), rowCount() and weekNumberOfRow(), or
 * asks hitTest() and dayAt() about a point. Columns run Monday to Sunday and the first row starts
 * at y 40. The grid starts at x 26 when the week column shows and at x 6 without it. A second
 * layout() on the same grid must replace everything the first one set.
 */
#include "controls/month_grid.h"

#include <QTest>

// The calendar's layout without any widget: the library part must not need a GUI application.
class TestMonthGrid : public QObject
{
    Q_OBJECT

private slots:
    // Where day 1 and the last day sit, how many rows the month takes, and each row's ISO week.
    void cellsAndWeeks_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("showKW");
        QTest::addColumn<QRect>("firstCell");
        QTest::addColumn<QRect>("lastCell");
        QTest::addColumn<QList<int>>("weeks");

        // January 2016 starts on a Friday, column 4, so x = 26 + 4 * 20 = 106. The 31st is a
        // Sunday in the fifth row, so x = 26 + 6 * 20 = 146 and y = 40 + 4 * 20 = 120. Its first
        // row falls in ISO week 53 of 2015.
        QTest::newRow("January 2016 from a Friday, week 53 first")
            << 2016 << 1 << true << QRect(106, 40, 20, 20) << QRect(146, 120, 20, 20) << QList<int>{53, 1, 2, 3, 4};
        // The 1st is a Sunday (x 146), so the 31st, a Tuesday, drops to a sixth row at y 140.
        QTest::newRow("March 2015 from a Sunday takes six rows")
            << 2015 << 3 << true << QRect(146, 40, 20, 20) << QRect(46, 140, 20, 20)
            << QList<int>{9, 10, 11, 12, 13, 14};
        // February 2010 starts on a Monday and has 28 days, so it fills exactly four full rows.
        QTest::newRow("February 2010 fills four rows exactly")
            << 2010 << 2 << true << QRect(26, 40, 20, 20) << QRect(146, 100, 20, 20) << QList<int>{5, 6, 7, 8};
        QTest::newRow("December 2014 ends in week 1")
            << 2014 << 12 << true << QRect(26, 40, 20, 20) << QRect(66, 120, 20, 20) << QList<int>{49, 50, 51, 52, 1};
        // The same Monday column sits at x 6 instead of 26 when there is no 20-pixel week column.
        QTest::newRow("without the week column the grid moves left")
            << 2016 << 2 << false << QRect(6, 40, 20, 20) << QRect(6, 120, 20, 20) << QList<int>{5, 6, 7, 8, 9};
    }
    void cellsAndWeeks()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, showKW);
        QFETCH(QRect, firstCell);
        QFETCH(QRect, lastCell);
        QFETCH(QList<int>, weeks);

        zx::MonthGrid grid;
        // Null dates for today and the chosen day mark no cell.
        grid.layout(year, month, 0, showKW, QDate(), QDate());
        const int days = QDate(year, month, 1).daysInMonth();
        QCOMPARE(grid.daysInMonth(), days);
        QCOMPARE(grid.day(1).rect, firstCell);
        QCOMPARE(grid.day(days).rect, lastCell);
        // Indices outside 1..daysInMonth are answered with an empty cell rather than rejected.
        QVERIFY(grid.day(days + 1).rect.isNull());
        QVERIFY(grid.day(0).rect.isNull());
        QCOMPARE(grid.rowCount(), weeks.size());
        QList<int> shown;
        for (int row = 0; row < grid.rowCount(); ++row)
            shown << grid.weekNumberOfRow(row);
        QCOMPARE(shown, weeks);
        // Every cell is one step right of the day before, or the first of the next row.
        const int gridLeft = showKW ? 26 : 6;
        for (int d = 2; d <= days; ++d) {
            const QRect prev = grid.day(d - 1).rect;
            const QRect cur = grid.day(d).rect;
            // With the week column, a cell at x 126 steps to 146 because 146 < 26 + 140. One at
            // 146 wraps because 166 is not below 166, so the next day goes to x 26, 20 pixels
            // lower.
            const QRect expected = prev.left() + 20 < gridLeft + 7 * 20 ? prev.translated(20, 0)
                                                                        : QRect(gridLeft, prev.top() + 20, 20, 20);
            QCOMPARE(cur, expected);
        }
    }

    void holidaysTodayAndChoice_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("region");
        QTest::addColumn<bool>("sunday");
        QTest::addColumn<QString>("holiday");
        QTest::addColumn<QString>("hint");

        // The hint is the long German date, plus a newline and the holiday name when there is one.
        // A holiday is also flagged sunday, as Good Friday shows.
        QTest::newRow("weekday") << QDate(2015, 4, 13) << 0 << false << QString() << u"Montag, 13. April 2015"_qs;
        QTest::newRow("Sunday") << QDate(2015, 4, 12) << 0 << true << QString() << u"Sonntag, 12. April 2015"_qs;
        QTest::newRow("nation-wide holiday on a Friday")
            << QDate(2015, 4, 3) << 0 << true << u"Karfreitag"_qs << u"Freitag, 03. April 2015\nKarfreitag"_qs;
        // Region 0 leaves 6 January unmarked, while region 17 marks it.
        QTest::newRow("regional holiday outside its region")
            << QDate(2015, 1, 6) << 0 << false << QString() << u"Dienstag, 06. Januar 2015"_qs;
        QTest::newRow("regional holiday in the all-regions setting")
            << QDate(2015, 1, 6) << 17 << true << u"Heilige 3 Könige"_qs
            << u"Dienstag, 06. Januar 2015\nHeilige 3 Könige"_qs;
    }
    void holidaysTodayAndChoice()
    {
        QFETCH(QDate, date);
        QFETCH(int, region);
        QFETCH(bool, sunday);
        QFETCH(QString, holiday);
        QFETCH(QString, hint);

        zx::MonthGrid grid;
        // Today is the day before the chosen date, or the day after when that is the 1st, so it
        // stays in the same month and never equals the chosen day.
        const QDate today = date.addDays(date.day() == 1 ? 1 : -1);
        grid.layout(date.year(), date.month(), region, true, today, date);
        const zx::MonthDay &d = grid.day(date.day());
        QCOMPARE(d.sunday, sunday);
        QCOMPARE(d.holiday, holiday);
        QCOMPARE(d.hint, hint);
        QVERIFY(d.chosen);
        QVERIFY(!d.today);
        QVERIFY(grid.day(today.day()).today);
        QVERIFY(!grid.day(today.day()).chosen);
    }

    // A chosen date or today in another month marks no day of this one.
    void otherMonthMarksNothing()
    {
        zx::MonthGrid grid;
        // April is laid out while today is in May and the chosen day is in March.
        grid.layout(2015, 4, 0, true, QDate(2015, 5, 14), QDate(2015, 3, 14));
        for (int d = 1; d <= grid.daysInMonth(); ++d) {
            QVERIFY(!grid.day(d).today);
            QVERIFY(!grid.day(d).chosen);
        }
    }

    // A re-layout to a shorter month leaves no cell of the longer one behind.
    void shorterMonthClearsTheRest()
    {
        zx::MonthGrid grid;
        // March 2015 is laid out first with the 31st chosen, so the cells for days 29 to 31 hold a
        // rect, a hint and a chosen flag.
        grid.layout(2015, 3, 0, true, QDate(), QDate(2015, 3, 31));
        grid.layout(2015, 2, 0, true, QDate(), QDate());
        QCOMPARE(grid.daysInMonth(), 28);
        for (int d = 29; d <= 31; ++d) {
            QVERIFY(grid.day(d).rect.isNull());
            QVERIFY(!grid.day(d).chosen);
            QVERIFY(grid.day(d).hint.isEmpty());
        }
        // (50, 150) was March 31's cell at (46, 140). February 2015 ends on Saturday the 28th in
        // the row at y 120, so that point must now hit no day, reported as 0.
        QCOMPARE(grid.dayAt(QPoint(50, 150)), 0);
    }

    void sizes_data()
    {
        QTest::addColumn<bool>("showKW");
        QTest::addColumn<bool>("showTodayLink");
        QTest::addColumn<QSize>("size");
        // The week column adds 14 pixels of width and the today link adds 6 of height.
        QTest::newRow("week column and link") << true << true << QSize(180, 180);
        QTest::newRow("no week column") << false << true << QSize(166, 180);
        QTest::newRow("no link") << true << false << QSize(180, 174);
        QTest::newRow("neither") << false << false << QSize(166, 174);
    }
    void sizes()
    {
        QFETCH(bool, showKW);
        QFETCH(bool, showTodayLink);
        QFETCH(QSize, size);
        QCOMPARE(zx::MonthGrid::size(showKW, showTodayLink), size);
    }

    // April 2015 starts on a Wednesday: day 1 is at (66, 40), day 14 at (46, 80).
    void hitTest_data()
    {
        using Part = zx::MonthGrid::Part;
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("navi");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("quickOpen");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("index");

        // The back and forward buttons sit at the two ends of the 40-pixel strip above the first
        // row.
        QTest::newRow("back button") << QPoint(8, 10) << true << true << false << int(Part::Back) << 0;
        QTest::newRow("forward button") << QPoint(170, 10) << true << true << false << int(Part::Forward) << 0;
        // With navi false, the place of the back button counts as caption.
        QTest::newRow("hidden buttons leave the caption")
            << QPoint(20, 10) << false << true << false << int(Part::Caption) << 0;
        QTest::newRow("caption") << QPoint(90, 10) << true << true << false << int(Part::Caption) << 0;
        QTest::newRow("day 1") << QPoint(70, 45) << true << true << false << int(Part::Day) << 1;
        // Day 14 is a Tuesday in the third row, so its cell covers x 46..65 and y 80..99.
        QTest::newRow("day 14, cell's last pixel") << QPoint(65, 99) << true << true << false << int(Part::Day) << 14;
        // (30, 45) lies in the Monday and Tuesday cells of the first row, which April 2015 leaves
        // empty.
        QTest::newRow("before day 1") << QPoint(30, 45) << true << true << false << int(Part::None) << 0;
        QTest::newRow("week column") << QPoint(10, 80) << true << true << false << int(Part::None) << 0;
        QTest::newRow("today link") << QPoint(90, 170) << true << true << false << int(Part::Link) << 0;
        // The point is still inside the 174-pixel height, but without a link it hits nothing.
        QTest::newRow("no link") << QPoint(90, 170) << true << false << false << int(Part::None) << 0;
        QTest::newRow("open quick choice covers the days")
            << QPoint(70, 45) << true << true << true << int(Part::QuickPanel) << 0;
        QTest::newRow("outside") << QPoint(200, 45) << true << true << false << int(Part::None) << 0;
    }
    void hitTest()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, navi);
        QFETCH(bool, link);
        QFETCH(bool, quickOpen);
        QFETCH(int, part);
        QFETCH(int, index);

        zx::MonthGrid grid;
        grid.layout(2015, 4, 0, true, QDate(), QDate());
        // The size passed follows the link flag, so the link rows test against the height that
        // setting gives.
        const zx::MonthGrid::Hit hit = grid.hitTest(pos, zx::MonthGrid::size(true, link), navi, link, quickOpen);
        QCOMPARE(int(hit.part), part);
        QCOMPARE(hit.index, index);
    }
};

QTEST_GUILESS_MAIN(TestMonthGrid)
#include "test_month_grid.moc"
