/*
 * Reads, writes and removes a meter's bills in tab_rechnungen. readRow maps every column by name
 * and turns the two estimate columns into booleans. saveBill sends the fields back as one
 * bound-value list shared by its INSERT and UPDATE, so the order of that list and of both
 * statements' columns must match. Writes run under a TransactionGuard that is committed only on
 * success.
 */
#include "store/bills.h"

#include "store/database.h"
#include "store/records.h"

namespace zx {

namespace {

BillRow readRow(const QueryRow &r)
{
    BillRow b;
    b.Rechnung_ID = r.text(QStringLiteral("Rechnung_ID"));
    b.Zaehler_ID = r.text(QStringLiteral("Zaehler_ID"));
    b.Nummer = r.text(QStringLiteral("Nummer"));
    b.Datum = r.text(QStringLiteral("Datum"));
    b.Von = r.text(QStringLiteral("Von"));
    b.Bis = r.text(QStringLiteral("Bis"));
    b.Anfangsstand = r.text(QStringLiteral("Anfangsstand"));
    // Only the text "1", with blanks around allowed, is true; "0", an empty text or any other
    // number reads as false.
    b.AnfangGeschaetzt = r.text(QStringLiteral("AnfangGeschaetzt")).trimmed() == QLatin1String("1");
    b.Endstand = r.text(QStringLiteral("Endstand"));
    b.EndGeschaetzt = r.text(QStringLiteral("EndGeschaetzt")).trimmed() == QLatin1String("1");
    b.Verbrauch = r.text(QStringLiteral("Verbrauch"));
    b.Arbeitspreise = r.text(QStringLiteral("Arbeitspreise"));
    b.Grundpreis = r.text(QStringLiteral("Grundpreis"));
    b.Gesamt = r.text(QStringLiteral("Gesamt"));
    b.Abschlaege = r.text(QStringLiteral("Abschlaege"));
    b.Betrag = r.text(QStringLiteral("Betrag"));
    return b;
}

} // namespace

QList<BillRow> queryBills(Database &db, const QString &meterId)
{
    QList<BillRow> rows;
    if (!db.tableExists(kBillTable))
        return rows;
    // Von holds yyyy-mm-dd text, so sorting it in descending order puts the latest period first;
    // Rechnung_ID orders bills that start on the same day.
    db.forEachRow(QStringLiteral("SELECT * FROM tab_rechnungen WHERE Zaehler_ID = ? ORDER BY Von DESC, Rechnung_ID"),
                  {meterId}, [&](const QueryRow &r) { rows.append(readRow(r)); });
    return rows;
}

SaveResult saveBill(Database &db, BillRow &bill)
{
    // Checked before the transaction opens, so a missing table returns NoTable without starting
    // one.
    if (!db.tableExists(kBillTable) || !db.tableExists(QStringLiteral("tab_zaehler")))
        return SaveResult::NoTable;
    TransactionGuard transaction(db);
    // The meter check runs inside the transaction, so it sees the same state as the write;
    // returning here happens before commit.
    if (db.query(QStringLiteral("SELECT 1 FROM tab_zaehler WHERE Zaehler_ID = ?"), {bill.Zaehler_ID}).rowCount() == 0)
        return SaveResult::NotFound;
    // The estimate flags are bound as 0 or 1. The list starts at Zaehler_ID, so the INSERT puts
    // the key in front of it and the UPDATE appends it for the WHERE clause.
    const QVariantList values{bill.Zaehler_ID,
                              bill.Nummer,
                              bill.Datum,
                              bill.Von,
                              bill.Bis,
                              bill.Anfangsstand,
                              int(bill.AnfangGeschaetzt),
                              bill.Endstand,
                              int(bill.EndGeschaetzt),
                              bill.Verbrauch,
                              bill.Arbeitspreise,
                              bill.Grundpreis,
                              bill.Gesamt,
                              bill.Abschlaege,
                              bill.Betrag};
    QString key = bill.Rechnung_ID;
    if (key.isEmpty()) {
        // An empty key from newRecordKey means none could be made; NoKey is returned before
        // anything is written.
        key = newRecordKey(db, QStringLiteral("RE"), kBillTable, QStringLiteral("Rechnung_ID"));
        if (key.isEmpty())
            return SaveResult::NoKey;
        db.execute(
            QStringLiteral("INSERT INTO tab_rechnungen (Rechnung_ID, Zaehler_ID, Nummer, Datum, Von, Bis, "
                           "Anfangsstand, AnfangGeschaetzt, Endstand, EndGeschaetzt, Verbrauch, Arbeitspreise, "
                           "Grundpreis, Gesamt, Abschlaege, Betrag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?)"),
            QVariantList{key} + values);
    } else {
        db.execute(
            QStringLiteral("UPDATE tab_rechnungen SET Zaehler_ID = ?, Nummer = ?, Datum = ?, Von = ?, Bis = ?, "
                           "Anfangsstand = ?, AnfangGeschaetzt = ?, Endstand = ?, EndGeschaetzt = ?, Verbrauch = ?, "
                           "Arbeitspreise = ?, Grundpreis = ?, Gesamt = ?, Abschlaege = ?, Betrag = ? WHERE "
                           "Rechnung_ID = ?"),
            values + QVariantList{key});
        // Zero changed rows means no bill has this Rechnung_ID; NotFound is returned before
        // commit.
        if (db.changes() == 0)
            return SaveResult::NotFound;
    }
    transaction.commit();
    // Written back only after commit, so a save that does not reach this point leaves
    // bill.Rechnung_ID as it was.
    bill.Rechnung_ID = key;
    return SaveResult::Saved;
}

DeleteOutcome deleteBill(Database &db, const QString &billId)
{
    DeleteOutcome outcome;
    // An empty ID returns the default outcome without touching the database.
    if (billId.isEmpty())
        return outcome;
    try {
        TransactionGuard transaction(db);
        // The number of deleted rows is not checked, so an ID that is no longer stored still
        // reports deleted.
        db.execute(QStringLiteral("DELETE FROM tab_rechnungen WHERE Rechnung_ID = ?"), {billId});
        transaction.commit();
        outcome.deleted = true;
    } catch (const DbError &e) {
        // Any DbError, including one from opening or committing the transaction, ends up here as
        // the failure text.
        outcome.failure = e.reason();
    }
    return outcome;
}

} // namespace zx
