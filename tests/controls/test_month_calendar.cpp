/*
 * Tests the month calendar control and the calendar drop-down of the date picker edit with Qt
 * Test. init pins the clock through zx::setNowOverride to 14.04.2015 10:30 before each test
 * function and cleanup releases it, so "today" and the starting month are fixed. The checks cover
 * the size and cell arithmetic of the layout and its week numbers, the Sunday look and hints per
 * region, month steps by button, key and the quick month or year choice, signal order, the today
 * link and its update after midnight, the accessibility children, and screenshots. pressKeys sends
 * a space-separated list of key names to whichever widget has focus.
 */
#include "controls/tavo_date_picker_edit.h"
#include "controls/tavo_month_calendar.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "screenshot.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

namespace {

// Centre point used to aim mouse clicks and moves at a cell, button or label rectangle.
QPoint centre(const QRect &r)
{
    return r.center();
}

// "Left Down Return" -> the keys, pressed one by one on whatever has the focus.
void pressKeys(const QString &keys)
{
    // Only these eight names are known; an unknown name fails through QVERIFY2, which returns from
    // this helper only, so the calling test goes on after the failure is recorded.
    static const QHash<QString, Qt::Key> names{{u"Left"_qs, Qt::Key_Left},     {u"Right"_qs, Qt::Key_Right},
                                               {u"Up"_qs, Qt::Key_Up},         {u"Down"_qs, Qt::Key_Down},
                                               {u"Return"_qs, Qt::Key_Return}, {u"Enter"_qs, Qt::Key_Enter},
                                               {u"Escape"_qs, Qt::Key_Escape}, {u"PageDown"_qs, Qt::Key_PageDown}};
    for (const QString &name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QVERIFY2(names.contains(name), qPrintable(name));
        // The focus widget is looked up again for every key, because a key such as Return or
        // Escape can close the drop-down and move the focus.
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        const Qt::Key key = names.value(name);
        // Enter is sent with KeypadModifier, as the keypad key carries it, while Return is sent
        // without.
        QTest::keyClick(target, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
}

} // namespace

class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init() { zx::setNowOverride(QDateTime(QDate(2015, 4, 14), QTime(10, 30))); }
    void cleanup() { zx::setNowOverride(QDateTime()); }

    void startsOnToday()
    {
        TTavoMonthCalendar cal;
        QCOMPARE(cal.calDate(), QDate(2015, 4, 14));
        QCOMPARE(cal.month(), 4);
        QCOMPARE(cal.year(), 2015);
        QCOMPARE(cal.itemIndex(), 14);
        QCOMPARE(cal.caption(), u"April 2015"_qs);
        QCOMPARE(cal.todayLinkText(), u"Heute: 14. April 2015"_qs);
        // The default size, 180 by 180, includes both the KW column and the today link.
        QCOMPARE(cal.size(), QSize(180, 180));
    }

    void sizeFollowsWeekColumnAndTodayLink()
    {
        TTavoMonthCalendar cal;
        // Hiding the KW column takes 14 pixels of width (180 to 166) and hiding the today link 6
        // of height (180 to 174); the two are independent.
        cal.setShowKW(false);
        QCOMPARE(cal.size(), QSize(166, 180));
        cal.setShowTodayLink(false);
        QCOMPARE(cal.size(), QSize(166, 174));
        cal.setShowKW(true);
        QCOMPARE(cal.size(), QSize(180, 174));
    }

    // Rows of the month: where day 1 sits, how many rows, and each row's ISO week.
    void monthLayout_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        // firstColumn counts from Monday as 0, and weeks lists the ISO week number of each row.
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<QList<int>>("weeks");

        // 1 January 2016 is a Friday, column 4, and belongs to ISO week 53 of 2015.
        QTest::newRow("January 2016 begins in week 53") << 2016 << 1 << 4 << QList<int>{53, 1, 2, 3, 4};
        QTest::newRow("January 2017 begins in week 52") << 2017 << 1 << 6 << QList<int>{52, 1, 2, 3, 4, 5};
        QTest::newRow("December 2014 ends in week 1") << 2014 << 12 << 0 << QList<int>{49, 50, 51, 52, 1};
        // 1 March 2015 is a Sunday, column 6, so 6 + 31 = 37 cells need six rows of seven.
        QTest::newRow("31 days from a Sunday take six rows") << 2015 << 3 << 6 << QList<int>{9, 10, 11, 12, 13, 14};
        QTest::newRow("February from a Monday takes four rows") << 2010 << 2 << 0 << QList<int>{5, 6, 7, 8};
        QTest::newRow("leap February 2016") << 2016 << 2 << 0 << QList<int>{5, 6, 7, 8, 9};
    }
    void monthLayout()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstColumn);
        QFETCH(QList<int>, weeks);

        TTavoMonthCalendar cal;
        cal.setCalDate(QDate(year, month, 1));
        QCOMPARE(cal.daysInMonth(), QDate(year, month, 1).daysInMonth());
        QCOMPARE(cal.rowCount(), weeks.size());
        QList<int> shown;
        for (int row = 0; row < cal.rowCount(); ++row)
            shown << cal.weekNumberOfRow(row);
        QCOMPARE(shown, weeks);

        // Day cells are 20 by 20 pixels and the grid starts at y = 40 and at x = 26 with the KW
        // column shown (6 without it); firstColumn 4, for example, puts day 1 at x = 26 + 80 =
        // 106.
        QCOMPARE(cal.dayRect(1), QRect(26 + 20 * firstColumn, 40, 20, 20));
        // Cell position of the last day: for March 2015 it is 6 + 31 - 1 = 36, which gives row 5,
        // column 1, x = 46 and y = 140.
        const int lastCell = firstColumn + cal.daysInMonth() - 1;
        QCOMPARE(cal.dayRect(cal.daysInMonth()), QRect(26 + 20 * (lastCell % 7), 40 + 20 * (lastCell / 7), 20, 20));
        // A day number past the month's end gives a null rectangle.
        QVERIFY(cal.dayRect(cal.daysInMonth() + 1).isNull());

        cal.setShowKW(false);
        QCOMPARE(cal.dayRect(1).left(), 6 + 20 * firstColumn);
    }

    void sundaysAndHolidaysLookAlike_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("region");
        QTest::addColumn<bool>("sundayLook");
        QTest::addColumn<QString>("hint");

        QTest::newRow("ordinary Monday") << QDate(2015, 4, 13) << 0 << false << u"Montag, 13. April 2015"_qs;
        QTest::newRow("ordinary Sunday") << QDate(2015, 4, 12) << 0 << true << u"Sonntag, 12. April 2015"_qs;
        QTest::newRow("Good Friday") << QDate(2015, 4, 3) << 0 << true << u"Freitag, 03. April 2015\nKarfreitag"_qs;
        // The same date is drawn plain with a one-line hint in region 0 and in the Sunday look
        // with the holiday's name as a second hint line in region 17.
        QTest::newRow("Epiphany plain in region 0")
            << QDate(2015, 1, 6) << 0 << false << u"Dienstag, 06. Januar 2015"_qs;
        QTest::newRow("Epiphany marked in region 17")
            << QDate(2015, 1, 6) << 17 << true << u"Dienstag, 06. Januar 2015\nHeilige 3 Könige"_qs;
        QTest::newRow("Reformation Day plain in region 0")
            << QDate(2015, 10, 31) << 0 << false << u"Samstag, 31. Oktober 2015"_qs;
        // All Saints 2015 falls on a Sunday, so it gets the Sunday look in region 0 without a
        // holiday line in its hint.
        QTest::newRow("All Saints plain in region 0")
            << QDate(2015, 11, 1) << 0 << true << u"Sonntag, 01. November 2015"_qs;
        QTest::newRow("Assumption plain in region 0")
            << QDate(2015, 8, 15) << 0 << false << u"Samstag, 15. August 2015"_qs;
    }
    void sundaysAndHolidaysLookAlike()
    {
        QFETCH(QDate, date);
        QFETCH(int, region);
        QFETCH(bool, sundayLook);
        QFETCH(QString, hint);

        TTavoMonthCalendar cal;
        cal.setRegion(region);
        cal.setCalDate(date);
        // Both calls take a day number of the month currently shown, so the date is set first.
        QCOMPARE(cal.isSundayLook(date.day()), sundayLook);
        QCOMPARE(cal.dayHint(date.day()), hint);
    }

    void regionOutOfRangeIsIgnored()
    {
        TTavoMonthCalendar cal;
        cal.setRegion(17);
        // 17 is accepted, while 18 and -1 are ignored and leave the last valid region in place.
        cal.setRegion(18);
        QCOMPARE(cal.region(), 17);
        cal.setRegion(-1);
        QCOMPARE(cal.region(), 17);
    }

    void navigationKeepsDayNumberWithinMonth_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("31 January to 28 February") << QDate(2015, 1, 31) << true << QDate(2015, 2, 28);
        QTest::newRow("31 January to 29 February in a leap year") << QDate(2016, 1, 31) << true << QDate(2016, 2, 29);
        QTest::newRow("December wraps into January") << QDate(2015, 12, 15) << true << QDate(2016, 1, 15);
        QTest::newRow("January wraps back into December") << QDate(2016, 1, 15) << false << QDate(2015, 12, 15);
        QTest::newRow("31 March back to 28 February") << QDate(2015, 3, 31) << false << QDate(2015, 2, 28);
    }
    // A month step keeps the day number unless the target month is shorter, in which case it takes
    // that month's last day: 31 January becomes 28 February in 2015 and 29 February in 2016.
    void navigationKeepsDayNumberWithinMonth()
    {
        QFETCH(QDate, start);
        QFETCH(bool, forward);
        QFETCH(QDate, expected);

        TTavoMonthCalendar cal;
        cal.setCalDate(start);
        QStringList order;
        // The lambdas record the order of the signals, and the check below expects changed before
        // monthChanged.
        connect(&cal, &TTavoMonthCalendar::changed, this, [&] { order << u"change"_qs; });
        connect(&cal, &TTavoMonthCalendar::monthChanged, this, [&] { order << u"month"_qs; });
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));

        QTest::mouseClick(&cal, Qt::LeftButton, {}, centre(forward ? cal.forwardButtonRect() : cal.backButtonRect()));
        QCOMPARE(cal.calDate(), expected);
        QCOMPARE(cal.month(), expected.month());
        QCOMPARE(order, (QStringList{u"change"_qs, u"month"_qs}));

        // PageUp undoes a forward step and PageDown a back step, so the month returns to the start
        // month.
        QTest::keyClick(&cal, forward ? Qt::Key_PageUp : Qt::Key_PageDown);
        QCOMPARE(cal.month(), start.month());
    }

    // The drop-down of a date field: arrows move the day across month and year ends, Enter takes
    // it into the field, Esc leaves the field as it was.
    void dropDownKeys_data()
    {
        QTest::addColumn<QString>("fieldBefore");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("fieldAfter"); // empty: as before
        QTest::addColumn<QDate>("calendarDate"); // while still open, before the last key

        // Left from 01.04.2015 gives 31.03.2015, crossing into the previous month.
        QTest::newRow("Left from the 1st into the month before")
            << u"01.04.2015"_qs << u"Left Return"_qs << u"31.03.2015"_qs << QDate(2015, 3, 31);
        QTest::newRow("Right from the month's end into the next")
            << u"30.04.2015"_qs << u"Right Return"_qs << u"01.05.2015"_qs << QDate(2015, 5, 1);
        QTest::newRow("Up a week into the year before")
            << u"03.01.2015"_qs << u"Up Return"_qs << u"27.12.2014"_qs << QDate(2014, 12, 27);
        QTest::newRow("Down a week into the next year")
            << u"28.12.2015"_qs << u"Down Return"_qs << u"04.01.2016"_qs << QDate(2016, 1, 4);
        // 26.02.2016 plus seven days passes the leap day 29 February and gives 4 March.
        QTest::newRow("Down from 22 February into a leap day's March")
            << u"26.02.2016"_qs << u"Down Return"_qs << u"04.03.2016"_qs << QDate(2016, 3, 4);
        // The steps run 14 → 15 → 16, then Down to 23 and Left to 22.
        QTest::newRow("several steps, keypad Enter")
            << u"14.04.2015"_qs << u"Right Right Down Left Enter"_qs << u"22.04.2015"_qs << QDate(2015, 4, 22);
        // An empty field starts the calendar at today, 14.04.2015, so Left gives 13.04.2015.
        QTest::newRow("empty field starts from today")
            << QString() << u"Left Return"_qs << u"13.04.2015"_qs << QDate(2015, 4, 13);
        QTest::newRow("Enter after a month step takes that day")
            << u"31.01.2015"_qs << u"PageDown Return"_qs << u"28.02.2015"_qs << QDate(2015, 2, 28);
        // 14 → 15 → 22 while open, but Escape leaves the field at 14.04.2015.
        QTest::newRow("Esc after moving leaves the field")
            << u"14.04.2015"_qs << u"Right Down Escape"_qs << u"14.04.2015"_qs << QDate(2015, 4, 22);
        // Today plus a week is 21 April, yet the field stays empty after Escape.
        QTest::newRow("Esc on an empty field leaves it empty")
            << QString() << u"Down Escape"_qs << QString() << QDate(2015, 4, 21);
    }
    void dropDownKeys()
    {
        QFETCH(QString, fieldBefore);
        QFETCH(QString, keys);
        QFETCH(QString, fieldAfter);
        QFETCH(QDate, calendarDate);

        QWidget window;
        auto *edit = new TTavoDatePickerEdit(&window);
        edit->setGeometry(10, 10, 110, 22);
        window.resize(300, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // textBefore records what the field shows for the parsed date, so "as before" compares
        // field texts.
        edit->setDate(zx::parseDisplayDate(fieldBefore));
        const QString textBefore = edit->text();
        edit->setFocus();
        // QTRY_VERIFY waits because focus arrives only after the window has been activated.
        QTRY_VERIFY(edit->hasFocus());

        // F4 opens the drop-down, and the focus moves to its calendar.
        QTest::keyClick(edit, Qt::Key_F4);
        QVERIFY(edit->isCalendarShown());
        TTavoMonthCalendar *cal = edit->calendarForm()->calendar();
        QVERIFY(cal->hasFocus());

        // All keys but the last run while the drop-down stays open, so the calendar's date can be
        // checked and the field is seen unchanged until the last key.
        QStringList steps = keys.split(QLatin1Char(' '));
        const QString last = steps.takeLast();
        pressKeys(steps.join(QLatin1Char(' ')));
        QVERIFY(edit->isCalendarShown());
        QCOMPARE(cal->calDate(), calendarDate);
        QCOMPARE(cal->month(), calendarDate.month());
        QCOMPARE(edit->text(), textBefore);

        pressKeys(last);
        QVERIFY(!edit->isCalendarShown());
        QCOMPARE(edit->text(), fieldAfter.isEmpty() ? textBefore : fieldAfter);
    }

    // Crossing into another month by arrow tells listeners as the month buttons do; with the quick
    // choice open the arrows leave the date alone.
    void arrowKeysReportMonthChanges()
    {
        TTavoMonthCalendar cal;
        cal.setCalDate(QDate(2015, 4, 29));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QSignalSpy months(&cal, &TTavoMonthCalendar::monthChanged);
        QSignalSpy changes(&cal, &TTavoMonthCalendar::changed);

        // Right goes from 29 to 30 April, staying within the month.
        QTest::keyClick(&cal, Qt::Key_Right);
        QCOMPARE(months.count(), 0);
        // Down adds seven days, taking 30 April to 7 May; changed fires once for each key, and the
        // month crossing sends one monthChanged carrying (5, 2015).
        QTest::keyClick(&cal, Qt::Key_Down);
        QCOMPARE(cal.calDate(), QDate(2015, 5, 7));
        QCOMPARE(cal.itemIndex(), 7);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(months.count(), 1);
        QCOMPARE(months.at(0), (QVariantList{5, 2015}));

        // With the quick month choice open, Left changes neither the date nor the quick mode.
        cal.stepQuickMode();
        QTest::keyClick(&cal, Qt::Key_Left);
        QCOMPARE(cal.calDate(), QDate(2015, 5, 7));
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickMonths);
    }

    void clickingADayChoosesIt()
    {
        TTavoMonthCalendar cal;
        cal.setCalDate(QDate(2015, 10, 1));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QSignalSpy changed(&cal, &TTavoMonthCalendar::changed);
        QSignalSpy clicked(&cal, &TTavoMonthCalendar::itemClicked);

        // Clicking day 3 emits changed and itemClicked once each, and itemClicked carries the date
        // as display text.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, centre(cal.dayRect(3)));
        QCOMPARE(cal.calDate(), QDate(2015, 10, 3));
        QCOMPARE(cal.itemIndex(), 3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), u"03.10.2015"_qs);
        QVERIFY(cal.hasFocus());

        // A click between the cells chooses nothing.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(10, 150));
        QCOMPARE(clicked.count(), 1);
    }

    void negativeItemIndexHidesChoice()
    {
        TTavoMonthCalendar cal;
        // An index of -1 hides the chosen day but keeps the date at today.
        cal.setItemIndex(-1);
        QCOMPARE(cal.itemIndex(), -1);
        QCOMPARE(cal.calDate(), QDate(2015, 4, 14));
        // A positive index picks that day in the current month: 20 gives 20 April 2015.
        cal.setItemIndex(20);
        QCOMPARE(cal.calDate(), QDate(2015, 4, 20));
        QCOMPARE(cal.itemIndex(), 20);
    }

    void todayLinkChoosesToday()
    {
        TTavoMonthCalendar cal;
        cal.setCalDate(QDate(2013, 7, 9));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QSignalSpy today(&cal, &TTavoMonthCalendar::todayClicked);
        QSignalSpy changed(&cal, &TTavoMonthCalendar::changed);

        // From July 2013 the link jumps to the pinned today, 14.04.2015, and emits todayClicked
        // and changed once each.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, centre(cal.todayLinkRect()));
        QCOMPARE(cal.calDate(), QDate(2015, 4, 14));
        QCOMPARE(cal.month(), 4);
        QCOMPARE(today.count(), 1);
        QCOMPARE(changed.count(), 1);
    }

    // The link and the today frame follow midnight within one check period.
    void todayLinkFollowsTheDate()
    {
        TTavoMonthCalendar cal;
        QCOMPARE(cal.todayLinkText(), u"Heute: 14. April 2015"_qs);
        // The clock is moved past midnight while the calendar lives, and the 8000 ms timeout
        // bounds how long the calendar may take to notice.
        zx::setNowOverride(QDateTime(QDate(2015, 4, 15), QTime(0, 0, 1)));
        QTRY_COMPARE_WITH_TIMEOUT(cal.todayLinkText(), u"Heute: 15. April 2015"_qs, 8000);
        QCOMPARE(cal.calDate(), QDate(2015, 4, 14)); // the chosen date stays
    }

    void isDateInMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("inMonth");
        QTest::newRow("first day") << QDate(2015, 4, 1) << true;
        QTest::newRow("last day") << QDate(2015, 4, 30) << true;
        QTest::newRow("day before") << QDate(2015, 3, 31) << false;
        QTest::newRow("day after") << QDate(2015, 5, 1) << false;
        QTest::newRow("same month other year") << QDate(2016, 4, 10) << false;
        QTest::newRow("invalid") << QDate() << false;
    }
    void isDateInMonth()
    {
        QFETCH(QDate, date);
        QFETCH(bool, inMonth);
        TTavoMonthCalendar cal;
        // The calendar shows April 2015 from the pinned clock, so only dates from 1 to 30 April
        // 2015 count; an invalid QDate does not.
        QCOMPARE(cal.IsDateInMonth(date), inMonth);
    }

    void quickChoiceOfYear()
    {
        TTavoMonthCalendar cal;
        cal.setCalDate(QDate(2015, 1, 31));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QSignalSpy monthChanged(&cal, &TTavoMonthCalendar::monthChanged);

        // Each click on the caption strip steps the quick mode on: first to the months, then to
        // the years.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, centre(cal.captionStripRect()));
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickMonths);
        QCOMPARE(cal.quickLabels().size(), 12);
        QCOMPARE(cal.quickLabels().first(), u"Jan"_qs);
        QTest::mouseClick(&cal, Qt::LeftButton, {}, centre(cal.captionStripRect()));
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickYears);

        // For 2015 the year panel lists the twelve years from 2009 to 2020.
        QStringList years;
        for (int y = 2009; y <= 2020; ++y)
            years << QString::number(y);
        QCOMPARE(cal.quickLabels(), years);

        // 2016 is a leap year; the 31st is clamped to the 31st of January still.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, centre(cal.quickLabelRect(years.indexOf(u"2016"_qs))));
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickClosed);
        QCOMPARE(cal.year(), 2016);
        QCOMPARE(cal.month(), 1);
        QCOMPARE(cal.calDate(), QDate(2016, 1, 31));
        // Choosing a year closes the panel and emits monthChanged exactly once.
        QCOMPARE(monthChanged.count(), 1);
    }

    void quickChoiceOfMonthClampsDay()
    {
        TTavoMonthCalendar cal;
        cal.setCalDate(QDate(2015, 1, 31));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        // stepQuickMode opens the month panel, as a click on the caption strip does.
        cal.stepQuickMode();
        QTest::mouseClick(&cal, Qt::LeftButton, {}, centre(cal.quickLabelRect(1))); // February
        // The 31st does not exist in February 2015, so the day is clamped to the 28th.
        QCOMPARE(cal.calDate(), QDate(2015, 2, 28));
        QCOMPARE(cal.caption(), u"Februar 2015"_qs);
    }

    void quickChoiceClosesWithoutChange()
    {
        TTavoMonthCalendar cal;
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QSignalSpy changed(&cal, &TTavoMonthCalendar::changed);

        // Click on the panel outside the labels.
        cal.stepQuickMode();
        // (100, 150) lies on the open panel but outside its labels, which closes it without a
        // choice.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(100, 150));
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickClosed);

        // Esc.
        cal.stepQuickMode();
        QTest::keyClick(&cal, Qt::Key_Escape);
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickClosed);

        // The arrows step the mode instead of the month: forward months -> years -> closed.
        cal.stepQuickMode();
        cal.monthForward();
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickYears);
        cal.monthForward();
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickClosed);
        // Back: years -> months -> closed.
        cal.stepQuickMode();
        cal.stepQuickMode();
        cal.monthBack();
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickMonths);
        cal.monthBack();
        QCOMPARE(cal.quickMode(), TTavoMonthCalendar::QuickClosed);

        // None of these closings changed the date: the month is still April and changed never
        // fired.
        QCOMPARE(cal.month(), 4);
        QCOMPARE(changed.count(), 0);
    }

    void accessibleDayCellsCarryHolidays()
    {
        TTavoMonthCalendar cal;
        cal.setCalDate(QDate(2015, 10, 3));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&cal);
        QVERIFY(iface);
        // Four children come before the day cells, the first being the caption, followed by one
        // child per day, so October has 4 + 31.
        QCOMPARE(iface->childCount(), 4 + 31);
        QCOMPARE(iface->child(0)->text(QAccessible::Name), u"Oktober 2015"_qs);

        QAccessibleInterface *unity = nullptr;
        QAccessibleInterface *plain = nullptr;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *c = iface->child(i);
            // indexOfChild must give back the index each child was fetched from.
            QCOMPARE(iface->indexOfChild(c), i);
            if (c->text(QAccessible::Name) == u"Samstag, 03. Oktober 2015"_qs)
                unity = c;
            if (c->text(QAccessible::Name) == u"Freitag, 02. Oktober 2015"_qs)
                plain = c;
        }
        QVERIFY(unity && plain);
        QCOMPARE(unity->text(QAccessible::Description), u"Tag der Deutschen Einheit"_qs);
        // Day 3 is both the chosen date and a holiday here; it carries the checked state and a
        // description, while day 2 has neither.
        QVERIFY(unity->state().checked);
        QCOMPARE(plain->text(QAccessible::Description), QString());
        QVERIFY(!plain->state().checked);

        // Pressing a day through its action chooses it, as a click does.
        QSignalSpy clicked(&cal, &TTavoMonthCalendar::itemClicked);
        // pressAction on day 2 chooses it and emits itemClicked, as a mouse click would.
        plain->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(cal.calDate(), QDate(2015, 10, 2));
        QCOMPARE(clicked.count(), 1);

        // A shorter month has fewer day children; the caption follows.
        cal.monthForward();
        // The child count and the caption are reread after the month step, so the interface
        // follows the month shown.
        QCOMPARE(iface->childCount(), 4 + 30);
        QCOMPARE(iface->child(0)->text(QAccessible::Name), u"November 2015"_qs);
    }

    void screenshots()
    {
        // April 2015: Good Friday, Easter Sunday and Monday, today the 14th, the 22nd chosen.
        TTavoMonthCalendar cal;
        // The date is set before showing, so the first paint already shows the 22nd as chosen.
        cal.setCalDate(QDate(2015, 4, 22));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        QVERIFY(!zxtest::saveScreenshot(&cal, u"month_calendar_april_2015"_qs).isEmpty());

        // Another month than the current one, all regional days, mouse over a day.
        cal.setRegion(17);
        cal.setCalDate(QDate(2015, 11, 18));
        cal.setFocus();
        QTest::mouseMove(&cal, centre(cal.dayRect(1)));
        QVERIFY(!zxtest::saveScreenshot(&cal, u"month_calendar_november_2015_region17"_qs).isEmpty());

        // The quick choice is opened and stepped between shots to capture the month panel with a
        // hovered label and then the year panel.
        cal.stepQuickMode();
        QTest::mouseMove(&cal, centre(cal.quickLabelRect(3)));
        QVERIFY(!zxtest::saveScreenshot(&cal, u"month_calendar_quick_months"_qs).isEmpty());
        cal.stepQuickMode();
        QVERIFY(!zxtest::saveScreenshot(&cal, u"month_calendar_quick_years"_qs).isEmpty());

        TTavoMonthCalendar bare;
        bare.setShowKW(false);
        bare.setShowTodayLink(false);
        // March 2015 needs six rows, the tallest layout, drawn here without the KW column and the
        // today link.
        bare.setCalDate(QDate(2015, 3, 31)); // six rows
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
        QVERIFY(!zxtest::saveScreenshot(&bare, u"month_calendar_without_week_and_link"_qs).isEmpty());
    }
};

// QTEST_MAIN creates the application and runs the slots, init and cleanup wrapping each test
// function, and the moc include compiles this .cpp-defined Q_OBJECT class.
QTEST_MAIN(TestMonthCalendar)
#include "test_month_calendar.moc"
