/*
 * Tests the record functions of store/records.h, each against a fresh DbFixture database: new
 * keys, the next meter position, reading meter fields, deleting meters and readings, swapping list
 * positions and looking up object names. Most tests seed rows through the fixture, call one
 * function, then read the tables back with plain queries. dump() turns a table into text lines, so
 * comparing before and after shows any change. The delete tests also check that no transaction is
 * left open and that the RecordingPresenter saw no messages, since failures and refusals come back
 * in DeleteOutcome.
 */
#include "db_fixture.h"
#include "recording_presenter.h"
#include "store/records.h"

#include <QTest>

using zxtest::DbFixture;

namespace {

// Every row of a table as "v1|v2|...", in key order: enough to see that nothing changed.
QStringList dump(zx::Database &db, const QString &table)
{
    QStringList out;
    // ORDER BY 1 sorts by the first column, the table's key, so two dumps of the same rows give
    // the same list.
    zx::QueryResult r = db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1"));
    for (; !r.atEnd(); r.next()) {
        QStringList cells;
        for (int i = 0; i < r.columnCount(); ++i)
            cells << (r.isNull(i) ? QStringLiteral("<NULL>") : r.fieldAsText(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void newRecordKey_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("key");
        // Each data row gives a key prefix, table and key column, the keys already stored, and the
        // key expected next; an empty expected key means none could be made.
        const QString dt = QStringLiteral("DT"), daten = QStringLiteral("tab_daten"), id = QStringLiteral("Daten_ID");
        // With no rows the number starts at 1 and is padded to eight digits.
        QTest::newRow("empty table") << dt << daten << id << QStringList() << "DT00000001";
        QStringList nine;
        for (int i = 1; i <= 9; ++i)
            nine << QStringLiteral("DT%1").arg(i, 8, 10, QLatin1Char('0'));
        // The number after the prefix is taken as an integer, raised by one and padded again: 9
        // gives DT00000010.
        QTest::newRow("one to nine") << dt << daten << id << nine << "DT00000010";
        // As text "DT9" sorts above "DT00000010"; the maximum must be numeric.
        QTest::newRow("numeric not text maximum")
            << dt << daten << id << QStringList{QStringLiteral("DT00000010"), QStringLiteral("DT9")} << "DT00000011";
        // Padding never cuts digits: 123456789 + 1 = 123456790 keeps all nine.
        QTest::newRow("nine digits written in full")
            << QStringLiteral("ZH") << QStringLiteral("tab_zaehler") << QStringLiteral("Zaehler_ID")
            << QStringList{QStringLiteral("ZH00000002"), QStringLiteral("ZH123456789")} << "ZH123456790";
        QTest::newRow("objects") << QStringLiteral("OB") << QStringLiteral("tab_objekte") << QStringLiteral("Objekt_ID")
                                 << QStringList{QStringLiteral("OB00000041")} << "OB00000042";
        // The upper-case table name still finds the table, because SQLite compares table names
        // without regard to case.
        QTest::newRow("contacts, table name in other case")
            << QStringLiteral("KT") << QStringLiteral("TAB_KONTAKTE") << QStringLiteral("Kontakt_ID") << QStringList()
            << "KT00000001";
        // A missing table yields an empty key rather than DT00000001.
        QTest::newRow("missing table") << dt << QStringLiteral("tab_gibtsnicht") << id << QStringList() << "";
    }
    void newRecordKey()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QStringList, existing);
        QFETCH(QString, key);
        DbFixture f;
        QVERIFY(f.isValid());
        // Only the key column is filled, since the next key depends on that column alone.
        for (const QString &k : existing)
            f.db().execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + column +
                               QStringLiteral(") VALUES (?)"),
                           {k});
        QCOMPARE(zx::newRecordKey(f.db(), prefix, table, column), key);
    }

