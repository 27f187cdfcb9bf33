/*
 * Tests the scheduling rules behind the reading list and the reminder. They cover the step from a
 * base date for each interval code, how loadTermine picks each meter's base date and applies the
 * reminder filter, the order and object names of rows, the cost of the underlying query, and which
 * dates dueTermine counts as due. Data-driven slots store one meter per row in a fresh DbFixture
 * and compare display dates, so expected values read as the list shows them. The clock override
 * that listedDate sets is cleared in cleanup.
 */
#include "db_fixture.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "schedule/next_termin.h"
#include "store/database.h"
#include "store/schedule_query.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Parses dd.MM.yyyy with the program's own display parser, so an unparsable literal would yield an
// invalid date.
QDate d(const char *display)
{
    return zx::parseDisplayDate(QString::fromLatin1(display));
}

// One meter of a fixture: its stored values and reading dates (stored text, NULL as QVariant()).
struct MeterCase
{
    QVariant anfangsDatum;
    QVariantList readings;
    // Held as QVariant so a case can store a number, text such as "6" or "monatlich", or NULL; the
    // rows below check each kind.
    QVariant intervall;
    QVariant erinnerung;
};

// An empty objektId means no object. Every reading stores "100", because only its date matters to
// the schedule.
QString addMeterCase(zxtest::DbFixture &fx, const MeterCase &c, const QString &name = QStringLiteral("Strom"),
                     const QVariant &objektId = QString())
{
    zxtest::MeterValues m;
    m.bezeichnung = name;
    m.anfangsDatum = c.anfangsDatum;
    m.intervall = c.intervall;
    m.erinnerung = c.erinnerung;
    m.objektId = objektId;
    const QString id = fx.addMeter(m);
    for (const QVariant &date : c.readings)
        fx.addReading(id, date, QStringLiteral("100"));
    return id;
}

// Reduces result rows to display dates, or to names below, so a whole list compares in one
// QCOMPARE and a failure prints it.
QStringList dates(const QList<zx::TerminRow> &rows)
{
    QStringList out;
    for (const zx::TerminRow &r : rows)
        out << zx::dateToDisplay(r.date);
    return out;
}

QStringList names(const QList<zx::TerminRow> &rows)
{
    QStringList out;
    for (const zx::TerminRow &r : rows)
        out << r.bezeichnung;
    return out;
}

} // namespace

// Registers MeterCase so addColumn and QFETCH can carry it inside a QVariant.
Q_DECLARE_METATYPE(MeterCase)

class TestNextTermin : public QObject
{
    Q_OBJECT
private slots:
    // An invalid QDateTime clears the override, so the fixed now from listedDate does not reach
    // later tests.
    void cleanup() { zx::setNowOverride(QDateTime()); }

