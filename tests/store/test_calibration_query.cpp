/*
 * Checks the year each meter's calibration is valid until, as read from the extras table
 * tab_zaehler_zusatz by queryCalibrationRows and by the cards of listMeterCards. The first test
 * builds an object and five meters, writes two valid years through saveMeterExtras, adds rows with
 * no year, a text year and an out-of-range year through raw SQL, and compares both readers. The
 * second test removes the table or recreates it without the year column and expects an empty query
 * and cards without a year, with no error.
 */
#include "db_fixture.h"
#include "store/additions.h"
#include "store/calibration_query.h"
#include "store/meter_extras.h"
#include "store/records.h"

#include <QTest>

class TestCalibrationQuery : public QObject
{
    Q_OBJECT
private slots:
    // Only meters with a usable year are listed, in list order, with their object's name; a year
    // another program stored as text or out of range counts as none.
    void listsMetersWithAYear()
    {
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        // Makes the extras table that saveMeterExtras writes into.
        QVERIFY(zx::createMissingAdditionTables(fx.db()));
        const QString haus = fx.addObject({.bezeichnung = QStringLiteral("Haus")});
        // Added before Gas but with position 2, so list order, not insertion order, puts it second
        // in the results.
        const QString second = fx.addMeter({.positionNr = 2, .bezeichnung = QStringLiteral("Wasser")});
        const QString first = fx.addMeter({.objektId = haus,
                                           .positionNr = 1,
                                           .bezeichnung = QStringLiteral("Gas"),
                                           .nummer = QStringLiteral("G-1"),
                                           .standort = QStringLiteral("Keller")});
        // The last three meters must all be left out: one with an extras row lacking a year, one
        // with a text year, one with a year out of range.
        const QString none = fx.addMeter({.bezeichnung = QStringLiteral("Strom")});
        const QString text = fx.addMeter({.bezeichnung = QStringLiteral("Text")});
        const QString far = fx.addMeter({.bezeichnung = QStringLiteral("Fern")});
        for (const auto &[id, year] : {std::pair{second, 2025}, std::pair{first, 2031}}) {
            zx::MeterExtrasRecord extras;
            extras.Zaehler_ID = id;
            extras.GeeichtBis = year;
            QCOMPARE(zx::saveMeterExtras(fx.db(), extras), zx::SaveResult::Saved);
        }
        // An extras row that sets only the digit count shows that having a row is not enough to be
        // listed.
        zx::MeterExtrasRecord digitsOnly;
        digitsOnly.Zaehler_ID = none;
        digitsOnly.Stellen = 5;
        QCOMPARE(zx::saveMeterExtras(fx.db(), digitsOnly), zx::SaveResult::Saved);
        // Raw SQL stores text in the year column, which saveMeterExtras with its integer field
        // cannot produce.
        fx.db().execute(QStringLiteral("INSERT INTO tab_zaehler_zusatz (Zaehler_ID, GeeichtBis) VALUES (?, 'bald')"),
                        {text});
        fx.db().execute(QStringLiteral("INSERT INTO tab_zaehler_zusatz (Zaehler_ID, GeeichtBis) VALUES (?, 99999)"),
                        {far});

        const QList<zx::CalibrationQueryRow> rows = zx::queryCalibrationRows(fx.db());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).zaehlerId, first);
        QCOMPARE(rows.at(0).bezeichnung, QStringLiteral("Gas"));
        QCOMPARE(rows.at(0).nummer, QStringLiteral("G-1"));
        QCOMPARE(rows.at(0).objekt, QStringLiteral("Haus"));
        QCOMPARE(rows.at(0).standort, QStringLiteral("Keller"));
        QCOMPARE(rows.at(0).geeichtBis, 2031);
        QCOMPARE(rows.at(1).zaehlerId, second);
        // A meter with no object gives an empty object name rather than being dropped.
        QCOMPARE(rows.at(1).objekt, QString());
        QCOMPARE(rows.at(1).geeichtBis, 2025);

        // The meter list's cards carry the same year.
        QList<std::optional<int>> cardYears;
        for (const zx::MeterCard &card : zx::listMeterCards(fx.db(), QString()))
            cardYears << card.geeichtBis;
        // Cards follow the same order; each of the three meters without a usable year reads as
        // nullopt.
        QCOMPARE(cardYears, (QList<std::optional<int>>{2031, 2025, std::nullopt, std::nullopt, std::nullopt}));
    }

    // A file the program has not opened since has no extras table, and another program may have made
    // one without the column: nothing to list, no error, the meter list as before.
    void fileWithoutExtras_data()
    {
        // An empty string means no table is created after the drop.
        QTest::addColumn<QString>("table"); // empty: none
        QTest::newRow("no extras table") << QString();
        QTest::newRow("extras table without the year")
            << QStringLiteral("CREATE TABLE tab_zaehler_zusatz (Zaehler_ID VARCHAR(10), Stellen TINYINT)");
    }
    void fileWithoutExtras()
    {
        QFETCH(QString, table);
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        const QString id = fx.addMeter();
        // Whatever extras table the fixture's database holds is dropped, giving a file that has
        // none.
        fx.db().execute(QStringLiteral("DROP TABLE IF EXISTS tab_zaehler_zusatz"));
        if (!table.isEmpty()) {
            fx.db().execute(table);
            // The row fills Zaehler_ID and Stellen, the only two columns this table has.
            fx.db().execute(QStringLiteral("INSERT INTO tab_zaehler_zusatz VALUES (?, 5)"), {id});
        }
        QVERIFY(zx::queryCalibrationRows(fx.db()).isEmpty());
        const QList<zx::MeterCard> cards = zx::listMeterCards(fx.db(), QString());
        QCOMPARE(cards.size(), 1);
        // The card exists but carries no year.
        QVERIFY(!cards.first().geeichtBis);
    }
};

QTEST_GUILESS_MAIN(TestCalibrationQuery)
#include "test_calibration_query.moc"
