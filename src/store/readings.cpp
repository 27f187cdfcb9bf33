#include "store/readings.h"

#include "store/database.h"
#include "store/records.h"

namespace zx {

namespace {

const QString kTable = QStringLiteral("tab_daten");

} // namespace

QList<ReadingQueryRow> queryReadings(Database &db, const QString &meterId)
{
    QueryResult r =
        db.query(QStringLiteral("SELECT d.Daten_ID, z.ZaehlerTyp, z.Zusatzzahl, z.Brennwert, d.Datum, d.Stand, "
                                "z.Anfangsstand, z.AnfangsDatum, z.Kosten, d.Bemerkung "
                                "FROM tab_daten d LEFT JOIN tab_zaehler z ON d.Zaehler_ID = z.Zaehler_ID "
                                "WHERE d.Zaehler_ID = ? ORDER BY d.Datum"),
                 {meterId});
    QList<ReadingQueryRow> rows;
    rows.reserve(r.rowCount());
    if (r.rowCount() == 0)
        return rows;
    // Column order as selected above.
    for (; !r.atEnd(); r.next()) {
        ReadingQueryRow q;
        q.Daten_ID = r.fieldAsText(0);
        q.ZaehlerTyp = r.fieldAsText(1);
        q.Zusatzzahl = r.fieldAsText(2);
        q.Brennwert = r.fieldAsText(3);
        q.Datum = r.fieldAsText(4);
        q.Stand = r.fieldAsText(5);
        q.Anfangsstand = r.fieldAsText(6);
        q.AnfangsDatum = r.fieldAsText(7);
        q.Kosten = r.fieldAsText(8);
        q.Bemerkung = r.fieldAsText(9);
        rows.append(std::move(q));
    }
    return rows;
}

LoadResult loadReading(Database &db, const QString &readingId, ReadingRecord *reading)
{
    if (!db.tableExists(kTable))
        return LoadResult::NoTable;
    QueryResult row = db.query(QStringLiteral("SELECT * FROM tab_daten WHERE Daten_ID = ?"), {readingId});
    if (row.rowCount() == 0)
        return LoadResult::NotFound;
    ReadingRecord r;
    r.Daten_ID = readingId;
    r.Zaehler_ID = row.text(QStringLiteral("Zaehler_ID"));
    r.Datum = row.text(QStringLiteral("Datum"));
    r.Stand = row.text(QStringLiteral("Stand"));
    r.Bemerkung = row.text(QStringLiteral("Bemerkung"));
    *reading = std::move(r);
    return LoadResult::Loaded;
}

SaveResult saveReading(Database &db, ReadingRecord &reading)
{
    if (!db.tableExists(kTable))
        return SaveResult::NoTable;
    const QVariant datum = reading.Datum.isEmpty() ? QVariant() : QVariant(reading.Datum);

    TransactionGuard transaction(db);
    QString key = reading.Daten_ID;
    if (!key.isEmpty()) {
        db.execute(QStringLiteral("UPDATE tab_daten SET Zaehler_ID = ?, Datum = ?, Stand = ?, Bemerkung = ? "
                                  "WHERE Daten_ID = ?"),
                   {reading.Zaehler_ID, datum, reading.Stand, reading.Bemerkung, key});
        // Nothing changed means the row was deleted meanwhile: saving it must not be reported.
        if (db.changes() == 0)
            return SaveResult::NotFound;
    } else {
        key = newRecordKey(db, QStringLiteral("DT"), kTable, QStringLiteral("Daten_ID"));
        if (key.isEmpty())
            return SaveResult::NoKey;
        db.execute(QStringLiteral("INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand, Bemerkung) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {key, reading.Zaehler_ID, datum, reading.Stand, reading.Bemerkung});
    }
    transaction.commit();
    reading.Daten_ID = key;
    return SaveResult::Saved;
}

DeleteOutcome deleteReading(Database &db, const QString &readingId)
{
    DeleteOutcome outcome;
    if (readingId.isEmpty())
        return outcome;
    try {
        TransactionGuard tx(db);
        db.execute(QStringLiteral("DELETE FROM tab_daten WHERE Daten_ID = ?"), {readingId});
        tx.commit();
        outcome.deleted = true;
    } catch (const DbError &e) {
        // The guard has rolled back; the caller tells the user why.
        outcome.failure = e.message();
    }
    return outcome;
}

} // namespace zx
