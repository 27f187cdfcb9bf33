/*
 * Tests the tariff and advance tables kept beside the four core tables: their column layout, how
 * zx::saveMeterTariffs assigns keys and writes rows, the meter's Kosten and billing days, and that
 * the four core tables' definitions stay unchanged. Each test builds a fresh DbFixture, adds
 * meters through it and saves a TariffSave built by twoPrices. It then reads the results back
 * through loadTariffRows, loadAdvanceRows or raw SQL via cell. Other cases cover updates and
 * deletions limited to one meter, keys continuing past a damaged row, refused or failing saves
 * that write nothing, and rows removed with their meter.
 */
#include "db_fixture.h"
#include "store/additions.h"
#include "store/database.h"
#include "store/meters.h"
#include "store/tariffs.h"

#include <QTest>

using zx::Database;

namespace {

QStringList columns(Database &db, const QString &table)
{
    QStringList out;
    zx::QueryResult r = db.query(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    for (; !r.atEnd(); r.next())
        out << r.text(QStringLiteral("name")) + QLatin1Char(' ') + r.text(QStringLiteral("type"));
    return out;
}

// The statements that made the four tables of the file as every program version knows it.
QStringList fourTables(Database &db)
{
    QStringList out;
    // ORDER BY name makes two calls comparable whatever order the tables were created in.
    zx::QueryResult r = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name IN ('tab_objekte', "
                                                "'tab_zaehler', 'tab_daten', 'tab_kontakte') ORDER BY name"));
    for (; !r.atEnd(); r.next())
        out << r.fieldAsText(0);
    return out;
}

QString cell(Database &db, const QString &sql, const QVariantList &params = {})
{
    zx::QueryResult r = db.query(sql, params);
    // An empty result gives a marker instead of an empty string, so a missing row cannot pass as
    // an empty value.
    return r.rowCount() ? r.fieldAsText(0) : QStringLiteral("<keine Zeile>");
}

zx::TariffSave twoPrices(const QString &meterId)
{
    zx::TariffSave save;
    save.meterId = meterId;
    save.tariffs = {{QString(), QStringLiteral("2023-01-01"), QStringLiteral("0.3"), QStringLiteral("120"),
                     QStringLiteral("Stadtwerke")},
                    {QString(), QStringLiteral("2024-07-01"), QStringLiteral("0.4"), QStringLiteral("132"), QString()}};
    save.advances = {{QString(), QStringLiteral("2023-01-01"), QStringLiteral("85")}};
    save.kosten = QStringLiteral("0.4");
    save.abrechnungTag = 15;
    save.abrechnungMonat = 6;
    save.abschlagTag = 5;
    return save;
}

} // namespace

class TestTariffs : public QObject
{
    Q_OBJECT
private slots:
    void tablesBesideTheFour()
    {
        zxtest::DbFixture f;
        QCOMPARE(columns(f.db(), zx::kTariffTable),
                 QStringList({"Tarif_ID VARCHAR(10)", "Zaehler_ID VARCHAR(10)", "GueltigAb DATE",
                              "Arbeitspreis VARCHAR(20)", "Grundpreis VARCHAR(20)", "Lieferant VARCHAR(50)"}));
        QCOMPARE(columns(f.db(), zx::kAdvanceTable), QStringList({"Abschlag_ID VARCHAR(10)", "Zaehler_ID VARCHAR(10)",
                                                                  "GueltigAb DATE", "Betrag VARCHAR(20)"}));
    }

