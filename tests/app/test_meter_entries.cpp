/*
 * Checks that a meter card gets a fifth, calibration line only when a calibration year is stored,
 * and how that line reads on a pinned day. Each test pins the clock, adds meters to a fixture
 * database and saves extras for each one. It then reads the cards back through queryMeterEntries:
 * one test compares their lines, the other draws them in a list and saves a screenshot.
 */
#include "app/meter_entries.h"
#include "controls/tavo_data_lines_list_box.h"
#include "db_fixture.h"
#include "platform/clock.h"
#include "screenshot.h"
#include "store/additions.h"
#include "store/meter_extras.h"

#include <QTest>

// The meter cards: a meter with a calibration year gets one more line after the usual four.
class TestMeterEntries : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and data row. It sets the clock override back to an empty
    // QDateTime, so a day pinned by one row is not left for the next.
    void cleanup() { zx::setNowOverride(QDateTime()); }

    void calibrationLine_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("lastLines"); // the fifth line of each card, "-" for none
        // The meters get the years 2025, none, 2026 and 2031, in that order. On 15 Feb 2026, 2025
        // is expired and 2026 is plain. On 1 Oct 2026 the current year 2026 carries the expiring
        // mark. 2031 stays plain on both days.
        QTest::newRow("February") << QDate(2026, 2, 15)
                                  << QStringList{"Geeicht bis: 2025 (abgelaufen)", "-", "Geeicht bis: 2026",
                                                 "Geeicht bis: 2031"};
        QTest::newRow("October") << QDate(2026, 10, 1)
                                 << QStringList{"Geeicht bis: 2025 (abgelaufen)", "-", "Geeicht bis: 2026 (läuft ab)",
                                                "Geeicht bis: 2031"};
    }
    void calibrationLine()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, lastLines);
        zx::setNowOverride(QDateTime(today, QTime(9, 0)));
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        // The extras live in addition tables that a fresh fixture lacks, so these are created
        // before the first save.
        QVERIFY(zx::createMissingAdditionTables(fx.db()));
        const QList<std::optional<int>> years{2025, std::nullopt, 2026, 2031};
        for (const std::optional<int> &year : years) {
            zx::MeterExtrasRecord extras;
            extras.Zaehler_ID = fx.addMeter({.standort = QStringLiteral("Keller")});
            extras.GeeichtBis = year;
            extras.Stellen = 6;
            QCOMPARE(zx::saveMeterExtras(fx.db(), extras), zx::SaveResult::Saved);
        }
        const QList<zx::MeterListEntry> entries = zx::queryMeterEntries(fx.db(), QString());
        QCOMPARE(entries.size(), lastLines.size());
        for (int i = 0; i < entries.size(); ++i) {
            const QStringList &lines = entries.at(i).lines;
            // The usual lines stay first and unchanged.
            QCOMPARE(lines.mid(0, 4), (QStringList{"Datum: [unbekannt]", "Stand: 0 kWh", "Objekt: [nicht zugewiesen]",
                                                   "Standort: Keller"}));
            // A four-line card compares as "-", so a missing or wrong fifth line fails here, and
            // the size check rejects a sixth line.
            QCOMPARE(lines.size() > 4 ? lines.at(4) : QStringLiteral("-"), lastLines.at(i));
            QCOMPARE(lines.size(), lastLines.at(i) == QLatin1String("-") ? 4 : 5);
        }
    }

    void screenshotCards()
    {
        zx::setNowOverride(QDateTime(QDate(2026, 10, 1), QTime(9, 0)));
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        QVERIFY(zx::createMissingAdditionTables(fx.db()));
        // Year 0 leaves GeeichtBis unset. With 1 Oct 2026 pinned, the three cards show the
        // expired, the missing and the expiring case side by side.
        for (const int year : {2025, 0, 2026}) {
            zx::MeterExtrasRecord extras;
            extras.Zaehler_ID =
                fx.addMeter({.bezeichnung = QStringLiteral("Wasser"), .standort = QStringLiteral("Bad")});
            if (year)
                extras.GeeichtBis = year;
            QCOMPARE(zx::saveMeterExtras(fx.db(), extras), zx::SaveResult::Saved);
        }
        TTavoDataLinesListBox list;
        QList<TItemData> items;
        for (const zx::MeterListEntry &e : zx::queryMeterEntries(fx.db(), QString())) {
            TItemData d;
            d.ID = e.id;
            d.Title = e.title;
            d.Header = e.header;
            d.Lines = e.lines;
            d.Color = e.color;
            items.append(d);
        }
        list.AddItemsData(items);
        list.resize(240, 420);
        list.show();
        QVERIFY(!zxtest::saveScreenshot(&list, QStringLiteral("meter_cards_calibration")).isEmpty());
    }
};

QTEST_MAIN(TestMeterEntries)
#include "test_meter_entries.moc"
