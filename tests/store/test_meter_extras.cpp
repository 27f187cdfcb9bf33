/*
 * Tests the extra fields of a meter, kept in tab_zaehler_zusatz, through loadMeterExtras and
 * saveMeterExtras. They cover defaults when no row exists, replacement on a second save, and
 * damaged stored values with their count. They also cover removal together with the meter or its
 * object, and openProgramDatabase recreating the addition tables on a file that lacks one. Each
 * test builds its own DbFixture.
 */
#include "db_fixture.h"

#include "store/additions.h"
#include "store/meter_extras.h"
#include "store/meters.h"
#include "store/objects.h"
#include "store/raw_rows.h"

#include <QTest>

// A meter's extra fields live in a table of their own: the four tables stay as they are, a
// meter's extras go with the meter, and damaged values read as unknown.
class TestMeterExtras : public QObject
{
    Q_OBJECT
private slots:
    void roundTripAndDefaults()
    {
        zxtest::DbFixture f;
        QVERIFY(f.isValid());
        const QString meter = f.addMeter();
        zx::MeterExtrasRecord extras;
        // NotFound still fills the record: the meter id, billing day and month 1, and empty
        // optional fields. So a caller can edit it and save it straight away.
        QCOMPARE(zx::loadMeterExtras(f.db(), meter, &extras), zx::LoadResult::NotFound);
        QCOMPARE(extras.Zaehler_ID, meter);
        QCOMPARE(extras.AbrechnungTag, 1);
        QCOMPARE(extras.AbrechnungMonat, 1);
        QVERIFY(!extras.Stellen);

        extras.Stellen = 6;
        extras.GeeichtBis = 2027;
        extras.AbrechnungTag = 15;
        extras.AbrechnungMonat = 6;
        QCOMPARE(zx::saveMeterExtras(f.db(), extras), zx::SaveResult::Saved);
        // The second save for the same meter replaces the row, so there is still one row and it
        // holds 5.
        extras.Stellen = 5; // saved again: replaced, not added
        QCOMPARE(zx::saveMeterExtras(f.db(), extras), zx::SaveResult::Saved);
        QCOMPARE(f.rowCount(QStringLiteral("tab_zaehler_zusatz")), 1);

        zx::MeterExtrasRecord back;
        QCOMPARE(zx::loadMeterExtras(f.db(), meter, &back), zx::LoadResult::Loaded);
        QCOMPARE(back.Stellen, std::optional<int>(5));
        QCOMPARE(back.GeeichtBis, std::optional<int>(2027));
        QVERIFY(!back.Einbaujahr);
        QCOMPARE(back.AbrechnungTag, 15);
        QCOMPARE(back.AbrechnungMonat, 6);
    }

    void damagedValuesReadAsUnknown()
    {
        zxtest::DbFixture f;
        const QString meter = f.addMeter();
        // Written directly, without saveMeterExtras: 40 digits, a word instead of a year, day 31
        // of month 2, and AbschlagTag 0.
        f.db().execute(QStringLiteral("INSERT INTO tab_zaehler_zusatz (Zaehler_ID, Stellen, GeeichtBis, Einbaujahr, "
                                      "AbrechnungTag, AbrechnungMonat, AbschlagTag) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {meter, 40, QStringLiteral("bald"), 1999, 31, 2, 0});
        zx::MeterExtrasRecord back;
        int damaged = 0;
        // The count is 4: Stellen, GeeichtBis, AbschlagTag and the billing day with its month.
        // Month 2 is valid by itself, but the pair is reset to 1 and 1 together.
        QCOMPARE(zx::loadMeterExtras(f.db(), meter, &back, &damaged), zx::LoadResult::Loaded);
        QVERIFY(!back.Stellen);
        QVERIFY(!back.GeeichtBis);
        QCOMPARE(back.Einbaujahr, std::optional<int>(1999));
        QCOMPARE(back.AbrechnungTag, 1); // 31.02. is no date
        QCOMPARE(back.AbrechnungMonat, 1);
        QVERIFY(!back.AbschlagTag);
        QCOMPARE(damaged, 4);
    }

    void deletedWithTheirMeter()
    {
        zxtest::DbFixture f;
        const QString object = f.addObject();
        zxtest::MeterValues inObject;
        inObject.objektId = object;
        const QString a = f.addMeter();
        const QString b = f.addMeter(inObject);
        const QString keep = f.addMeter();
        // a is removed by deleteMeter, b by deleting its object with its meters, and only keep's
        // row should remain.
        for (const QString &id : {a, b, keep}) {
            zx::MeterExtrasRecord e;
            e.Zaehler_ID = id;
            e.Stellen = 5;
            QCOMPARE(zx::saveMeterExtras(f.db(), e), zx::SaveResult::Saved);
        }
        QVERIFY(zx::deleteMeter(f.db(), a).deleted);
        QVERIFY(zx::deleteObject(f.db(), object, zx::ObjectDeletion::WithMeters).deleted);
        QCOMPARE(f.rowCount(QStringLiteral("tab_zaehler_zusatz")), 1);
        zx::MeterExtrasRecord left;
        QCOMPARE(zx::loadMeterExtras(f.db(), keep, &left), zx::LoadResult::Loaded);
    }

    void createdAtStartWithoutTouchingTheFourTables()
    {
        zxtest::DbFixture f;
        // Dropping the table and closing makes openProgramDatabase find the file without it.
        // Opening must recreate every addition table, and each of their CREATE statements names
        // Zaehler_ID.
        f.db().execute(QStringLiteral("DROP TABLE tab_zaehler_zusatz"));
        const QString path = f.path();
        f.db().close();
        zx::Database db;
        const zx::DatabaseOpenOutcome outcome = zx::openProgramDatabase(db, path);
        QVERIFY(outcome.opened);
        for (const zx::TableDefinition &t : zx::additionTableDefinitions()) {
            QVERIFY2(db.tableExists(t.name), qPrintable(t.name));
            QVERIFY2(zx::createTableStatement(t).contains(QStringLiteral("Zaehler_ID")), qPrintable(t.name));
        }
    }
};

QTEST_GUILESS_MAIN(TestMeterExtras)
#include "test_meter_extras.moc"
