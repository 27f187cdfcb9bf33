/*
 * Reads and writes rows of tab_objekte through Database: the editor's full record, two list
 * queries, one name lookup, and a deletion that reaches into tab_zaehler, tab_daten, tab_kontakte
 * and the meters' addition rows. Every function asks tableExists first and reports a missing table
 * in its own way: a result code, nullopt, an empty list or empty text. Writes run inside a
 * TransactionGuard that is committed only at the end, so an early return or a DbError leaves the
 * file unchanged.
 */
#include "store/objects.h"

#include "store/additions.h"
#include "store/database.h"
#include "store/records.h"

#include <QStringList>

namespace zx {

namespace {

const QString kTable = QStringLiteral("tab_objekte");

} // namespace

LoadResult loadObject(Database &db, const QString &objectId, ObjectRecord *object)
{
    if (!db.tableExists(kTable))
        return LoadResult::NoTable;
    QueryResult row = db.query(QStringLiteral("SELECT * FROM tab_objekte WHERE Objekt_ID = ?"), {objectId});
    if (row.rowCount() == 0)
        return LoadResult::NotFound;
    // Built in a local and moved into *object only at the end, so on NoTable, NotFound or a thrown
    // DbError the caller's record keeps its old contents.
    ObjectRecord o;
    o.Objekt_ID = row.text(QStringLiteral("Objekt_ID"));
    o.Bezeichnung = row.text(QStringLiteral("Bezeichnung"));
    o.Art = row.text(QStringLiteral("Art"));
    o.Merkmale = row.text(QStringLiteral("Merkmale"));
    o.Strasse = row.text(QStringLiteral("Strasse"));
    o.Ort = row.text(QStringLiteral("Ort"));
    o.Verwalter = row.text(QStringLiteral("Verwalter"));
    o.Telefon = row.text(QStringLiteral("Telefon"));
    o.Mobil = row.text(QStringLiteral("Mobil"));
    o.Bemerkung = row.text(QStringLiteral("Bemerkung"));
    *object = std::move(o);
    return LoadResult::Loaded;
}

SaveResult saveObject(Database &db, ObjectRecord &object)
{
    if (!db.tableExists(kTable))
        return SaveResult::NoTable;
    // The order matches the SET list of the UPDATE and the columns after Objekt_ID in the INSERT;
    // the key is appended for the WHERE or prepended for the INSERT.
    const QVariantList values{object.Bezeichnung, object.Art,     object.Merkmale, object.Strasse,  object.Ort,
                              object.Verwalter,   object.Telefon, object.Mobil,    object.Bemerkung};

    TransactionGuard transaction(db);
    QString key = object.Objekt_ID;
    if (!key.isEmpty()) {
        db.execute(QStringLiteral("UPDATE tab_objekte SET Bezeichnung = ?, Art = ?, Merkmale = ?, Strasse = ?, "
                                  "Ort = ?, Verwalter = ?, Telefon = ?, Mobil = ?, Bemerkung = ? "
                                  "WHERE Objekt_ID = ?"),
                   QVariantList(values) << key);
        // Nothing changed means the row was deleted meanwhile: saving it must not be reported.
        if (db.changes() == 0)
            return SaveResult::NotFound;
    } else {
        // The new key, with the prefix OB, is made inside the transaction; an empty key ends the
        // save before anything is written.
        key = newRecordKey(db, QStringLiteral("OB"), kTable, QStringLiteral("Objekt_ID"));
        if (key.isEmpty())
            return SaveResult::NoKey;
        db.execute(QStringLiteral("INSERT INTO tab_objekte (Objekt_ID, Bezeichnung, Art, Merkmale, Strasse, "
                                  "Ort, Verwalter, Telefon, Mobil, Bemerkung) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{key} + values);
    }
    transaction.commit();
    // Set only after the commit: when a statement throws, the record still carries its empty key,
    // and a retry inserts again rather than updating a row that was rolled back.
    object.Objekt_ID = key;
    return SaveResult::Saved;
}

std::optional<QList<ObjectName>> listObjectNames(Database &db)
{
    if (!db.tableExists(kTable))
        return std::nullopt;
    QueryResult rows = db.query(QStringLiteral("SELECT Objekt_ID, Bezeichnung FROM tab_objekte"));
    QList<ObjectName> out;
    // With no rows the column indices are not looked up; the empty list, unlike nullopt, tells the
    // caller the table exists.
    if (rows.rowCount() == 0)
        return out;
    const int idColumn = rows.fieldIndex(QStringLiteral("Objekt_ID"));
    const int nameColumn = rows.fieldIndex(QStringLiteral("Bezeichnung"));
    for (; !rows.atEnd(); rows.next())
        out.append({rows.fieldAsText(idColumn), rows.fieldAsText(nameColumn)});
    return out;
}

QList<ObjectRecord> listObjectAddresses(Database &db)
{
    QList<ObjectRecord> out;
    if (!db.tableExists(kTable))
        return out;
    QueryResult result = db.query(QStringLiteral("SELECT Objekt_ID, Bezeichnung, Strasse, Ort FROM tab_objekte"));
    for (; !result.atEnd(); result.next()) {
        ObjectRecord o;
        o.Objekt_ID = result.text(QStringLiteral("Objekt_ID"));
        o.Bezeichnung = result.text(QStringLiteral("Bezeichnung"));
        o.Strasse = result.text(QStringLiteral("Strasse"));
        o.Ort = result.text(QStringLiteral("Ort"));
        out.append(std::move(o));
    }
    return out;
}

QString objectName(Database &db, const QString &objectId)
{
    // A key of only spaces returns empty text without running a query.
    if (objectId.trimmed().isEmpty() || !db.tableExists(kTable))
        return QString();
    QueryResult r = db.query(QStringLiteral("SELECT Bezeichnung FROM tab_objekte WHERE Objekt_ID = ?"), {objectId});
    return r.rowCount() > 0 ? r.text(QStringLiteral("Bezeichnung")) : QString();
}

DeleteOutcome deleteObject(Database &db, const QString &objectId, ObjectDeletion mode)
{
    DeleteOutcome outcome;
    if (objectId.trimmed().isEmpty()) {
        outcome.refusal = QStringLiteral("Keine \"Objekt_ID\" zum Löschen vorhanden!");
        return outcome;
    }
    // Any DbError from here on skips the commit, so the guard rolls back and the outcome keeps
    // deleted false.
    try {
        // One transaction: the reminder sees all of the deletion or none of it.
        TransactionGuard transaction(db);
        // A missing tab_objekte does not stop the rest: the meters are still detached or deleted.
        if (db.tableExists(kTable))
            db.execute(QStringLiteral("DELETE FROM tab_objekte WHERE Objekt_ID = ?"), {objectId});

        const bool zaehlerTable = db.tableExists(QStringLiteral("tab_zaehler"));
        if (mode == ObjectDeletion::WithMeters) {
            // The meter keys are collected before the meter rows are deleted, because afterwards
            // the readings, contacts and addition rows could no longer be found through Objekt_ID.
            // Without tab_zaehler the list stays empty and nothing else is deleted.
            QStringList meterIds;
            if (zaehlerTable) {
                QueryResult rows =
                    db.query(QStringLiteral("SELECT Zaehler_ID FROM tab_zaehler WHERE Objekt_ID = ?"), {objectId});
                for (; !rows.atEnd(); rows.next())
                    meterIds << rows.text(QStringLiteral("Zaehler_ID"));
                db.execute(QStringLiteral("DELETE FROM tab_zaehler WHERE Objekt_ID = ?"), {objectId});
            }
            const bool datenTable = db.tableExists(QStringLiteral("tab_daten"));
            const bool kontakteTable = db.tableExists(QStringLiteral("tab_kontakte"));
            for (const QString &meterId : std::as_const(meterIds)) {
                if (datenTable)
                    db.execute(QStringLiteral("DELETE FROM tab_daten WHERE Zaehler_ID = ?"), {meterId});
                if (kontakteTable)
                    db.execute(QStringLiteral("DELETE FROM tab_kontakte WHERE Zaehler_ID = ?"), {meterId});
                deleteMeterAdditionRows(db, meterId);
            }
        } else if (zaehlerTable) {
            // With KeepMeters the meters stay, but their Objekt_ID becomes empty text, not NULL.
            db.execute(QStringLiteral("UPDATE tab_zaehler SET Objekt_ID = ? WHERE Objekt_ID = ?"),
                       {QString(QLatin1String("")), objectId});
        }
        transaction.commit();
        outcome.deleted = true;
    } catch (const DbError &) {
    }
    return outcome;
}

} // namespace zx
