// Suppliers' bills kept per meter: stored, changed, listed latest first, deleted, and gone with
// their meter.

#include "db_fixture.h"
#include "store/bills.h"
#include "store/database.h"
#include "store/meters.h"

#include <QTest>

namespace {

// Builds a complete bill for meterId in which only the start date differs between calls, so the
// bills sort by von and every stored field can be compared back.
zx::BillRow bill(const QString &meterId, const QString &von)
{
    zx::BillRow b;
    b.Zaehler_ID = meterId;
    b.Nummer = QStringLiteral("R-2024-0815");
    b.Datum = QStringLiteral("2025-01-20");
    b.Von = von;
    b.Bis = QStringLiteral("2024-12-31");
    b.Anfangsstand = QStringLiteral("1000");
    b.AnfangGeschaetzt = true;
    b.Endstand = QStringLiteral("4650");
    b.Verbrauch = QStringLiteral("3650");
    b.Arbeitspreise = QStringLiteral("2024-01-01=0.3");
    b.Grundpreis = QStringLiteral("120");
    b.Gesamt = QStringLiteral("1215");
    b.Abschlaege = QStringLiteral("1200");
    b.Betrag = QStringLiteral("15");
    return b;
}

} // namespace

class TestBillsStore : public QObject
{
    Q_OBJECT
private slots:
    void storedChangedListedDeleted()
    {
        zxtest::DbFixture f;
        const QString meter = f.addMeter();
        zx::BillRow first = bill(meter, QStringLiteral("2023-01-01"));
        // The first save of a row whose Rechnung_ID is still empty inserts it and writes the new
        // id back into the row passed in.
        QCOMPARE(zx::saveBill(f.db(), first), zx::SaveResult::Saved);
        QCOMPARE(first.Rechnung_ID, QStringLiteral("RE00000001"));
        zx::BillRow second = bill(meter, QStringLiteral("2024-01-01"));
        QCOMPARE(zx::saveBill(f.db(), second), zx::SaveResult::Saved);
        // Saving second again, now that it carries an id, changes the stored row and adds none,
        // which is why two rows are listed below.
        second.Betrag = QStringLiteral("-20.5");
        QCOMPARE(zx::saveBill(f.db(), second), zx::SaveResult::Saved);
        const QList<zx::BillRow> rows = zx::queryBills(f.db(), meter);
        QCOMPARE(rows.size(), 2);
        // Latest first: the bill starting 2024-01-01 (RE00000002) comes before the 2023 one, and
        // it holds the changed Betrag.
        QCOMPARE(rows[0].Rechnung_ID, QStringLiteral("RE00000002"));
        QCOMPARE(rows[0].Betrag, QStringLiteral("-20.5"));
        QVERIFY(rows[0].AnfangGeschaetzt);
        // EndGeschaetzt was never set in bill(), so it reads back false.
        QVERIFY(!rows[0].EndGeschaetzt);
        QCOMPARE(rows[1].Arbeitspreise, QStringLiteral("2024-01-01=0.3"));
        QVERIFY(zx::deleteBill(f.db(), first.Rechnung_ID).deleted);
        QCOMPARE(zx::queryBills(f.db(), meter).size(), 1);
        // Deleting the meter also removes its one remaining bill, which leaves the bill table
        // empty.
        QVERIFY(zx::deleteMeter(f.db(), meter).deleted);
        QCOMPARE(f.rowCount(zx::kBillTable), 0);
    }

    void meterGoneStoresNothing()
    {
        zxtest::DbFixture f;
        zx::BillRow b = bill(QStringLiteral("ZH00000042"), QStringLiteral("2024-01-01"));
        // ZH00000042 was never added to this empty fixture, so the save reports NotFound, leaves
        // the id empty and writes no row.
        QCOMPARE(zx::saveBill(f.db(), b), zx::SaveResult::NotFound);
        QVERIFY(b.Rechnung_ID.isEmpty());
        QCOMPARE(f.rowCount(zx::kBillTable), 0);
    }
};

QTEST_GUILESS_MAIN(TestBillsStore)
#include "test_bills_store.moc"