    void nextMeterPosition_data()
    {
        QTest::addColumn<QVariantList>("positions");
        QTest::addColumn<int>("next");
        QTest::newRow("empty table") << QVariantList() << 1;
        // The maximum counts, not the order of creation: 1, 7, 2 gives 7 + 1 = 8.
        QTest::newRow("1, 2 and 7") << QVariantList{1, 7, 2} << 8;
        // Rows whose position is NULL count as if the table were empty, so the next position is 1.
        QTest::newRow("only NULL positions of an upgraded file") << QVariantList{QVariant(), QVariant()} << 1;
        // Positions given as text still compare as numbers: '10' beats '9', so the result is 11.
        QTest::newRow("numeric not text maximum") << QVariantList{QStringLiteral("9"), QStringLiteral("10")} << 11;
    }
    void nextMeterPosition()
    {
        QFETCH(QVariantList, positions);
        QFETCH(int, next);
        DbFixture f;
        // The fixture treats an invalid position as "take the next one", so a NULL position is
        // made by storing an empty text first and then setting NULL with a direct UPDATE.
        for (const QVariant &p : positions) {
            zxtest::MeterValues m;
            m.positionNr = p.isValid() ? p : QVariant(QString()); // fixture: invalid means "next"
            const QString id = f.addMeter(m);
            if (!p.isValid())
                f.db().execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = NULL WHERE Zaehler_ID = ?"), {id});
        }
        QCOMPARE(zx::nextMeterPosition(f.db()), next);
    }

    // Fills every calculation field of a gas meter, then checks that each comes back as text,
    // except the type, which comes back as an integer.
    void readMeterCalcFields()
    {
        DbFixture f;
        zxtest::MeterValues gas;
        gas.zaehlerTyp = 1;
        gas.zusatzzahl = QStringLiteral("0.95");
        gas.brennwert = QStringLiteral("11.2");
        gas.anfangsStand = QStringLiteral("1234.5");
        gas.einheit = QStringLiteral("m³");
        gas.kosten = QStringLiteral("0.0815");
        gas.anfangsDatum = QStringLiteral("2015-03-07");
        const QString gasId = f.addMeter(gas);

        zx::MeterCalcFields fields;
        QVERIFY(zx::readMeterCalcFields(f.db(), gasId, &fields));
        QCOMPARE(fields.ZaehlerTyp, 1);
        QCOMPARE(fields.Zusatzzahl, QStringLiteral("0.95"));
        QCOMPARE(fields.Brennwert, QStringLiteral("11.2"));
        QCOMPARE(fields.AnfangsStand, QStringLiteral("1234.5"));
        QCOMPARE(fields.Einheit, QStringLiteral("m³"));
        QCOMPARE(fields.Kosten, QStringLiteral("0.0815"));
        // The date stored as 2015-03-07 comes back in day.month.year form, 07.03.2015.
        QCOMPARE(fields.AnfangsDatum, QStringLiteral("07.03.2015"));

        // No date and a type that is not an integer: the caller's date stays, the type becomes 0.
        zxtest::MeterValues odd;
        odd.zaehlerTyp = QStringLiteral("abc");
        const QString oddId = f.addMeter(odd);
        // A marker value, so the test can see that a meter without a date leaves the caller's
        // field unchanged.
        fields.AnfangsDatum = QStringLiteral("vorher");
        QVERIFY(zx::readMeterCalcFields(f.db(), oddId, &fields));
        QCOMPARE(fields.ZaehlerTyp, 0);
        QCOMPARE(fields.AnfangsDatum, QStringLiteral("vorher"));

        // An unknown key gives false.
        QVERIFY(!zx::readMeterCalcFields(f.db(), QStringLiteral("ZH99999999"), &fields));
    }

    // loadMeterInfo fills the meter's fields and adds the name of its object, found through the
    // meter's Objekt_ID.
    void loadMeterInfo()
    {
        DbFixture f;
        zxtest::ObjectValues o;
        o.bezeichnung = QStringLiteral("Haus am See");
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Wasser Küche");
        m.kosten = QStringLiteral("0.5");
        m.standort = QStringLiteral("Keller");
        m.objektId = f.addObject(o);
        const QString id = f.addMeter(m);
        zxtest::MeterValues orphan;
        orphan.objektId = QStringLiteral("OB00000077"); // no such object: no object name
        const QString orphanId = f.addMeter(orphan);

        zx::MeterInfoRecord info;
        QCOMPARE(zx::loadMeterInfo(f.db(), id, &info), zx::LoadResult::Loaded);
        QCOMPARE(info.meter.Zaehler_ID, id);
        QCOMPARE(info.meter.Bezeichnung, QStringLiteral("Wasser Küche"));
        QCOMPARE(info.meter.Kosten, QStringLiteral("0.5"));
        QCOMPARE(info.meter.Standort, QStringLiteral("Keller"));
        QCOMPARE(info.Objekt, QStringLiteral("Haus am See"));
        QCOMPARE(zx::loadMeterInfo(f.db(), orphanId, &info), zx::LoadResult::Loaded);
        // The orphan points at an object that does not exist, so Objekt is left empty, even though
        // the previous load had filled it.
        QCOMPARE(info.Objekt, QString());
        // On NotFound the record is left as the previous load filled it: Zaehler_ID is still the
        // orphan's.
        QCOMPARE(zx::loadMeterInfo(f.db(), QStringLiteral("ZH00000099"), &info), zx::LoadResult::NotFound);
        QCOMPARE(info.meter.Zaehler_ID, orphanId);
    }