    void calcNextTermin_data()
    {
        QTest::addColumn<QDate>("base");
        QTest::addColumn<int>("code");
        QTest::addColumn<QDate>("expected"); // invalid: not scheduled
        QTest::addColumn<QString>("label");

        // Codes 1 to 6 step daily, weekly, monthly, quarterly, half-yearly and yearly.
        QTest::newRow("daily over the month end") << d("31.01.2015") << 1 << d("01.02.2015") << "täglich";
        QTest::newRow("daily over the year end") << d("31.12.2015") << 1 << d("01.01.2016") << "täglich";
        QTest::newRow("weekly") << d("15.03.2015") << 2 << d("22.03.2015") << "wöchentlich";
        QTest::newRow("monthly keeps the day") << d("15.01.2015") << 3 << d("15.02.2015") << "monatlich";
        // Month steps land on the last day when the target month is shorter: 31.01.2015 gives
        // 28.02.2015, but 31.01.2016 gives 29.02.2016.
        QTest::newRow("monthly 31.01. to 28.02.") << d("31.01.2015") << 3 << d("28.02.2015") << "monatlich";
        QTest::newRow("monthly 31.01. to 29.02. in a leap year")
            << d("31.01.2016") << 3 << d("29.02.2016") << "monatlich";
        QTest::newRow("monthly over the year end") << d("15.12.2015") << 3 << d("15.01.2016") << "monatlich";
        QTest::newRow("quarterly to a shorter month") << d("31.03.2015") << 4 << d("30.06.2015") << "vierteljährlich";
        QTest::newRow("quarterly 30.11. to 29.02.") << d("30.11.2015") << 4 << d("29.02.2016") << "vierteljährlich";
        QTest::newRow("half-yearly 31.08. to 29.02.") << d("31.08.2015") << 5 << d("29.02.2016") << "halbjährlich";
        QTest::newRow("yearly 29.02. to 28.02.") << d("29.02.2016") << 6 << d("28.02.2017") << "jährlich";
        QTest::newRow("yearly") << d("10.06.2014") << 6 << d("10.06.2015") << "jährlich";
        // Codes outside 1..6 and an invalid base give no date, and these codes also give an empty
        // label.
        QTest::newRow("code 0 not scheduled") << d("10.06.2014") << 0 << QDate() << "";
        QTest::newRow("code 7 not scheduled") << d("10.06.2014") << 7 << QDate() << "";
        QTest::newRow("negative code not scheduled") << d("10.06.2014") << -1 << QDate() << "";
        QTest::newRow("invalid base not scheduled") << QDate() << 3 << QDate() << "";
    }
    void calcNextTermin()
    {
        QFETCH(QDate, base);
        QFETCH(int, code);
        QFETCH(QDate, expected);
        QFETCH(QString, label);
        const std::optional<zx::NextTermin> next = zx::CalcNextTermin(base, code);
        QCOMPARE(next.has_value(), expected.isValid());
        if (next) {
            QCOMPARE(next->date, expected);
            QCOMPARE(next->label, label);
        }
        // Skipped for an invalid base, where the expected label is empty only because nothing is
        // scheduled, not because code 3 lacks a label.
        if (base.isValid())
            QCOMPARE(zx::intervallLabel(code), label);
    }

