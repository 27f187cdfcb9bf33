/*
 * Reads and writes counter exchanges in tab_wechsel and rollover declarations in tab_ueberlauf.
 * Rows become ExchangeRecord through exchangeOfRow, which reads every column as text. Each write
 * runs inside a TransactionGuard that is committed only after its last statement, so a DbError
 * thrown midway leaves nothing written. Saving an exchange also sets the meter's Nummer in
 * tab_zaehler, and deleting one restores the old number only while the meter still carries the
 * exchange's. A missing table gives an empty result or NoTable instead of a query error.
 */
#include "store/exchanges.h"

#include "store/database.h"
#include "store/records.h"

namespace zx {

namespace {

// Used only for tableExists checks; the SQL strings spell the table names themselves, so a rename
// must change both.
const QString kExchanges = QStringLiteral("tab_wechsel");
const QString kRollovers = QStringLiteral("tab_ueberlauf");

// Reads the row the result currently points at; loadExchange calls it on the first row without
// advancing.
ExchangeRecord exchangeOfRow(const QueryResult &r)
{
    ExchangeRecord e;
    e.Wechsel_ID = r.text(QStringLiteral("Wechsel_ID"));
    e.Zaehler_ID = r.text(QStringLiteral("Zaehler_ID"));
    e.Datum = r.text(QStringLiteral("Datum"));
    e.AltEndstand = r.text(QStringLiteral("AltEndstand"));
    e.NeuAnfangsstand = r.text(QStringLiteral("NeuAnfangsstand"));
    e.AltNummer = r.text(QStringLiteral("AltNummer"));
    e.NeuNummer = r.text(QStringLiteral("NeuNummer"));
    e.Bemerkung = r.text(QStringLiteral("Bemerkung"));
    return e;
}

} // namespace

QList<ExchangeRecord> queryExchanges(Database &db, const QString &meterId)
{
    QList<ExchangeRecord> out;
    // A file without the table shows a meter without exchanges instead of failing on the query.
    if (!db.tableExists(kExchanges))
        return out;
    // Datum is stored as "yyyy-mm-dd", so text order is date order; Wechsel_ID fixes the order of
    // two exchanges on the same day.
    QueryResult r = db.query(
        QStringLiteral("SELECT * FROM tab_wechsel WHERE Zaehler_ID = ? ORDER BY Datum, Wechsel_ID"), {meterId});
    out.reserve(r.rowCount());
    for (; !r.atEnd(); r.next())
        out.append(exchangeOfRow(r));
    return out;
}

LoadResult loadExchange(Database &db, const QString &exchangeId, ExchangeRecord *exchange)
{
    if (!db.tableExists(kExchanges))
        return LoadResult::NoTable;
    QueryResult r = db.query(QStringLiteral("SELECT * FROM tab_wechsel WHERE Wechsel_ID = ?"), {exchangeId});
    // Only the first matching row is read.
    if (r.rowCount() == 0)
        return LoadResult::NotFound;
    *exchange = exchangeOfRow(r);
    return LoadResult::Loaded;
}

SaveResult saveExchange(Database &db, ExchangeRecord &exchange)
{
    if (!db.tableExists(kExchanges))
        return SaveResult::NoTable;
    // Every return below that comes before commit leaves the guard uncommitted, so NotFound and
    // NoKey change nothing.
    TransactionGuard transaction(db);
    // A copy, so exchange.Wechsel_ID stays empty until the commit succeeded and a failed insert
    // leaves the exchange new.
    QString key = exchange.Wechsel_ID;
    // Listed in the order of both statements; the key is appended last because Wechsel_ID comes
    // last in the UPDATE's WHERE and in the INSERT's column list.
    const QVariantList values{exchange.Zaehler_ID, exchange.Datum,     exchange.AltEndstand, exchange.NeuAnfangsstand,
                              exchange.AltNummer,  exchange.NeuNummer, exchange.Bemerkung};
    if (!key.isEmpty()) {
        db.execute(QStringLiteral("UPDATE tab_wechsel SET Zaehler_ID = ?, Datum = ?, AltEndstand = ?, "
                                  "NeuAnfangsstand = ?, AltNummer = ?, NeuNummer = ?, Bemerkung = ? "
                                  "WHERE Wechsel_ID = ?"),
                   values + QVariantList{key});
        // No row has that key, for instance because it was deleted meanwhile.
        if (db.changes() == 0)
            return SaveResult::NotFound;
    } else {
        // An empty key means none could be made, and the save stops before any write.
        key = newRecordKey(db, QStringLiteral("ZW"), kExchanges, QStringLiteral("Wechsel_ID"));
        if (key.isEmpty())
            return SaveResult::NoKey;
        db.execute(QStringLiteral("INSERT INTO tab_wechsel (Zaehler_ID, Datum, AltEndstand, NeuAnfangsstand, "
                                  "AltNummer, NeuNummer, Bemerkung, Wechsel_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   values + QVariantList{key});
    }
    // The meter carries the number of the counter now in place; the old one stays in the exchange.
    if (!exchange.NeuNummer.isEmpty() && db.tableExists(QStringLiteral("tab_zaehler")))
        db.execute(QStringLiteral("UPDATE tab_zaehler SET Nummer = ? WHERE Zaehler_ID = ?"),
                   {exchange.NeuNummer, exchange.Zaehler_ID});
    transaction.commit();
    // Set only after the commit, so a throwing commit leaves the record unchanged.
    exchange.Wechsel_ID = key;
    return SaveResult::Saved;
}

DeleteOutcome deleteExchange(Database &db, const QString &exchangeId)
{
    DeleteOutcome outcome;
    // An empty key gives an outcome with neither deleted nor failure set.
    if (exchangeId.isEmpty())
        return outcome;
    try {
        ExchangeRecord exchange;
        // Loaded first to know AltNummer and NeuNummer for the meter update; a missing table or
        // row gives the plain outcome.
        if (loadExchange(db, exchangeId, &exchange) != LoadResult::Loaded)
            return outcome;
        TransactionGuard transaction(db);
        db.execute(QStringLiteral("DELETE FROM tab_wechsel WHERE Wechsel_ID = ?"), {exchangeId});
        // Only a number the exchange gave is taken back: one the user typed later stays.
        if (!exchange.NeuNummer.isEmpty() && db.tableExists(QStringLiteral("tab_zaehler")))
            db.execute(QStringLiteral("UPDATE tab_zaehler SET Nummer = ? WHERE Zaehler_ID = ? AND Nummer = ?"),
                       {exchange.AltNummer, exchange.Zaehler_ID, exchange.NeuNummer});
        transaction.commit();
        outcome.deleted = true;
    } catch (const DbError &e) {
        // The guard is destroyed while the exception leaves the try block, so every statement is
        // undone before the message is kept.
        outcome.failure = e.message();
    }
    return outcome;
}

QSet<QString> queryRolloverReadingIds(Database &db, const QString &meterId)
{
    QSet<QString> ids;
    // Both tables are needed because the query joins them.
    if (!db.tableExists(kRollovers) || !db.tableExists(QStringLiteral("tab_daten")))
        return ids;
    // IS treats two NULLs as equal: a declaration with no Datum still matches a reading with no
    // Datum, which "=" would drop. A reading whose date or Stand was edited since no longer
    // matches.
    QueryResult r = db.query(QStringLiteral("SELECT u.Daten_ID FROM tab_ueberlauf u JOIN tab_daten d "
                                            "ON d.Daten_ID = u.Daten_ID AND d.Zaehler_ID = u.Zaehler_ID "
                                            "AND d.Datum IS u.Datum AND d.Stand IS u.Stand WHERE u.Zaehler_ID = ?"),
                             {meterId});
    for (; !r.atEnd(); r.next())
        ids.insert(r.fieldAsText(0));
    return ids;
}

SaveResult saveRollover(Database &db, const RolloverRecord &rollover)
{
    // Checked before the table, so an empty key gives NoKey even in a file without tab_ueberlauf.
    if (rollover.Daten_ID.isEmpty())
        return SaveResult::NoKey;
    if (!db.tableExists(kRollovers))
        return SaveResult::NoTable;
    TransactionGuard transaction(db);
    db.execute(QStringLiteral("INSERT OR REPLACE INTO tab_ueberlauf (Daten_ID, Zaehler_ID, Datum, Stand) "
                              "VALUES (?, ?, ?, ?)"),
               {rollover.Daten_ID, rollover.Zaehler_ID, rollover.Datum, rollover.Stand});
    transaction.commit();
    return SaveResult::Saved;
}

} // namespace zx
