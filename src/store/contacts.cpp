/*
 * Reads, writes and lists rows of the contacts table through the Database layer. Each function
 * first checks that its tables exist and reports a missing one as a result value rather than an
 * error; any other DbError passes through. loadContact fills a ContactRecord from the row matching
 * a kind and a meter. saveContact updates by Kontakt_ID, or inserts under a key from newRecordKey,
 * inside a TransactionGuard. metersWithContact asks, for every other meter, whether a contact of
 * that kind exists.
 */
#include "store/contacts.h"

#include "store/database.h"
#include "store/records.h"

namespace zx {

namespace {

// Used only for the existence checks; the SQL strings name the table literally, so a rename must
// change both.
const QString kTable = QStringLiteral("tab_kontakte");

} // namespace

LoadResult loadContact(Database &db, int typ, const QString &meterId, ContactRecord *contact)
{
    if (!db.tableExists(kTable))
        return LoadResult::NoTable;
    QueryResult row =
        db.query(QStringLiteral("SELECT * FROM tab_kontakte WHERE Typ = ? AND Zaehler_ID = ?"), {typ, meterId});
    // This must come before row.text(), because fieldIndex throws on a result with no rows.
    if (row.rowCount() == 0)
        return LoadResult::NotFound;
    // Filled in a local so that *contact stays untouched when a text() lookup throws; with several
    // matching rows the first one is read.
    ContactRecord c;
    c.Kontakt_ID = row.text(QStringLiteral("Kontakt_ID"));
    // Meter and kind come from the arguments, which the WHERE clause has already matched.
    c.Zaehler_ID = meterId;
    c.Typ = typ;
    c.Firma = row.text(QStringLiteral("Firma"));
    c.Name = row.text(QStringLiteral("Name"));
    c.Strasse = row.text(QStringLiteral("Strasse"));
    c.Ort = row.text(QStringLiteral("Ort"));
    c.Telefon = row.text(QStringLiteral("Telefon"));
    c.Mobil = row.text(QStringLiteral("Mobil"));
    c.Mail = row.text(QStringLiteral("Mail"));
    c.Bemerkung = row.text(QStringLiteral("Bemerkung"));
    *contact = std::move(c);
    return LoadResult::Loaded;
}

SaveResult saveContact(Database &db, ContactRecord &contact)
{
    if (!db.tableExists(kTable))
        return SaveResult::NoTable;
    // The order must match both the SET list and the last eight INSERT columns.
    const QVariantList values = {contact.Firma,   contact.Name,  contact.Strasse, contact.Ort,
                                 contact.Telefon, contact.Mobil, contact.Mail,    contact.Bemerkung};

    // Any early return or throw below ends with the guard rolling back, so NotFound and NoKey
    // leave nothing written.
    TransactionGuard transaction(db);
    QString key = contact.Kontakt_ID;
    if (!key.isEmpty()) {
        db.execute(QStringLiteral("UPDATE tab_kontakte SET Firma = ?, Name = ?, Strasse = ?, Ort = ?, "
                                  "Telefon = ?, Mobil = ?, Mail = ?, Bemerkung = ? WHERE Kontakt_ID = ?"),
                   values + QVariantList{key});
        // Nothing changed means the row was deleted meanwhile: saving it must not be reported.
        if (db.changes() == 0)
            return SaveResult::NotFound;
    } else {
        // An empty key means no new key could be made; the guard then rolls back an empty
        // transaction.
        key = newRecordKey(db, QStringLiteral("KT"), kTable, QStringLiteral("Kontakt_ID"));
        if (key.isEmpty())
            return SaveResult::NoKey;
        db.execute(QStringLiteral("INSERT INTO tab_kontakte (Kontakt_ID, Zaehler_ID, Typ, Firma, Name, Strasse, "
                                  "Ort, Telefon, Mobil, Mail, Bemerkung) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{key, contact.Zaehler_ID, contact.Typ} + values);
    }
    transaction.commit();
    // The key is written back only after a successful commit: if commit throws, Kontakt_ID stays
    // empty and the next save inserts again instead of updating a row that was never stored.
    contact.Kontakt_ID = key;
    return SaveResult::Saved;
}

QList<MeterName> metersWithContact(Database &db, int typ, const QString &exceptMeterId)
{
    QList<MeterName> out;
    // The query reads both tables, so either one missing gives an empty list.
    if (!db.tableExists(QStringLiteral("tab_zaehler")) || !db.tableExists(kTable))
        return out;
    // LIMIT 1 keeps exactly one row per meter; a meter without a contact gets NULL in Kontakt.
    QueryResult rows = db.query(QStringLiteral("SELECT z.Zaehler_ID, z.Bezeichnung, "
                                               "(SELECT k.Kontakt_ID FROM tab_kontakte k "
                                               "WHERE k.Typ = ? AND k.Zaehler_ID = z.Zaehler_ID LIMIT 1) AS Kontakt "
                                               "FROM tab_zaehler z WHERE z.Zaehler_ID <> ?"),
                                {typ, exceptMeterId});
    // fieldIndex throws on an empty result, so return before asking for columns.
    if (rows.rowCount() == 0)
        return out;
    const int idColumn = rows.fieldIndex(QStringLiteral("Zaehler_ID"));
    const int nameColumn = rows.fieldIndex(QStringLiteral("Bezeichnung"));
    const int contactColumn = rows.fieldIndex(QStringLiteral("Kontakt"));
    for (; !rows.atEnd(); rows.next()) {
        // NULL reads as empty text, so this skips meters without a contact, and also a contact
        // whose Kontakt_ID is stored as empty text.
        if (rows.fieldAsText(contactColumn).isEmpty())
            continue;
        out.append({rows.fieldAsText(idColumn), rows.fieldAsText(nameColumn)});
    }
    return out;
}

} // namespace zx