    // Today lies far after every base date here: dates are never moved on towards it.
    void listedDate_data()
    {
        QTest::addColumn<MeterCase>("meter");
        QTest::addColumn<bool>("onlyWithErinnerung");
        QTest::addColumn<QString>("expected"); // empty: not listed

        const QVariant none;
        auto text = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
        QTest::newRow("start date, weekly") << MeterCase{text("2015-03-15"), {}, 2, 0} << false << "22.03.2015";
        // Readings outrank the start date, and the latest is chosen by date, not storage order:
        // 31.01.2015 beats the later-stored 01.12.2014, and a month on from it is 28.02.2015.
        QTest::newRow("latest of several readings, monthly")
            << MeterCase{text("2014-01-01"), {text("2015-01-10"), text("2015-01-31"), text("2014-12-01")}, 3, 0}
            << false << "28.02.2015";
        QTest::newRow("latest reading, daily") << MeterCase{none, {text("2015-01-31")}, 1, 0} << false << "01.02.2015";
        // 10.01.2014 plus one month stays 10.02.2014 even though today is in 2026.
        QTest::newRow("long past reading stays in the past")
            << MeterCase{none, {text("2014-01-10")}, 3, 0} << false << "10.02.2014";
        // The text "6" is read as yearly: 15.03.2015 gives 15.03.2016.
        QTest::newRow("interval stored as text")
            << MeterCase{text("2015-03-15"), {}, text("6"), 0} << false << "15.03.2016";
        // An interval outside 1..6, NULL or not a number, or no base date at all, leaves the meter
        // out.
        QTest::newRow("interval 0") << MeterCase{text("2015-03-15"), {}, 0, 1} << false << "";
        QTest::newRow("interval 7") << MeterCase{text("2015-03-15"), {}, 7, 1} << false << "";
        QTest::newRow("interval -1") << MeterCase{text("2015-03-15"), {}, -1, 1} << false << "";
        QTest::newRow("interval NULL") << MeterCase{text("2015-03-15"), {}, none, 1} << false << "";
        QTest::newRow("interval not a number")
            << MeterCase{text("2015-03-15"), {}, text("monatlich"), 1} << false << "";
        QTest::newRow("neither readings nor start date") << MeterCase{none, {}, 3, 1} << false << "";
        // 30 February is not a date, so there is no base.
        QTest::newRow("start date not a date") << MeterCase{text("2015-02-30"), {}, 3, 1} << false << "";
        QTest::newRow("start date in display form") << MeterCase{text("15.03.2015"), {}, 2, 0} << false << "22.03.2015";
        // An unparsable reading date (month 13) drops the meter; the start date is not used
        // instead.
        QTest::newRow("unusable latest reading does not fall back")
            << MeterCase{text("2015-03-15"), {text("2015-13-01")}, 3, 1} << false << "";
        // Blank or NULL reading dates count as no reading, so the start date applies.
        QTest::newRow("blank reading date falls back")
            << MeterCase{text("2015-03-15"), {text("  ")}, 2, 0} << false << "22.03.2015";
        QTest::newRow("reading without date falls back")
            << MeterCase{text("2015-03-15"), {none}, 2, 0} << false << "22.03.2015";
        QTest::newRow("reminder off, unfiltered") << MeterCase{text("2015-03-15"), {}, 2, 0} << false << "22.03.2015";
        // With the filter on, only a reminder of 1 passes, as a number or as text with a leading
        // space; 0, NULL, empty text, 2 and "ja" are left out.
        QTest::newRow("reminder 1, filtered") << MeterCase{text("2015-03-15"), {}, 2, 1} << true << "22.03.2015";
        QTest::newRow("reminder text 1, filtered")
            << MeterCase{text("2015-03-15"), {}, 2, text(" 1")} << true << "22.03.2015";
        QTest::newRow("reminder 0, filtered") << MeterCase{text("2015-03-15"), {}, 2, 0} << true << "";
        QTest::newRow("reminder NULL, filtered") << MeterCase{text("2015-03-15"), {}, 2, none} << true << "";
        QTest::newRow("reminder empty, filtered") << MeterCase{text("2015-03-15"), {}, 2, text("")} << true << "";
        QTest::newRow("reminder 2, filtered") << MeterCase{text("2015-03-15"), {}, 2, 2} << true << "";
        QTest::newRow("reminder yes, filtered") << MeterCase{text("2015-03-15"), {}, 2, text("ja")} << true << "";
    }
    void listedDate()
    {
        QFETCH(MeterCase, meter);
        QFETCH(bool, onlyWithErinnerung);
        QFETCH(QString, expected);
        // Pins now well after every base date, so a date moved on towards today would fail the
        // comparison.
        zx::setNowOverride(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        const QString id = addMeterCase(fx, meter);
        const QList<zx::TerminRow> rows =
            zx::loadTermine(fx.db(), onlyWithErinnerung ? zx::TerminFilter::WithErinnerung : zx::TerminFilter::All);
        QCOMPARE(dates(rows), expected.isEmpty() ? QStringList() : QStringList{expected});
        if (!rows.isEmpty())
            QCOMPARE(rows.first().zaehlerId, id);
    }

    void rowsCarryNamesOfAllObjectsEarliestFirst()
    {
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        zxtest::ObjectValues house;
        house.bezeichnung = QStringLiteral("Wohnhaus Lindenstraße 4");
        const QString houseId = fx.addObject(house);
        zxtest::ObjectValues flat;
        flat.bezeichnung = QStringLiteral("Ferienwohnung");
        const QString flatId = fx.addObject(flat);
        auto text = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
        // Monthly from 01.01.2015 gives Strom the earliest date, 01.02.2015; Gas and Wasser tie on
        // 01.06.2015.
        addMeterCase(fx, {text("2015-05-01"), {}, 3, 0}, QStringLiteral("Gas"), houseId);
        addMeterCase(fx, {text("2015-01-01"), {}, 3, 0}, QStringLiteral("Strom"), flatId);
        addMeterCase(fx, {text("2015-05-01"), {}, 3, 0}, QStringLiteral("Wasser")); // no object
        // This key matches no stored object, so the row's object name is empty, the same as for
        // Wasser, which has no object.
        addMeterCase(fx, {text("2015-03-01"), {}, 3, 0}, QStringLiteral("Öl"), QStringLiteral("OB99999999"));

        const QList<zx::TerminRow> rows = zx::loadTermine(fx.db(), zx::TerminFilter::All);
        QCOMPARE(dates(rows), (QStringList{"01.02.2015", "01.04.2015", "01.06.2015", "01.06.2015"}));
        // Rows of one date keep the order in which the meters were stored.
        QCOMPARE(names(rows), (QStringList{"Strom", "Öl", "Gas", "Wasser"}));
        QCOMPARE(rows.at(0).objekt, QStringLiteral("Ferienwohnung"));
        QCOMPARE(rows.at(1).objekt, QString()); // its object no longer exists
        QCOMPARE(rows.at(2).objekt, QStringLiteral("Wohnhaus Lindenstraße 4"));
        QCOMPARE(rows.at(3).objekt, QString());
        QCOMPARE(rows.at(0).intervallLabel, QStringLiteral("monatlich"));
    }

    void latestReadingOfEveryMeterTakesOnePass()
    {
        // 80 meters with 25 readings each, the latest one stored in the middle: the query finds
        // each meter's latest date in one pass over the readings, not in one pass per meter. The
        // work is counted in steps of the database's machine (in hundreds): a few dozen per stored
        // row, where a pass per meter takes a few hundred.
        zxtest::DbFixture fx;
        constexpr int kMeters = 80;
        constexpr int kReadings = 25;
        for (int m = 0; m < kMeters; ++m) {
            const QString id = addMeterCase(fx, {QString(QStringLiteral("2020-01-01")), {}, 3, 1});
            for (int r = 0; r < kReadings; ++r) {
                // Meter m's readings fall on 2021-01-01 plus m + 10r days, except r = 12, which
                // gets m + 1000 days. The latest thus sits mid-series and meters differ by one
                // day: meter 0 expects 2023-09-28.
                const QDate day = QDate(2021, 1, 1).addDays(m + (r == kReadings / 2 ? 1000 : r * 10));
                fx.addReading(id, day.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("100"));
            }
        }
        qint64 steps = 0;
        // SQLite calls the handler every 100 virtual-machine instructions. It counts the calls and
        // returns 0 so the query is not interrupted.
        sqlite3_progress_handler(
            fx.db().handle(), 100,
            [](void *counter) {
                ++*static_cast<qint64 *>(counter);
                return 0;
            },
            &steps);
        const QList<zx::ScheduleQueryRow> rows = zx::queryScheduleRows(fx.db());
        // Removed at once, so later statements on this connection are not counted and the pointer
        // to steps is not used after the query.
        sqlite3_progress_handler(fx.db().handle(), 0, nullptr, nullptr);
        QCOMPARE(rows.size(), kMeters);
        for (int m = 0; m < kMeters; ++m)
            QCOMPARE(rows.at(m).leseDatum, QDate(2021, 1, 1).addDays(m + 1000).toString(QStringLiteral("yyyy-MM-dd")));
        // kMeters * (kReadings + 1) = 2080 is the number of stored meter and reading rows. The
        // bound allows fewer than 50 instructions per row (104000 in all) and prints the count on
        // failure.
        QVERIFY2(steps * 100 < 50 * kMeters * (kReadings + 1), qPrintable(QString::number(steps)));
    }

    void missingMeterTableGivesNoRows()
    {
        QTemporaryDir dir;
        zx::Database db;
        // A file opened in an empty temporary directory holds no meter table.
        db.open(dir.filePath(QStringLiteral("empty.dbs")));
        QVERIFY(zx::queryScheduleRows(db).isEmpty());
        // Both queries give empty lists instead of failing.
        QVERIFY(zx::dueTermine(db, QDate(2026, 1, 1)).isEmpty());
    }

    void due_data()
    {
        QTest::addColumn<MeterCase>("meter");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("due");

        auto text = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
        // The reading 15.01.2026 makes 15.02.2026 the monthly date; it is due on that day and
        // every day after.
        const MeterCase monthly{text("2025-06-01"), {text("2026-01-15")}, 3, 1};
        QTest::newRow("the day before") << monthly << d("14.02.2026") << false;
        QTest::newRow("on the day") << monthly << d("15.02.2026") << true;
        QTest::newRow("the day after") << monthly << d("16.02.2026") << true;
        QTest::newRow("months later") << monthly << d("01.12.2026") << true;
        // With the reminder off a meter is never due, however overdue.
        QTest::newRow("reminder off, long overdue")
            << MeterCase{none(), {text("2014-01-15")}, 3, 0} << d("01.12.2026") << false;
        QTest::newRow("reminder on, interval 0") << MeterCase{text("2014-01-15"), {}, 0, 1} << d("01.12.2026") << false;
        // Weekly from the start date 01.03.2026 is due on 08.03.2026.
        QTest::newRow("start date only, one week after")
            << MeterCase{text("2026-03-01"), {}, 2, 1} << d("08.03.2026") << true;
        QTest::newRow("start date only, before the week is over")
            << MeterCase{text("2026-03-01"), {}, 2, 1} << d("07.03.2026") << false;
    }
    void due()
    {
        QFETCH(MeterCase, meter);
        QFETCH(QDate, today);
        QFETCH(bool, due);
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        addMeterCase(fx, meter);
        QCOMPARE(zx::dueTermine(fx.db(), today).size(), due ? 1 : 0);
    }

    // The reminder lists exactly what the schedule shows with its reminder filter on, up to today.
    void dueIsTheFilteredScheduleUpToToday()
    {
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        auto text = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
        addMeterCase(fx, {text("2026-01-10"), {}, 2, 1}, QStringLiteral("A")); // 17.01.2026
        addMeterCase(fx, {text("2025-12-31"), {}, 3, 1}, QStringLiteral("B")); // 31.01.2026
        addMeterCase(fx, {text("2025-10-01"), {}, 4, 1}, QStringLiteral("C")); // 01.01.2026
        addMeterCase(fx, {text("2025-10-01"), {}, 4, 0}, QStringLiteral("D")); // reminder off
        addMeterCase(fx, {text("2026-02-01"), {}, 3, 1}, QStringLiteral("E")); // 01.03.2026, not yet
        // On 31.01.2026, B is due exactly on its day, while D (reminder off) and E (later date)
        // are not. The due rows come ordered by date.
        const QList<zx::TerminRow> due = zx::dueTermine(fx.db(), d("31.01.2026"));
        QCOMPARE(names(due), (QStringList{"C", "A", "B"}));
        QCOMPARE(dates(due), (QStringList{"01.01.2026", "17.01.2026", "31.01.2026"}));
        // The filtered schedule differs only by E, whose date lies after today.
        QCOMPARE(names(zx::loadTermine(fx.db(), zx::TerminFilter::WithErinnerung)), (QStringList{"C", "A", "B", "E"}));
    }

private:
    // Gives NULL for due_data, which has no local none of its own.
    static QVariant none() { return QVariant(); }
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TestNextTermin)
#include "test_next_termin.moc"