    // Meter a has two readings and a contact; deleting it must remove all three and leave b's
    // reading and contact.
    void deleteMeterRemovesItsRowsOnly()
    {
        DbFixture f;
        const QString a = f.addMeter();
        const QString b = f.addMeter();
        f.addReading(a, QStringLiteral("2024-01-01"), QStringLiteral("10"));
        f.addReading(a, QStringLiteral("2024-02-01"), QStringLiteral("20"));
        const QString keep = f.addReading(b, QStringLiteral("2024-01-01"), QStringLiteral("5"));
        f.addContact(a);
        f.addContact(b);

        QVERIFY(zx::deleteMeter(f.db(), a).deleted);
        QCOMPARE(f.rowCount(QStringLiteral("tab_zaehler")), 1);
        QCOMPARE(f.db().query(QStringLiteral("SELECT Daten_ID FROM tab_daten")).text(QStringLiteral("Daten_ID")), keep);
        QCOMPARE(f.db().query(QStringLiteral("SELECT Zaehler_ID FROM tab_kontakte")).text(QStringLiteral("Zaehler_ID")),
                 b);
        // deleteMeter opens and closes its own transaction, so none is left open afterwards.
        QVERIFY(!f.db().inTransaction());
    }

    // The last of the three deletes fails: the first two must be undone.
    void deleteMeterFailingInTheMiddleChangesNothing()
    {
        DbFixture f;
        const QString a = f.addMeter();
        f.addReading(a, QStringLiteral("2024-01-01"), QStringLiteral("10"));
        f.addContact(a);
        // The trigger aborts every delete on tab_kontakte.
        f.db().execute(QStringLiteral("CREATE TRIGGER block BEFORE DELETE ON tab_kontakte "
                                      "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        const QString tables[] = {QStringLiteral("tab_zaehler"), QStringLiteral("tab_daten"),
                                  QStringLiteral("tab_kontakte")};
        // Snapshots of all three tables, taken before the failing call.
        QList<QStringList> before;
        for (const QString &t : tables)
            before << dump(f.db(), t);

        zxtest::RecordingPresenter presenter;
        // The failure comes back as deleted == false; nothing is shown and no transaction stays
        // open.
        QVERIFY(!zx::deleteMeter(f.db(), a).deleted);
        QVERIFY(presenter.messages.isEmpty());
        QVERIFY(!f.db().inTransaction());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dump(f.db(), tables[i]), before.at(i));
        // The database stays usable.
        f.db().execute(QStringLiteral("DROP TRIGGER block"));
        // Once the trigger is dropped, the same delete succeeds, which shows that the failed
        // attempt left no lock or open transaction behind.
        QVERIFY(zx::deleteMeter(f.db(), a).deleted);
        QCOMPARE(f.rowCount(QStringLiteral("tab_kontakte")), 0);
    }

    // When the caller already holds a transaction, deleteMeter does not run and reports that
    // nothing was deleted.
    void deleteMeterInsideOpenTransactionFails()
    {
        DbFixture f;
        const QString a = f.addMeter();
        f.db().beginTransaction();
        QVERIFY(!zx::deleteMeter(f.db(), a).deleted);
        QVERIFY(f.db().inTransaction()); // the caller's transaction is left alone
        f.db().rollback();
        // After the caller's rollback the meter is still there.
        QCOMPARE(f.rowCount(QStringLiteral("tab_zaehler")), 1);
    }

