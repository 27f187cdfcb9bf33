/*
 * Tests zx::writeRawValue, which writes one value into one column of the row picked by table and
 * key, and zx::countRows. Each test builds a fresh DbFixture, adds rows through it, writes, then
 * reads back through SQLite's quote(), so the stored type shows: NULL, a bare number or quoted
 * text. Refusals are checked by the DbError reason and by the target table keeping its content.
 * fixtureStoresValuesAsDescribed checks that the fixture stores exactly what it is given, which
 * the other tests build on.
 */
#include "db_fixture.h"
#include "store/raw_rows.h"

#include <QTest>

using zxtest::DbFixture;

class TestRawRows : public QObject
{
    Q_OBJECT
private slots:
    // The expected value is what quote() returns, so text '7' and integer 7 compare as different
    // and the column's type affinity becomes visible.
    void valueStoredAsGiven_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored"); // as an SQL literal: NULL, 7, 'text'

        // An invalid QVariant is stored as SQL NULL; compare the empty-text row below, which gives
        // '' instead.
        QTest::newRow("NULL into a text column") << "Bezeichnung" << QVariant() << "NULL";
        // Kosten is declared VARCHAR, so SQLite's text affinity turns the bound integer 7 into the
        // text '7'.
        QTest::newRow("number into a text column: the column keeps its text") << "Kosten" << QVariant(7) << "'7'";
        QTest::newRow("text into a code column") << "Farbe" << QVariant(QStringLiteral("rot")) << "'rot'";
        // The write does not check the value against a range: 9 lands in the TINYINT column as the
        // integer 9.
        QTest::newRow("code out of range") << "ZaehlerTyp" << QVariant(9) << "9";
        // An empty QString is text, not NULL, even in a DATE column: quote() gives ''.
        QTest::newRow("empty text into a date") << "AnfangsDatum" << QVariant(QString()) << "''";
        QTest::newRow("column the records never write") << "Status" << QVariant(3) << "3";
    }

    void valueStoredAsGiven()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);

        DbFixture fx;
        QVERIFY(fx.isValid());
        // A second meter, so the test can show that only the keyed row changes.
        const QString id = fx.addMeter();
        const QString other = fx.addMeter();
        zx::writeRawValue(fx.db(), zx::RawTable::Meters, id, column, value);

        // %1 takes the column name, while the key is bound through ? as a parameter.
        const QString ask = QStringLiteral("SELECT quote(%1) AS V FROM tab_zaehler WHERE Zaehler_ID = ?");
        QCOMPARE(fx.db().query(ask.arg(column), {id}).text(QStringLiteral("V")), stored);
        // The other row keeps what the record wrote.
        QCOMPARE(fx.db().query(ask.arg(QStringLiteral("Bezeichnung")), {other}).text(QStringLiteral("V")),
                 QStringLiteral("'Strom'"));
    }

    // Writing the key column itself rewrites the row's key: the table still has one row, now under
    // the new key, so this was an update and not an insert.
    void keyRewritten()
    {
        DbFixture fx;
        QVERIFY(fx.isValid());
        const QString id = fx.addObject();
        zx::writeRawValue(fx.db(), zx::RawTable::Objects, id, QStringLiteral("Objekt_ID"),
                          QStringLiteral("OB00000042"));
        zx::QueryResult r = fx.db().query(QStringLiteral("SELECT Objekt_ID FROM tab_objekte"));
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(QStringLiteral("Objekt_ID")), QStringLiteral("OB00000042"));
    }

    // An empty key in a data row means "use the real reading's key", so that only the column check
    // can fail.
    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("reason");

        // No row has this key, so the write throws and the reason names the key.
        QTest::newRow("no such key") << "DT99999999"
                                     << "Stand"
                                     << "Kein Datensatz mit dem Schlüssel DT99999999";
        // A column name that carries a whole statement is refused with the name quoted back as
        // given, and tab_daten must still exist afterwards.
        QTest::newRow("column name with a statement") << ""
                                                      << "Stand = 1; DROP TABLE tab_daten; --"
                                                      << "Kein gültiger Name: Stand = 1; DROP TABLE tab_daten; --";
        // Even a quoted identifier is refused: only bare names pass.
        QTest::newRow("quoted column name") << ""
                                            << "\"Stand\""
                                            << "Kein gültiger Name: \"Stand\"";
    }

    void refusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QString, reason);

        DbFixture fx;
        QVERIFY(fx.isValid());
        const QString meter = fx.addMeter();
        const QString reading = fx.addReading(meter, QStringLiteral("2024-01-01"), QStringLiteral("5"));
        // If nothing throws, error stays empty and the comparison with the expected reason fails.
        QString error;
        try {
            zx::writeRawValue(fx.db(), zx::RawTable::Readings, key.isEmpty() ? reading : key, column, QVariant(1));
        } catch (const zx::DbError &e) {
            error = e.reason();
        }
        QCOMPARE(error, reason);
        // After any refusal the table is still there, with its one reading and its Stand of '5'.
        QVERIFY(fx.db().tableExists(QStringLiteral("tab_daten")));
        zx::QueryResult r = fx.db().query(QStringLiteral("SELECT Stand FROM tab_daten"));
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(QStringLiteral("Stand")), QStringLiteral("5"));
    }

    // The fixture stores through the records and writes the rest as given: each value ends up
    // in the file in exactly the form the test describes, with the key and position it asked for.
    void fixtureStoresValuesAsDescribed_data()
    {
        // Same literal form as in valueStoredAsGiven.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored"); // as an SQL literal: NULL, 7, 'text'

        QTest::newRow("text") << "Kosten" << QVariant(QStringLiteral("0.25")) << "'0.25'";
        QTest::newRow("NULL text") << "Kosten" << QVariant() << "NULL";
        // The bool is stored as text '1', because Kosten is a text column.
        QTest::newRow("number into a text column") << "Kosten" << QVariant(true) << "'1'";
        QTest::newRow("code") << "Farbe" << QVariant(3) << "3";
        QTest::newRow("code as text") << "Farbe" << QVariant(QStringLiteral("rot")) << "'rot'";
        QTest::newRow("NULL code") << "Intervall" << QVariant() << "NULL";
        QTest::newRow("reminder on") << "Erinnerung" << QVariant(1) << "1";
        // Like the raw write, the fixture stores a reminder value of 2 as given, without checking
        // its range.
        QTest::newRow("reminder out of range") << "Erinnerung" << QVariant(2) << "2";
        QTest::newRow("date") << "AnfangsDatum" << QVariant(QStringLiteral("2024-01-31")) << "'2024-01-31'";
        QTest::newRow("no date") << "AnfangsDatum" << QVariant() << "NULL";
        QTest::newRow("empty date text") << "AnfangsDatum" << QVariant(QString()) << "''";
        QTest::newRow("Status") << "Status" << QVariant(0) << "0";
        QTest::newRow("position") << "PositionNr" << QVariant(7) << "7";
        // For PositionNr an empty text is stored as '' rather than being replaced by a next
        // position.
        QTest::newRow("empty position") << "PositionNr" << QVariant(QString()) << "''";
    }

    void fixtureStoresValuesAsDescribed()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);

        DbFixture fx;
        QVERIFY(fx.isValid());
        zxtest::MeterValues v;
        v.id = QStringLiteral("ZH00000009");
        // Maps each column name to the matching MeterValues field, so one data row sets exactly
        // one field and the rest keep their defaults.
        const QHash<QString, QVariant *> fields{
            {QStringLiteral("Kosten"), &v.kosten},
            {QStringLiteral("Farbe"), &v.farbe},
            {QStringLiteral("Intervall"), &v.intervall},
            {QStringLiteral("Erinnerung"), &v.erinnerung},
            {QStringLiteral("AnfangsDatum"), &v.anfangsDatum},
            {QStringLiteral("Status"), &v.status},
            {QStringLiteral("PositionNr"), &v.positionNr},
        };
        *fields.value(column) = value;
        // addMeter uses the id set in v and returns it.
        QCOMPARE(fx.addMeter(v), v.id);

        // The row is read back with its key, so the test checks both the value's literal form and
        // that the row has the key that was asked for.
        zx::QueryResult r =
            fx.db().query(QStringLiteral("SELECT Zaehler_ID, quote(%1) AS V FROM tab_zaehler").arg(column));
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(QStringLiteral("Zaehler_ID")), v.id);
        QCOMPARE(r.text(QStringLiteral("V")), stored);
    }

    // countRows takes the table name as text: a name with a statement in it, or a missing table,
    // throws DbError.
    void countRows()
    {
        DbFixture fx;
        QVERIFY(fx.isValid());
        const QString meter = fx.addMeter();
        fx.addReading(meter, QStringLiteral("2024-01-01"), QStringLiteral("5"));
        fx.addReading(meter, QStringLiteral("2024-02-01"), QStringLiteral("6"));
        QCOMPARE(zx::countRows(fx.db(), QStringLiteral("tab_daten")), 2);
        QCOMPARE(zx::countRows(fx.db(), QStringLiteral("tab_objekte")), 0);
        QVERIFY_THROWS_EXCEPTION(zx::DbError,
                                 zx::countRows(fx.db(), QStringLiteral("tab_daten; DROP TABLE tab_daten")));
        QVERIFY_THROWS_EXCEPTION(zx::DbError, zx::countRows(fx.db(), QStringLiteral("tab_fehlt")));
        // Still 2 rows after the refused call, so the DROP in the name never ran.
        QCOMPARE(zx::countRows(fx.db(), QStringLiteral("tab_daten")), 2);
    }
};

QTEST_GUILESS_MAIN(TestRawRows)
#include "test_raw_rows.moc"
