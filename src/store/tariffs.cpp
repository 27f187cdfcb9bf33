/*
 * Reads and writes a meter's price periods and advance payments, keeping every field as stored
 * text. The two loaders clear the output list, check for their table and fill it in date-then-key
 * order. saveMeterTariffs applies one dialog save in a single transaction, limits every delete and
 * update to the meter's key, and hands newly made keys back to the caller only after the commit.
 */
#include "store/tariffs.h"

#include "store/database.h"
#include "store/records.h"

namespace zx {

namespace {

// The extras table has no shared constant in the header. Saving needs it to exist next to the
// price, advance and meter tables.
const QString kExtrasTable = QStringLiteral("tab_zaehler_zusatz");

// An absent due day gives an empty QVariant and a present one its int, so one UPDATE statement
// serves both cases.
QVariant orNull(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

LoadResult loadTariffRows(Database &db, const QString &meterId, QList<TariffRow> *rows)
{
    // Cleared first, so the caller sees an empty list on NoTable as well as on NotFound.
    rows->clear();
    if (!db.tableExists(kTariffTable))
        return LoadResult::NoTable;
    db.forEachRow(QStringLiteral("SELECT Tarif_ID, GueltigAb, Arbeitspreis, Grundpreis, Lieferant FROM tab_tarife "
                                 "WHERE Zaehler_ID = ? ORDER BY GueltigAb, Tarif_ID"),
                  {meterId}, [&](const QueryRow &row) {
                      rows->append(TariffRow{row.fieldAsText(0), row.fieldAsText(1), row.fieldAsText(2),
                                             row.fieldAsText(3), row.fieldAsText(4)});
                  });
    // NotFound means the table exists but holds no row for this meter.
    return rows->isEmpty() ? LoadResult::NotFound : LoadResult::Loaded;
}

LoadResult loadAdvanceRows(Database &db, const QString &meterId, QList<AdvanceRow> *rows)
{
    rows->clear();
    if (!db.tableExists(kAdvanceTable))
        return LoadResult::NoTable;
    db.forEachRow(QStringLiteral("SELECT Abschlag_ID, GueltigAb, Betrag FROM tab_abschlaege WHERE Zaehler_ID = ? "
                                 "ORDER BY GueltigAb, Abschlag_ID"),
                  {meterId}, [&](const QueryRow &row) {
                      rows->append(AdvanceRow{row.fieldAsText(0), row.fieldAsText(1), row.fieldAsText(2)});
                  });
    return rows->isEmpty() ? LoadResult::NotFound : LoadResult::Loaded;
}

bool hasTariffRows(Database &db, const QString &meterId)
{
    if (!db.tableExists(kTariffTable))
        return false;
    // LIMIT 1 stops at the first match, since only presence matters.
    return db.query(QStringLiteral("SELECT 1 FROM tab_tarife WHERE Zaehler_ID = ? LIMIT 1"), {meterId}).rowCount() > 0;
}

SaveResult saveMeterTariffs(Database &db, TariffSave &save)
{
    if (save.meterId.isEmpty())
        return SaveResult::NoKey;
    if (!db.tableExists(kTariffTable) || !db.tableExists(kAdvanceTable) || !db.tableExists(kExtrasTable) ||
        !db.tableExists(QStringLiteral("tab_zaehler")))
        return SaveResult::NoTable;
    // The new keys go into these copies. If the save returns early or throws, the caller's rows
    // keep their empty keys, and a repeated save inserts them rather than updating rows that were
    // never committed.
    QList<TariffRow> tariffs = save.tariffs;
    QList<AdvanceRow> advances = save.advances;
    TransactionGuard transaction(db);
    // A meter removed in the meantime stops the save before anything is deleted or written.
    if (db.query(QStringLiteral("SELECT 1 FROM tab_zaehler WHERE Zaehler_ID = ?"), {save.meterId}).rowCount() == 0)
        return SaveResult::NotFound;

    // Only the meter's own rows are touched, whatever key the caller names.
    for (const QString &id : std::as_const(save.deletedTariffIds))
        db.execute(QStringLiteral("DELETE FROM tab_tarife WHERE Tarif_ID = ? AND Zaehler_ID = ?"), {id, save.meterId});
    for (const QString &id : std::as_const(save.deletedAdvanceIds))
        db.execute(QStringLiteral("DELETE FROM tab_abschlaege WHERE Abschlag_ID = ? AND Zaehler_ID = ?"),
                   {id, save.meterId});

    for (TariffRow &row : tariffs) {
        // An empty key marks a row the dialog added. It gets a "TA" key from newRecordKey before
        // its insert, and "AB" is used the same way for advances below.
        if (row.Tarif_ID.isEmpty()) {
            row.Tarif_ID = newRecordKey(db, QStringLiteral("TA"), kTariffTable, QStringLiteral("Tarif_ID"));
            if (row.Tarif_ID.isEmpty())
                return SaveResult::NoKey;
            db.execute(QStringLiteral("INSERT INTO tab_tarife (Tarif_ID, Zaehler_ID, GueltigAb, Arbeitspreis, "
                                      "Grundpreis, Lieferant) VALUES (?, ?, ?, ?, ?, ?)"),
                       {row.Tarif_ID, save.meterId, row.GueltigAb, row.Arbeitspreis, row.Grundpreis, row.Lieferant});
        } else {
            // With Zaehler_ID in the WHERE clause, a key belonging to another meter updates
            // nothing.
            db.execute(QStringLiteral("UPDATE tab_tarife SET GueltigAb = ?, Arbeitspreis = ?, Grundpreis = ?, "
                                      "Lieferant = ? WHERE Tarif_ID = ? AND Zaehler_ID = ?"),
                       {row.GueltigAb, row.Arbeitspreis, row.Grundpreis, row.Lieferant, row.Tarif_ID, save.meterId});
        }
    }
    for (AdvanceRow &row : advances) {
        if (row.Abschlag_ID.isEmpty()) {
            row.Abschlag_ID = newRecordKey(db, QStringLiteral("AB"), kAdvanceTable, QStringLiteral("Abschlag_ID"));
            if (row.Abschlag_ID.isEmpty())
                return SaveResult::NoKey;
            db.execute(QStringLiteral("INSERT INTO tab_abschlaege (Abschlag_ID, Zaehler_ID, GueltigAb, Betrag) "
                                      "VALUES (?, ?, ?, ?)"),
                       {row.Abschlag_ID, save.meterId, row.GueltigAb, row.Betrag});
        } else {
            db.execute(QStringLiteral("UPDATE tab_abschlaege SET GueltigAb = ?, Betrag = ? WHERE Abschlag_ID = ? AND "
                                      "Zaehler_ID = ?"),
                       {row.GueltigAb, row.Betrag, row.Abschlag_ID, save.meterId});
        }
    }

    // The extras row keeps its other fields (digits, calibration): only these three change.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO tab_zaehler_zusatz (Zaehler_ID, AbrechnungTag, AbrechnungMonat) "
                              "VALUES (?, 1, 1)"),
               {save.meterId});
    // After the INSERT OR IGNORE the row exists, whether it was just made or already stored. The
    // insert's 1, 1 are overwritten here at once.
    db.execute(QStringLiteral("UPDATE tab_zaehler_zusatz SET AbrechnungTag = ?, AbrechnungMonat = ?, AbschlagTag = ? "
                              "WHERE Zaehler_ID = ?"),
               {save.abrechnungTag, save.abrechnungMonat, orNull(save.abschlagTag), save.meterId});
    // An absent kosten leaves tab_zaehler.Kosten as it is.
    if (save.kosten)
        db.execute(QStringLiteral("UPDATE tab_zaehler SET Kosten = ? WHERE Zaehler_ID = ?"),
                   {*save.kosten, save.meterId});
    transaction.commit();
    // Only after commit do the caller's rows get their keys, so their next save updates instead of
    // inserting.
    save.tariffs = std::move(tariffs);
    save.advances = std::move(advances);
    return SaveResult::Saved;
}

} // namespace zx
