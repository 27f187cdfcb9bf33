/*
 * Checks the Easter and holiday-name functions in zx against fixed expectations. Easter Sunday is
 * compared over two centuries with a separately coded anonymous Gregorian computation, then with
 * hand-picked dates. Year 0, a negative year and a year past 9999 must each give an invalid QDate.
 * HolidayName is driven by a table of date, region number and expected German name, where an empty
 * QString means no holiday; a last test pins the three November days tied to Advent. The tests
 * share no state and need no widgets.
 */
#include "controls/holidays.h"

#include <QTest>

namespace {

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher): a computation of its own, independent
// of the Gauss constants the product uses.
QDate easterByAnonymousRule(int year)
{
    // Worked through for 2015: a=1, b=20, c=15, d=5, e=0, f=1, g=6, h=13, i=3, k=3, l=1, m=0 and
    // n=128. The month is 128/31=4 and the day 128%31+1=5, giving 5 April, the date the
    // known-dates table expects.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    // n packs month and day together: integer division by 31 gives the month (3 or 4), and the
    // remainder plus one gives the day.
    return QDate(year, n / 31, n % 31 + 1);
}

} // namespace

class TestHolidays : public QObject
{
    Q_OBJECT

private slots:
    void easterSundayMatchesIndependentRule()
    {
        // Spans two centuries, so the century-dependent terms b through g take more than one
        // value.
        for (int year = 1900; year <= 2099; ++year)
            QCOMPARE(zx::EasterSunday(year), easterByAnonymousRule(year));
    }