    // The first delete works; then a trigger blocks deletes on tab_daten, and the second delete
    // must fail with r2 still stored.
    void deleteReading()
    {
        DbFixture f;
        const QString m = f.addMeter();
        const QString r1 = f.addReading(m, QStringLiteral("2024-01-01"), QStringLiteral("10"));
        const QString r2 = f.addReading(m, QStringLiteral("2024-02-01"), QStringLiteral("20"));
        QVERIFY(zx::deleteReading(f.db(), r1).deleted);
        QCOMPARE(dump(f.db(), QStringLiteral("tab_daten")).size(), 1);

        f.db().execute(QStringLiteral("CREATE TRIGGER block BEFORE DELETE ON tab_daten "
                                      "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        zxtest::RecordingPresenter presenter;
        // The trigger's 'gesperrt' text travels in DeleteOutcome::failure.
        const zx::DeleteOutcome blocked = zx::deleteReading(f.db(), r2);
        QVERIFY(!blocked.deleted);
        // The reason goes to the caller, who shows it.
        QVERIFY2(blocked.failure.contains(QStringLiteral("gesperrt")), qPrintable(blocked.failure));
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(f.rowCount(QStringLiteral("tab_daten")), 1);
        QVERIFY(!f.db().inTransaction());
    }

    void emptyKeysAreRefusedWithMessage_data()
    {
        // meter selects deleteMeter or deleteReading; message is the expected refusal text.
        QTest::addColumn<bool>("meter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        const QString meterMsg = QStringLiteral("Keine \"Zaehler_ID\" zum Löschen vorhanden!");
        QTest::newRow("meter, empty") << true << "" << meterMsg;
        // A key of blanks only is refused like an empty one.
        QTest::newRow("meter, blanks") << true << "   " << meterMsg;
        // A reading is only deleted once it is chosen: the store has nothing to tell then.
        QTest::newRow("reading, empty") << false << "" << QString();
    }
    void emptyKeysAreRefusedWithMessage()
    {
        QFETCH(bool, meter);
        QFETCH(QString, key);
        QFETCH(QString, message);
        DbFixture f;
        f.addMeter();
        zxtest::RecordingPresenter presenter;
        const zx::DeleteOutcome outcome = meter ? zx::deleteMeter(f.db(), key) : zx::deleteReading(f.db(), key);
        QVERIFY(!outcome.deleted);
        QCOMPARE(outcome.refusal, message);
        // The store only reports the refusal; the main window shows it.
        QVERIFY(presenter.messages.isEmpty());
        // The refused call removed no meter.
        QCOMPARE(f.rowCount(QStringLiteral("tab_zaehler")), 1);
    }

    // Moving a meter whose position equals its neighbour's: the list is numbered 1..n in its shown
    // order first, then the two swap, so the move shows.
    void swapWithTiedPositions_data()
    {
        // Example "all on the same position": positions 5,5,5,5 are first renumbered 1..4 in shown
        // order, then meters 0 and 1 swap, giving stored 2,1,3,4 and the shown order 1,0,2,3.
        QTest::addColumn<QVariantList>("positions"); // stored PositionNr per meter, in creation order
        QTest::addColumn<int>("moved");              // index in the shown list, swapped with the next one
        QTest::addColumn<QList<int>>("order");       // meters (creation index) in the new shown order
        QTest::addColumn<QList<int>>("stored");      // PositionNr per meter afterwards, in creation order
        // NULL positions are renumbered 1,2,3 first; swapping the meters at shown indexes 1 and 2
        // then gives 1,3,2.
        QTest::newRow("no positions at all (old file)")
            << QVariantList{QVariant(), QVariant(), QVariant()} << 1 << QList<int>{0, 2, 1} << QList<int>{1, 3, 2};
        QTest::newRow("all on the same position")
            << QVariantList{5, 5, 5, 5} << 0 << QList<int>{1, 0, 2, 3} << QList<int>{2, 1, 3, 4};
        QTest::newRow("only the two neighbours tie")
            << QVariantList{1, 2, 2, 7} << 1 << QList<int>{0, 2, 1, 3} << QList<int>{1, 3, 2, 4};
        // With no tie nothing is renumbered: the positions 5 and 9 simply change places.
        QTest::newRow("distinct positions are only swapped")
            << QVariantList{3, 5, 9} << 1 << QList<int>{0, 2, 1} << QList<int>{3, 9, 5};
    }
    void swapWithTiedPositions()
    {
        QFETCH(QVariantList, positions);
        QFETCH(int, moved);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, stored);
        DbFixture f;
        QStringList ids;
        for (int i = 0; i < positions.size(); ++i)
            ids << f.addMeter();
        for (int i = 0; i < positions.size(); ++i)
            f.db().execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = ? WHERE Zaehler_ID = ?"),
                           {positions.at(i), ids.at(i)});

        // The cards list the meters in shown order, and their positions from before the swap are
        // passed to swapMeterPositions.
        const QList<zx::MeterCard> before = zx::listMeterCards(f.db(), QString());
        const zx::MeterCard &a = before.at(moved);
        const zx::MeterCard &b = before.at(moved + 1);
        QVERIFY(zx::swapMeterPositions(f.db(), a.id, a.position, b.id, b.position));
        QVERIFY(!f.db().inTransaction());

        QStringList shown;
        for (const zx::MeterCard &card : zx::listMeterCards(f.db(), QString()))
            shown << card.id;
        QStringList expected;
        for (const int i : order)
            expected << ids.at(i);
        QCOMPARE(shown, expected);
        QList<int> positionsAfter;
        for (const QString &id : std::as_const(ids))
            positionsAfter << f.db()
                                  .query(QStringLiteral("SELECT PositionNr FROM tab_zaehler WHERE Zaehler_ID = ?"),
                                         {id})
                                  .text(QStringLiteral("PositionNr"))
                                  .toInt();
        QCOMPARE(positionsAfter, stored);
    }