    void saveWritesRowsKostenAndBillingStart()
    {
        zxtest::DbFixture f;
        zxtest::MeterValues mv;
        mv.kosten = QStringLiteral("0.25");
        const QString meter = f.addMeter(mv);
        const QStringList before = fourTables(f.db());
        zx::TariffSave save = twoPrices(meter);
        QCOMPARE(zx::saveMeterTariffs(f.db(), save), zx::SaveResult::Saved);
        // The save writes the new keys back into the passed TariffSave; on an empty table
        // numbering starts at 1 and follows list order.
        QCOMPARE(save.tariffs[0].Tarif_ID, QStringLiteral("TA00000001"));
        QCOMPARE(save.tariffs[1].Tarif_ID, QStringLiteral("TA00000002"));
        QCOMPARE(save.advances[0].Abschlag_ID, QStringLiteral("AB00000001"));

        QList<zx::TariffRow> rows;
        QCOMPARE(zx::loadTariffRows(f.db(), meter, &rows), zx::LoadResult::Loaded);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].Arbeitspreis, QStringLiteral("0.3"));
        QCOMPARE(rows[0].Lieferant, QStringLiteral("Stadtwerke"));
        QCOMPARE(rows[1].GueltigAb, QStringLiteral("2024-07-01"));
        QCOMPARE(rows[1].Grundpreis, QStringLiteral("132"));
        QList<zx::AdvanceRow> advances;
        QCOMPARE(zx::loadAdvanceRows(f.db(), meter, &advances), zx::LoadResult::Loaded);
        QCOMPARE(advances.size(), 1);
        QCOMPARE(advances[0].Betrag, QStringLiteral("85"));

        QCOMPARE(cell(f.db(), QStringLiteral("SELECT Kosten FROM tab_zaehler WHERE Zaehler_ID = ?"), {meter}),
                 QStringLiteral("0.4"));
        QCOMPARE(cell(f.db(),
                      QStringLiteral("SELECT AbrechnungTag || '.' || AbrechnungMonat || '/' || AbschlagTag FROM "
                                     "tab_zaehler_zusatz WHERE Zaehler_ID = ?"),
                      {meter}),
                 QStringLiteral("15.6/5"));
        // The file stays what the previous version reads and writes.
        QCOMPARE(fourTables(f.db()), before);
        // hasTariffRows reports the rows just saved for this meter.
        QVERIFY(zx::hasTariffRows(f.db(), meter));
    }

    void updatesAndDeletesOnlyTheMetersRows()
    {
        zxtest::DbFixture f;
        const QString meter = f.addMeter();
        const QString other = f.addMeter();
        zx::TariffSave first = twoPrices(meter);
        QCOMPARE(zx::saveMeterTariffs(f.db(), first), zx::SaveResult::Saved);
        zx::TariffSave second = twoPrices(other);
        QCOMPARE(zx::saveMeterTariffs(f.db(), second), zx::SaveResult::Saved);

        zx::TariffSave change;
        change.meterId = meter;
        // Keeping the saved key makes the save update that row instead of inserting a third one.
        change.tariffs = {first.tariffs[0]};
        change.tariffs[0].Arbeitspreis = QStringLiteral("0.31");
        // The other meter's key is named: it must stay.
        change.deletedTariffIds = {first.tariffs[1].Tarif_ID, second.tariffs[0].Tarif_ID};
        QCOMPARE(zx::saveMeterTariffs(f.db(), change), zx::SaveResult::Saved);
        QList<zx::TariffRow> rows;
        zx::loadTariffRows(f.db(), meter, &rows);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Arbeitspreis, QStringLiteral("0.31"));
        // rows is reused; size 2, not 3, shows the load replaces the list and the other meter's
        // key in deletedTariffIds was ignored.
        zx::loadTariffRows(f.db(), other, &rows);
        QCOMPARE(rows.size(), 2);
        // No new Kosten given: the stored one stays.
        QCOMPARE(cell(f.db(), QStringLiteral("SELECT Kosten FROM tab_zaehler WHERE Zaehler_ID = ?"), {meter}),
                 QStringLiteral("0.4"));
    }

    void damagedRowStaysAsItIs()
    {
        zxtest::DbFixture f;
        const QString meter = f.addMeter();
        // Written past the store: a GueltigAb that is no date, a comma decimal and NULL prices,
        // under key number 7.
        f.db().execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000007', ?, 'kaputt', '0,3x', NULL, NULL)"),
                       {meter});
        zx::TariffSave save = twoPrices(meter);
        QCOMPARE(zx::saveMeterTariffs(f.db(), save), zx::SaveResult::Saved);
        // New keys continue after the highest stored one, 7 to 8, even though that row cannot be
        // read as a tariff.
        QCOMPARE(save.tariffs[0].Tarif_ID, QStringLiteral("TA00000008"));
        QCOMPARE(
            cell(f.db(), QStringLiteral("SELECT GueltigAb || '|' || Arbeitspreis || '|' || "
                                        "IFNULL(Grundpreis, 'NULL') FROM tab_tarife WHERE Tarif_ID = 'TA00000007'")),
            QStringLiteral("kaputt|0,3x|NULL"));
    }

    void refusedSaveWritesNothing()
    {
        zxtest::DbFixture f;
        zxtest::MeterValues mv;
        mv.kosten = QStringLiteral("0.25");
        const QString meter = f.addMeter(mv);
        // Without the advance table the save refuses with NoTable before it writes any tariff row.
        f.db().execute(QStringLiteral("DROP TABLE tab_abschlaege"));
        zx::TariffSave save = twoPrices(meter);
        QCOMPARE(zx::saveMeterTariffs(f.db(), save), zx::SaveResult::NoTable);
        QCOMPARE(f.rowCount(zx::kTariffTable), 0);

        // A meter deleted meanwhile: nothing is written for it.
        zx::TariffSave gone = twoPrices(QStringLiteral("ZH00000099"));
        // Recreating the table lets the next case get past the table check to the meter check.
        zx::createMissingAdditionTables(f.db());
        QCOMPARE(zx::saveMeterTariffs(f.db(), gone), zx::SaveResult::NotFound);
        QCOMPARE(f.rowCount(zx::kTariffTable), 0);
        // Keys are handed back only on Saved, so a refused save leaves the caller's rows unkeyed.
        QVERIFY(gone.tariffs[0].Tarif_ID.isEmpty());

        // A statement that fails halfway rolls everything back.
        f.db().execute(QStringLiteral("CREATE TRIGGER no_advances BEFORE INSERT ON tab_abschlaege BEGIN SELECT "
                                      "RAISE(ABORT, 'voll'); END"));
        // The trigger aborts the advance insert after the tariffs went in; the throw must leave no
        // tariff row, no key in save and the old Kosten 0.25.
        QVERIFY_THROWS_EXCEPTION(zx::DbError, zx::saveMeterTariffs(f.db(), save));
        QCOMPARE(f.rowCount(zx::kTariffTable), 0);
        QVERIFY(save.tariffs[0].Tarif_ID.isEmpty());
        QCOMPARE(cell(f.db(), QStringLiteral("SELECT Kosten FROM tab_zaehler WHERE Zaehler_ID = ?"), {meter}),
                 QStringLiteral("0.25"));
    }

    void deletingTheMeterDeletesItsRows()
    {
        zxtest::DbFixture f;
        const QString meter = f.addMeter();
        zx::TariffSave save = twoPrices(meter);
        QCOMPARE(zx::saveMeterTariffs(f.db(), save), zx::SaveResult::Saved);
        // deleteMeter reports through the deleted flag; the counts below show the meter's tariff
        // and advance rows went with it.
        QVERIFY(zx::deleteMeter(f.db(), meter).deleted);
        QCOMPARE(f.rowCount(zx::kTariffTable), 0);
        QCOMPARE(f.rowCount(zx::kAdvanceTable), 0);
    }
};

// Q_OBJECT is declared in this .cpp, so the moc output is included here; the test main needs no
// GUI application.
QTEST_GUILESS_MAIN(TestTariffs)
#include "test_tariffs.moc"