    // Rows pair a year with its expected Sunday. The 1981 and 1954 rows are the late-April cases
    // their names describe, and 2008 gives 23 March, one day after the earliest possible date.
    void easterSundayKnownDates_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("2015 early April") << 2015 << QDate(2015, 4, 5);
        QTest::newRow("2016 in March") << 2016 << QDate(2016, 3, 27);
        QTest::newRow("2019 late April") << 2019 << QDate(2019, 4, 21);
        QTest::newRow("1981 26 April becomes 19 April") << 1981 << QDate(1981, 4, 19);
        QTest::newRow("1954 25 April becomes 18 April") << 1954 << QDate(1954, 4, 18);
        QTest::newRow("2008 early in March") << 2008 << QDate(2008, 3, 23);
    }
    void easterSundayKnownDates()
    {
        QFETCH(int, year);
        QFETCH(QDate, expected);
        QCOMPARE(zx::EasterSunday(year), expected);
    }

    // For these years the result must be an invalid QDate rather than some fallback date.
    void easterSundayWithoutDate_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("year 0") << 0;
        QTest::newRow("negative year") << -44;
        QTest::newRow("beyond 9999") << 10000;
    }
    void easterSundayWithoutDate()
    {
        QFETCH(int, year);
        QVERIFY(!zx::EasterSunday(year).isValid());
    }

    // In the regional rows, region 0 always expects an empty name, so it acts as a region that
    // keeps none of the regional days; 99 is a number that no regional rule matches.
    void holidayNames_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("expected");

        // Easter-based days of 2015 (Easter Sunday 5 April), every region.
        QTest::newRow("Karfreitag") << QDate(2015, 4, 3) << 0 << u"Karfreitag"_qs;
        QTest::newRow("Ostersonntag") << QDate(2015, 4, 5) << 0 << u"Ostersonntag"_qs;
        // Ostermontag and Pfingstmontag are checked with regions 5 and 17 instead of 0, so the
        // Easter-based days are expected whatever the region.
        QTest::newRow("Ostermontag") << QDate(2015, 4, 6) << 5 << u"Ostermontag"_qs;
        QTest::newRow("Christi Himmelfahrt") << QDate(2015, 5, 14) << 0 << u"Christi Himmelfahrt"_qs;
        QTest::newRow("Pfingstsonntag") << QDate(2015, 5, 24) << 0 << u"Pfingstsonntag"_qs;
        QTest::newRow("Pfingstmontag") << QDate(2015, 5, 25) << 17 << u"Pfingstmontag"_qs;
        QTest::newRow("Neujahr") << QDate(2015, 1, 1) << 0 << u"Neujahr"_qs;
        QTest::newRow("Maifeiertag") << QDate(2015, 5, 1) << 0 << u"Maifeiertag"_qs;
        QTest::newRow("Tag der Deutschen Einheit") << QDate(2015, 10, 3) << 0 << u"Tag der Deutschen Einheit"_qs;
        QTest::newRow("1. Weihnachtsfeiertag") << QDate(2015, 12, 25) << 0 << u"1. Weihnachtsfeiertag"_qs;
        QTest::newRow("2. Weihnachtsfeiertag") << QDate(2015, 12, 26) << 0 << u"2. Weihnachtsfeiertag"_qs;
        // 7 April 2015 is the Tuesday after Easter Monday and 12 April the following Sunday: being
        // a Sunday alone must not produce a name.
        QTest::newRow("ordinary day") << QDate(2015, 4, 7) << 17 << QString();
        QTest::newRow("ordinary Sunday") << QDate(2015, 4, 12) << 17 << QString();

        // An earlier list entry wins where two rules meet.
        QTest::newRow("1 May 2008 is Ascension Day") << QDate(2008, 5, 1) << 0 << u"Christi Himmelfahrt"_qs;

        // Regional days: named only where kept.
        QTest::newRow("Allerheiligen region 0") << QDate(2015, 11, 1) << 0 << QString();
        // Each regional day is tried with at least one region that keeps it and at least one that
        // does not. Allerheiligen, for example, is named for regions 1 and 11 but not for 0 or 13.
        QTest::newRow("Allerheiligen region 1") << QDate(2015, 11, 1) << 1 << u"Allerheiligen"_qs;
        QTest::newRow("Allerheiligen region 11") << QDate(2015, 11, 1) << 11 << u"Allerheiligen"_qs;
        QTest::newRow("Allerheiligen region 13") << QDate(2015, 11, 1) << 13 << QString();
        QTest::newRow("Fronleichnam region 0") << QDate(2015, 6, 4) << 0 << QString();
        QTest::newRow("Fronleichnam region 3") << QDate(2015, 6, 4) << 3 << u"Fronleichnam"_qs;
        QTest::newRow("Fronleichnam region 16") << QDate(2015, 6, 4) << 16 << u"Fronleichnam"_qs;
        QTest::newRow("Fronleichnam region 2") << QDate(2015, 6, 4) << 2 << QString();
        QTest::newRow("Heilige 3 Koenige region 0") << QDate(2015, 1, 6) << 0 << QString();
        QTest::newRow("Heilige 3 Koenige region 14") << QDate(2015, 1, 6) << 14 << u"Heilige 3 Könige"_qs;
        QTest::newRow("Heilige 3 Koenige region 3") << QDate(2015, 1, 6) << 3 << QString();
        QTest::newRow("Mariae Himmelfahrt region 0") << QDate(2015, 8, 15) << 0 << QString();
        QTest::newRow("Mariae Himmelfahrt region 12") << QDate(2015, 8, 15) << 12 << u"Mariä Himmelfahrt"_qs;
        QTest::newRow("Mariae Himmelfahrt region 1") << QDate(2015, 8, 15) << 1 << QString();
        QTest::newRow("Reformationstag region 0") << QDate(2015, 10, 31) << 0 << QString();
        QTest::newRow("Reformationstag region 4") << QDate(2015, 10, 31) << 4 << u"Reformationstag"_qs;
        QTest::newRow("Reformationstag region 8") << QDate(2015, 10, 31) << 8 << u"Reformationstag"_qs;
        QTest::newRow("Reformationstag region 10") << QDate(2015, 10, 31) << 10 << QString();
        // An unknown region number must suppress only regional days, never nationwide ones.
        QTest::newRow("invalid region keeps national days")
            << QDate(2015, 10, 3) << 99 << u"Tag der Deutschen Einheit"_qs;
        QTest::newRow("invalid region marks no regional day") << QDate(2015, 10, 31) << 99 << QString();
        // A default-constructed QDate is invalid; the expected result is an empty name, not a
        // failure.
        QTest::newRow("invalid date") << QDate() << 17 << QString();
    }
    void holidayNames()
    {
        QFETCH(QDate, date);
        QFETCH(int, region);
        QFETCH(QString, expected);
        QCOMPARE(zx::HolidayName(date, region), expected);
    }

    // The three days hang on the fourth Sunday of Advent, which moves to 18 December when
    // Christmas Day is a Sunday (2016).
    void memorialDaysBeforeAdvent_data()
    {
        // Worked for 2015: Christmas falls on a Friday, so the fourth Advent Sunday is 20 December
        // and the first is 29 November. Totensonntag is the Sunday before, 22 November;
        // Volkstrauertag is a week earlier, and Buß- und Bettag is the Wednesday four days before
        // Totensonntag.
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("totensonntag");
        QTest::addColumn<QDate>("volkstrauertag");
        QTest::addColumn<QDate>("bussUndBettag");
        QTest::newRow("2015 Christmas on Friday")
            << 2015 << QDate(2015, 11, 22) << QDate(2015, 11, 15) << QDate(2015, 11, 18);
        // In 2016 Christmas is a Sunday, so the fourth Advent Sunday is 18 December, the first is
        // 27 November and Totensonntag is 20 November.
        QTest::newRow("2016 Christmas on Sunday")
            << 2016 << QDate(2016, 11, 20) << QDate(2016, 11, 13) << QDate(2016, 11, 16);
        QTest::newRow("2017 Christmas on Monday")
            << 2017 << QDate(2017, 11, 26) << QDate(2017, 11, 19) << QDate(2017, 11, 22);
        QTest::newRow("2021 Christmas on Saturday")
            << 2021 << QDate(2021, 11, 21) << QDate(2021, 11, 14) << QDate(2021, 11, 17);
    }
    void memorialDaysBeforeAdvent()
    {
        QFETCH(int, year);
        QFETCH(QDate, totensonntag);
        QFETCH(QDate, volkstrauertag);
        QFETCH(QDate, bussUndBettag);

        // Totensonntag and Volkstrauertag are named for region 0. Buß- und Bettag is named only
        // for regions 13 and 17, not for 0 or 12.
        QCOMPARE(zx::HolidayName(totensonntag, 0), u"Totensonntag"_qs);
        QCOMPARE(zx::HolidayName(volkstrauertag, 0), u"Volkstrauertag"_qs);
        QCOMPARE(zx::HolidayName(bussUndBettag, 13), u"Buß- und Bettag"_qs);
        QCOMPARE(zx::HolidayName(bussUndBettag, 17), u"Buß- und Bettag"_qs);
        QCOMPARE(zx::HolidayName(bussUndBettag, 0), QString());
        QCOMPARE(zx::HolidayName(bussUndBettag, 12), QString());
        // Nothing else in that November is named.
        int named = 0;
        // Starting at 2 November keeps 1 November, a regional day in some regions, out of the
        // count. The loop ends when addDays crosses into December.
        for (QDate d(year, 11, 2); d.month() == 11; d = d.addDays(1))
            named += !zx::HolidayName(d, 17).isEmpty();
        QCOMPARE(named, 3);
    }
};

// Creates only a QCoreApplication, which is enough because nothing here uses widgets or fonts.
QTEST_GUILESS_MAIN(TestHolidays)
#include "test_holidays.moc"