    void objectName()
    {
        DbFixture f;
        zxtest::ObjectValues o;
        o.bezeichnung = QStringLiteral("Ferienhaus Ölmühle");
        const QString id = f.addObject(o);
        QCOMPARE(zx::objectName(f.db(), id), QStringLiteral("Ferienhaus Ölmühle"));
        // An unknown key, a key of blanks and a key shaped like SQL all give an empty name.
        QCOMPARE(zx::objectName(f.db(), QStringLiteral("OB00000002")), QString());
        QCOMPARE(zx::objectName(f.db(), QStringLiteral("  ")), QString());
        QCOMPARE(zx::objectName(f.db(), QStringLiteral("' OR '1'='1")), QString());
    }

    // Values shaped like SQL are data: stored and read back exactly, and they touch nothing else.
    void injectionShapedValuesAreStoredExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("drop table") << QStringLiteral("'); DROP TABLE tab_daten; --");
        QTest::newRow("quotes") << QStringLiteral("O'Neil \"Zähler\" ''");
        QTest::newRow("always true") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("percent and question mark") << QStringLiteral("50 % ? ?1 :a @b $c");
    }
    // The same SQL-shaped text goes into a meter's name and location and into a reading's remark,
    // and must come back unchanged.
    void injectionShapedValuesAreStoredExactly()
    {
        QFETCH(QString, value);
        DbFixture f;
        zxtest::MeterValues m;
        m.bezeichnung = value;
        m.standort = value;
        const QString id = f.addMeter(m);
        const QString other = f.addMeter();
        f.addReading(id, QStringLiteral("2024-01-01"), QStringLiteral("1"), value);
        f.addReading(other, QStringLiteral("2024-01-01"), QStringLiteral("1"));

        // The DROP inside the value never ran: tab_daten still exists.
        QVERIFY(f.db().tableExists(QStringLiteral("tab_daten")));
        zx::QueryResult r = f.db().query(QStringLiteral("SELECT Bemerkung FROM tab_daten WHERE Zaehler_ID = ?"), {id});
        QCOMPARE(r.text(QStringLiteral("Bemerkung")), value);
        zx::MeterInfoRecord info;
        QCOMPARE(zx::loadMeterInfo(f.db(), id, &info), zx::LoadResult::Loaded);
        QCOMPARE(info.meter.Bezeichnung, value);
        QCOMPARE(info.meter.Standort, value);

        // A key shaped like SQL matches nothing.
        QVERIFY(zx::deleteMeter(f.db(), value).deleted);
        // deleteMeter reports deleted although no row matched the key; both meters and both
        // readings are still there.
        QCOMPARE(f.rowCount(QStringLiteral("tab_zaehler")), 2);
        QCOMPARE(f.rowCount(QStringLiteral("tab_daten")), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
