/*
 * Exercises storing meter exchanges and rollovers next to the four base tables, through
 * saveExchange, loadExchange, queryExchanges, deleteExchange, saveRollover and
 * queryRolloverReadingIds. init gives every test a fresh DbFixture with the addition tables and
 * one meter, and cleanup destroys it, so no test sees another's rows. The tests cover key
 * assignment and ordering, and the meter number an exchange sets and its delete restores. They
 * also cover cascading on meter deletion and behaviour when the addition tables are missing. dump
 * and fourTables snapshot the base tables so their columns and rows can be compared before and
 * after writes.
 */
#include "db_fixture.h"
#include "store/additions.h"
#include "store/exchanges.h"
#include "store/records.h"

#include <QTest>

using zxtest::DbFixture;

namespace {

// Renders every row of the query as one string with the cells joined by '|'. SQL NULL is shown as
// "<NULL>", so NULL and empty text stay distinct. For example, a row ("ZW1", NULL, "") becomes
// "ZW1|<NULL>|".
QStringList dump(zx::Database &db, const QString &sql)
{
    QStringList out;
    zx::QueryResult r = db.query(sql);
    for (; !r.atEnd(); r.next()) {
        QStringList cells;
        for (int i = 0; i < r.columnCount(); ++i)
            cells << (r.isNull(i) ? QStringLiteral("<NULL>") : r.fieldAsText(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The base tables whose columns and rows the exchange code must leave untouched, apart from a
// meter's number.
const QStringList kFourTables{QStringLiteral("tab_objekte"), QStringLiteral("tab_zaehler"), QStringLiteral("tab_daten"),
                              QStringLiteral("tab_kontakte")};

// Columns and rows of the four tables, as a program that knows only them sees the file.
QStringList fourTables(zx::Database &db)
{
    QStringList out;
    for (const QString &t : kFourTables) {
        out << dump(db, QStringLiteral("PRAGMA table_info(") + t + QStringLiteral(")"));
        out << dump(db, QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY 1"));
    }
    return out;
}

// Reads back the Nummer of one meter, to see whether an exchange has written its new number into
// tab_zaehler.
QString meterNumber(zx::Database &db, const QString &meter)
{
    return db.query(QStringLiteral("SELECT Nummer FROM tab_zaehler WHERE Zaehler_ID = ?"), {meter}).fieldAsText(0);
}

// AltNummer "4711" equals the number a fixture meter starts with, as the no-table test shows. An
// empty newNumber means the exchange names no new number and the meter's number is left alone. The
// remark contains an en dash and an umlaut, so the round trip also checks non-ASCII text.
zx::ExchangeRecord exchange(const QString &meter, const QString &date, const QString &newNumber = QString())
{
    zx::ExchangeRecord e;
    e.Zaehler_ID = meter;
    e.Datum = date;
    e.AltEndstand = QStringLiteral("12345.6");
    e.NeuAnfangsstand = QStringLiteral("0.5");
    e.AltNummer = QStringLiteral("4711");
    e.NeuNummer = newNumber;
    e.Bemerkung = QStringLiteral("Tausch durch Stadtwerke – Plombe 7ä");
    return e;
}

} // namespace

class TestExchanges : public QObject
{
    Q_OBJECT
private slots:
    // createMissingAdditionTables must succeed before any exchange or rollover can be saved.
    // m_meter is the meter most tests work on.
    void init()
    {
        m_db = std::make_unique<DbFixture>();
        QVERIFY(m_db->isValid());
        QVERIFY(zx::createMissingAdditionTables(m_db->db()));
        m_meter = m_db->addMeter();
    }
    void cleanup() { m_db.reset(); }

    // Keys are "ZW" plus eight digits in the order of saving, not of date: the later-dated
    // exchange saved first gets ZW00000001. queryExchanges sorts by Datum, so the second save
    // comes first. The earlier exchange names no new number, so the meter keeps "9000-1".
    void savedExchangeReadsBackAndGivesTheMeterItsNewNumber()
    {
        zx::ExchangeRecord later = exchange(m_meter, QStringLiteral("2024-06-01"), QStringLiteral("9000-1"));
        QCOMPARE(zx::saveExchange(m_db->db(), later), zx::SaveResult::Saved);
        QCOMPARE(later.Wechsel_ID, QStringLiteral("ZW00000001"));
        zx::ExchangeRecord earlier = exchange(m_meter, QStringLiteral("2023-02-01"));
        QCOMPARE(zx::saveExchange(m_db->db(), earlier), zx::SaveResult::Saved);
        QCOMPARE(earlier.Wechsel_ID, QStringLiteral("ZW00000002"));
        QCOMPARE(meterNumber(m_db->db(), m_meter), QStringLiteral("9000-1"));

        const QList<zx::ExchangeRecord> all = zx::queryExchanges(m_db->db(), m_meter);
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].Wechsel_ID, earlier.Wechsel_ID); // by date
        QCOMPARE(all[1].Datum, QStringLiteral("2024-06-01"));
        QCOMPARE(all[1].AltEndstand, QStringLiteral("12345.6"));
        QCOMPARE(all[1].NeuAnfangsstand, QStringLiteral("0.5"));
        QCOMPARE(all[1].AltNummer, QStringLiteral("4711"));
        QCOMPARE(all[1].NeuNummer, QStringLiteral("9000-1"));
        QCOMPARE(all[1].Bemerkung, QStringLiteral("Tausch durch Stadtwerke – Plombe 7ä"));
        // A meter without exchanges gives an empty list, not an error.
        QVERIFY(zx::queryExchanges(m_db->db(), m_db->addMeter()).isEmpty());
    }

    // Deleting an exchange puts AltNummer back only while the meter still carries NeuNummer. Once
    // the number has been changed by hand, the delete leaves it as typed.
    void deletingRestoresTheOldNumberOnlyWhileTheMeterCarriesTheNewOne()
    {
        zx::ExchangeRecord e = exchange(m_meter, QStringLiteral("2024-06-01"), QStringLiteral("9000-1"));
        QCOMPARE(zx::saveExchange(m_db->db(), e), zx::SaveResult::Saved);
        QVERIFY(zx::deleteExchange(m_db->db(), e.Wechsel_ID).deleted);
        QCOMPARE(meterNumber(m_db->db(), m_meter), QStringLiteral("4711"));
        QCOMPARE(m_db->rowCount(QStringLiteral("tab_wechsel")), 0);

        zx::ExchangeRecord again = exchange(m_meter, QStringLiteral("2024-06-01"), QStringLiteral("9000-1"));
        QCOMPARE(zx::saveExchange(m_db->db(), again), zx::SaveResult::Saved);
        // Sets Nummer on every row of tab_zaehler, so the meter no longer carries "9000-1".
        m_db->db().execute(QStringLiteral("UPDATE tab_zaehler SET Nummer = 'später getippt'"));
        QVERIFY(zx::deleteExchange(m_db->db(), again.Wechsel_ID).deleted);
        QCOMPARE(meterNumber(m_db->db(), m_meter), QStringLiteral("später getippt"));
    }

    // Saving a record that already has a Wechsel_ID updates that row: the key stays and there is
    // still one row. After the row is deleted, saving the stale record gives NotFound and does not
    // insert it again.
    void changingAnExchangeKeepsItsKey()
    {
        zx::ExchangeRecord e = exchange(m_meter, QStringLiteral("2024-06-01"));
        QCOMPARE(zx::saveExchange(m_db->db(), e), zx::SaveResult::Saved);
        const QString key = e.Wechsel_ID;
        e.NeuAnfangsstand = QStringLiteral("3");
        QCOMPARE(zx::saveExchange(m_db->db(), e), zx::SaveResult::Saved);
        QCOMPARE(e.Wechsel_ID, key);
        zx::ExchangeRecord loaded;
        QCOMPARE(zx::loadExchange(m_db->db(), key, &loaded), zx::LoadResult::Loaded);
        QCOMPARE(loaded.NeuAnfangsstand, QStringLiteral("3"));
        QCOMPARE(m_db->rowCount(QStringLiteral("tab_wechsel")), 1);

        QVERIFY(zx::deleteExchange(m_db->db(), key).deleted);
        QCOMPARE(zx::saveExchange(m_db->db(), e), zx::SaveResult::NotFound); // deleted meanwhile
        QCOMPARE(m_db->rowCount(QStringLiteral("tab_wechsel")), 0);
    }

    // Without the addition tables, saveExchange returns NoTable, assigns no key and leaves the
    // meter number as it was. Both queries return empty results instead of failing.
    void fileWithoutTheTablesStoresNothing()
    {
        DbFixture plain; // the four tables only, as an older version leaves the file
        QVERIFY(plain.isValid());
        // Drops each table named in additionTableDefinitions, so the test follows that list as it
        // grows.
        for (const zx::TableDefinition &t : zx::additionTableDefinitions())
            plain.db().execute(QStringLiteral("DROP TABLE IF EXISTS ") + t.name);
        const QString meter = plain.addMeter();
        zx::ExchangeRecord e = exchange(meter, QStringLiteral("2024-06-01"), QStringLiteral("9000-1"));
        QCOMPARE(zx::saveExchange(plain.db(), e), zx::SaveResult::NoTable);
        QVERIFY(e.Wechsel_ID.isEmpty());
        QCOMPARE(meterNumber(plain.db(), meter), QStringLiteral("4711"));
        QVERIFY(zx::queryExchanges(plain.db(), meter).isEmpty());
        QVERIFY(zx::queryRolloverReadingIds(plain.db(), meter).isEmpty());
    }

    // Each rollover records the reading's id, meter, date and value. queryRolloverReadingIds keeps
    // only the ids whose current reading still matches. Changing Stand from 40 to 41 drops one,
    // deleting drops another, and a key reused by a new reading does not count. So a stored id
    // alone is not enough.
    void rolloverHoldsWhileTheReadingIsUnchanged()
    {
        const QString kept = m_db->addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("12"));
        const QString changed = m_db->addReading(m_meter, QStringLiteral("2024-03-01"), QStringLiteral("40"));
        const QString removed = m_db->addReading(m_meter, QStringLiteral("2024-04-01"), QStringLiteral("50"));
        // Datum and Stand come from the loaded reading, so every declaration first matches the
        // current row.
        for (const QString &id : {kept, changed, removed}) {
            zx::ReadingRecord r;
            QCOMPARE(zx::loadReading(m_db->db(), id, &r), zx::LoadResult::Loaded);
            QCOMPARE(zx::saveRollover(m_db->db(), {id, m_meter, r.Datum, r.Stand}), zx::SaveResult::Saved);
        }
        QCOMPARE(zx::queryRolloverReadingIds(m_db->db(), m_meter), (QSet<QString>{kept, changed, removed}));

        m_db->db().execute(QStringLiteral("UPDATE tab_daten SET Stand = '41' WHERE Daten_ID = ?"), {changed});
        QVERIFY(zx::deleteReading(m_db->db(), removed).deleted);
        // The deleted reading's key is given again to a new reading, which was never declared.
        QCOMPARE(m_db->addReading(m_meter, QStringLiteral("2024-05-01"), QStringLiteral("60")), removed);
        QCOMPARE(zx::queryRolloverReadingIds(m_db->db(), m_meter), (QSet<QString>{kept}));
    }

    // deleteMeter removes that meter's exchanges and its rollover, but not the exchange of the
    // other meter.
    void deletingTheMeterDeletesItsExchangesAndRollovers()
    {
        const QString other = m_db->addMeter();
        zx::ExchangeRecord mine = exchange(m_meter, QStringLiteral("2024-06-01"));
        zx::ExchangeRecord theirs = exchange(other, QStringLiteral("2024-06-01"));
        QCOMPARE(zx::saveExchange(m_db->db(), mine), zx::SaveResult::Saved);
        QCOMPARE(zx::saveExchange(m_db->db(), theirs), zx::SaveResult::Saved);
        const QString reading = m_db->addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("12"));
        QCOMPARE(zx::saveRollover(m_db->db(), {reading, m_meter, QStringLiteral("2024-02-01"), QStringLiteral("12")}),
                 zx::SaveResult::Saved);
        QVERIFY(zx::deleteMeter(m_db->db(), m_meter).deleted);
        QCOMPARE(dump(m_db->db(), QStringLiteral("SELECT Wechsel_ID FROM tab_wechsel")),
                 QStringList{theirs.Wechsel_ID});
        QCOMPARE(m_db->rowCount(QStringLiteral("tab_ueberlauf")), 0);
    }

    // A program that knows only the four tables finds them exactly as before: the same columns and
    // rows, but for the number of a meter whose exchange named a new one.
    void writingExchangesLeavesTheFourTablesAsTheyWere()
    {
        // Fills all four tables: an object, a second meter numbered "A-1" in it, two readings
        // where the second is lower than the first, and a contact.
        zxtest::ObjectValues object;
        const QString objekt = m_db->addObject(object);
        zxtest::MeterValues values;
        values.objektId = objekt;
        values.nummer = QStringLiteral("A-1");
        const QString renamed = m_db->addMeter(values);
        m_db->addReading(m_meter, QStringLiteral("2024-01-31"), QStringLiteral("100"));
        const QString lower = m_db->addReading(m_meter, QStringLiteral("2024-02-29"), QStringLiteral("5"));
        m_db->addContact(m_meter);
        const QStringList before = fourTables(m_db->db());

        // An exchange without a new number and a rollover write only to the addition tables, so
        // the snapshot must not change.
        zx::ExchangeRecord kept = exchange(m_meter, QStringLiteral("2024-02-15"));
        QCOMPARE(zx::saveExchange(m_db->db(), kept), zx::SaveResult::Saved);
        QCOMPARE(zx::saveRollover(m_db->db(), {lower, m_meter, QStringLiteral("2024-02-29"), QStringLiteral("5")}),
                 zx::SaveResult::Saved);
        QCOMPARE(fourTables(m_db->db()), before);

        // Only this exchange names a new number, so only the row of meter renamed may change, from
        // "A-1" to "B-2".
        zx::ExchangeRecord numbered = exchange(renamed, QStringLiteral("2024-02-15"), QStringLiteral("B-2"));
        numbered.AltNummer = QStringLiteral("A-1");
        QCOMPARE(zx::saveExchange(m_db->db(), numbered), zx::SaveResult::Saved);
        QStringList expected = before;
        // Meter rows start with Zaehler_ID because that is their first column. Only those rows get
        // the number replaced.
        for (QString &line : expected)
            if (line.startsWith(renamed + QLatin1Char('|')))
                line.replace(QStringLiteral("|A-1|"), QStringLiteral("|B-2|"));
        // Makes sure the replacement hit a row, or the next comparison would pass without checking
        // anything.
        QVERIFY(expected != before);
        QCOMPARE(fourTables(m_db->db()), expected);
        // The meter still carries "B-2", so deleting the exchange restores "A-1" and the snapshot
        // is back as before.
        QVERIFY(zx::deleteExchange(m_db->db(), numbered.Wechsel_ID).deleted);
        QCOMPARE(fourTables(m_db->db()), before);
    }

private:
    // Held by pointer so that init and cleanup can build and destroy a whole fixture around each
    // test.
    std::unique_ptr<DbFixture> m_db;
    QString m_meter;
};

QTEST_GUILESS_MAIN(TestExchanges)
#include "test_exchanges.moc"
