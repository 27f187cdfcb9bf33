/*
 * Maps tab_zaehler rows to the editor's record, the report record, the calculation fields and the
 * list cards, and writes meters back. Reads turn integer columns that do not parse into 0; writes
 * run in a TransactionGuard committed last, so a DbError undoes them. The list order lives in
 * PositionNr: saveMeter gives a new meter nextMeterPosition, listMeterCards sorts by it with rowid
 * breaking ties, and swapMeterPositions exchanges it, renumbering all meters first when the two
 * positions are equal. Deleting a meter also removes its rows in tab_daten, tab_kontakte and the
 * additions in one transaction.
 */
#include "store/meters.h"

#include "platform/date_text.h"
#include "store/additions.h"
#include "store/calibration_query.h"
#include "store/database.h"
#include "store/records.h"

#include <optional>

namespace zx {

namespace {

const QString kTable = QStringLiteral("tab_zaehler");

// Any text that does not parse as an integer, including empty text, gives 0, which is the general
// type and the grey colour.
int storedInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Leaves *out untouched on failure, so the caller's default, such as a card's 0, stays.
bool toInt(const QString &text, int *out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        *out = v;
    return ok;
}

} // namespace

// For example, " 3 " gives 3, while "7", "-1" and "rot" give 0.
int meterColourCode(const QString &storedCode)
{
    bool ok = false;
    const int code = storedCode.trimmed().toInt(&ok);
    return ok && code >= 0 && code < kMeterColourCount ? code : 0;
}

namespace {

// Dates and numbers stay in their stored text form; only the type, colour, interval and reminder
// are converted.
MeterRecord meterOfRow(const QueryResult &row)
{
    MeterRecord m;
    m.Zaehler_ID = row.text(QStringLiteral("Zaehler_ID"));
    m.Objekt_ID = row.text(QStringLiteral("Objekt_ID"));
    m.Bezeichnung = row.text(QStringLiteral("Bezeichnung"));
    m.Nummer = row.text(QStringLiteral("Nummer"));
    m.ZaehlerTyp = storedInt(row.text(QStringLiteral("ZaehlerTyp")));
    m.Farbe = storedInt(row.text(QStringLiteral("Farbe")));
    m.Einheit = row.text(QStringLiteral("Einheit"));
    m.Kosten = row.text(QStringLiteral("Kosten"));
    m.AnfangsStand = row.text(QStringLiteral("AnfangsStand"));
    m.AnfangsDatum = row.text(QStringLiteral("AnfangsDatum"));
    m.Zusatzzahl = row.text(QStringLiteral("Zusatzzahl"));
    m.Brennwert = row.text(QStringLiteral("Brennwert"));
    m.Intervall = storedInt(row.text(QStringLiteral("Intervall")));
    m.Erinnerung = row.text(QStringLiteral("Erinnerung")) == QLatin1String("1");
    m.Standort = row.text(QStringLiteral("Standort"));
    m.Beschreibung = row.text(QStringLiteral("Beschreibung"));
    return m;
}

} // namespace

LoadResult loadMeter(Database &db, const QString &meterId, MeterRecord *meter)
{
    if (!db.tableExists(kTable))
        return LoadResult::NoTable;
    QueryResult row = db.query(QStringLiteral("SELECT * FROM tab_zaehler WHERE Zaehler_ID = ?"), {meterId});
    if (row.rowCount() == 0)
        return LoadResult::NotFound;
    MeterRecord m = meterOfRow(row);
    // The record carries the key exactly as the caller asked for it, whatever form the row holds.
    m.Zaehler_ID = meterId;
    *meter = std::move(m);
    return LoadResult::Loaded;
}

LoadResult loadMeterInfo(Database &db, const QString &meterId, MeterInfoRecord *info)
{
    if (!db.tableExists(kTable))
        return LoadResult::NoTable;
    // meterId is bound twice: once compared as text and once cast for a BLOB key.
    QueryResult row = db.query(
        QStringLiteral("SELECT z.*, ") + objectNameColumn(db) +
            // A key another program stored as a BLOB equals no text: compared as its bytes.
            QStringLiteral(" AS Objekt FROM tab_zaehler z WHERE z.Zaehler_ID = ? OR z.Zaehler_ID = CAST(? AS BLOB)"),
        {meterId, meterId});
    if (row.rowCount() == 0)
        return LoadResult::NotFound;
    MeterInfoRecord r;
    r.meter = meterOfRow(row);
    r.meter.Zaehler_ID = meterId;
    r.Objekt = row.text(QStringLiteral("Objekt"));
    *info = std::move(r);
    return LoadResult::Loaded;
}

SaveResult saveMeter(Database &db, MeterRecord &meter)
{
    if (!db.tableExists(kTable))
        return SaveResult::NoTable;
    // An empty date is written as NULL, not as empty text.
    const QVariant datum = meter.AnfangsDatum.isEmpty() ? QVariant() : QVariant(meter.AnfangsDatum);
    // Written as 1 or 0; meterOfRow reads it back as true only for the text "1".
    const int erinnerung = meter.Erinnerung ? 1 : 0;

    TransactionGuard transaction(db);
    // A copy, so meter.Zaehler_ID stays empty until the commit succeeds.
    QString key = meter.Zaehler_ID;
    if (!key.isEmpty()) {
        db.execute(QStringLiteral("UPDATE tab_zaehler SET Zaehler_ID = ?, Objekt_ID = ?, "
                                  "Bezeichnung = ?, Nummer = ?, ZaehlerTyp = ?, Farbe = ?, "
                                  "Einheit = ?, Kosten = ?, AnfangsStand = ?, AnfangsDatum = ?, "
                                  "Zusatzzahl = ?, Brennwert = ?, Intervall = ?, Erinnerung = ?, "
                                  "Standort = ?, Beschreibung = ? WHERE Zaehler_ID = ?"),
                   {key, meter.Objekt_ID, meter.Bezeichnung, meter.Nummer, meter.ZaehlerTyp, meter.Farbe, meter.Einheit,
                    meter.Kosten, meter.AnfangsStand, datum, meter.Zusatzzahl, meter.Brennwert, meter.Intervall,
                    erinnerung, meter.Standort, meter.Beschreibung, key});
        // Nothing changed means the row was deleted meanwhile: saving it must not be reported.
        if (db.changes() == 0)
            return SaveResult::NotFound;
    } else {
        // An empty key means none could be made; nothing has been written yet.
        key = newRecordKey(db, QStringLiteral("ZH"), kTable, QStringLiteral("Zaehler_ID"));
        if (key.isEmpty())
            return SaveResult::NoKey;
        // A position of 0 means none could be given, and the insert does not happen.
        const int position = nextMeterPosition(db, kTable);
        if (position == 0)
            return SaveResult::NoPosition;
        db.execute(QStringLiteral("INSERT INTO tab_zaehler (Zaehler_ID, Objekt_ID, PositionNr, "
                                  "Bezeichnung, Nummer, ZaehlerTyp, Farbe, Einheit, Kosten, "
                                  "AnfangsStand, AnfangsDatum, Zusatzzahl, Brennwert, Intervall, "
                                  "Erinnerung, Standort, Beschreibung) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {key, meter.Objekt_ID, position, meter.Bezeichnung, meter.Nummer, meter.ZaehlerTyp, meter.Farbe,
                    meter.Einheit, meter.Kosten, meter.AnfangsStand, datum, meter.Zusatzzahl, meter.Brennwert,
                    meter.Intervall, erinnerung, meter.Standort, meter.Beschreibung});
    }
    transaction.commit();
    // Set only after the commit, so a failed save leaves the editor with a new meter.
    meter.Zaehler_ID = key;
    return SaveResult::Saved;
}

QString meterUnit(Database &db, const QString &meterId)
{
    if (!db.tableExists(kTable))
        return QString();
    // Only the first matching row is read.
    QueryResult row = db.query(QStringLiteral("SELECT Einheit FROM tab_zaehler WHERE Zaehler_ID = ?"), {meterId});
    return row.rowCount() > 0 ? row.text(QStringLiteral("Einheit")) : QString();
}

bool readMeterCalcFields(Database &db, const QString &meterId, MeterCalcFields *fields)
{
    // A null target gives false before any query.
    if (!fields || !db.tableExists(kTable))
        return false;
    QueryResult r = db.query(QStringLiteral("SELECT * FROM tab_zaehler WHERE Zaehler_ID = ?"), {meterId});
    if (r.rowCount() == 0)
        return false;
    fields->ZaehlerTyp = storedInt(r.text(QStringLiteral("ZaehlerTyp")));
    fields->Zusatzzahl = r.text(QStringLiteral("Zusatzzahl"));
    fields->Brennwert = r.text(QStringLiteral("Brennwert"));
    fields->AnfangsStand = r.text(QStringLiteral("AnfangsStand"));
    fields->Einheit = r.text(QStringLiteral("Einheit"));
    fields->Kosten = r.text(QStringLiteral("Kosten"));
    // Converted from the stored "yyyy-mm-dd" form into the display form used by the calculation.
    storedDateToDisplay(r.text(QStringLiteral("AnfangsDatum")), &fields->AnfangsDatum);
    return true;
}

QList<MeterCard> listMeterCards(Database &db, const QString &objectFilter)
{
    QList<MeterCard> out;
    if (!db.tableExists(kTable))
        return out;

    // The object name comes from objectNameColumn, named Objekt so the card lookup below finds it.
    QString sql = QStringLiteral("SELECT z.Zaehler_ID, z.Objekt_ID, z.Bezeichnung, z.Nummer, z.ZaehlerTyp, z.Farbe, "
                                 "z.AnfangsDatum, z.AnfangsStand, z.Einheit, z.Standort, z.PositionNr, ") +
                  objectNameColumn(db) + QStringLiteral(" AS Objekt");
    // The calibration year comes from the extras, which a file the program has not opened since lacks.
    const bool extras = hasCalibrationColumn(db);
    // Without the extras table GeeichtBis is NULL, so the column exists either way and the index
    // lookup below works in both cases.
    sql += extras ? QStringLiteral(", (SELECT x.GeeichtBis FROM tab_zaehler_zusatz x WHERE x.Zaehler_ID = "
                                   "z.Zaehler_ID LIMIT 1) AS GeeichtBis FROM tab_zaehler z")
                  : QStringLiteral(", NULL AS GeeichtBis FROM tab_zaehler z");
    QVariantList params;
    const QString filter = objectFilter.trimmed();
    // A blank filter lists every meter.
    if (!filter.isEmpty()) {
        sql += QStringLiteral(" WHERE z.Objekt_ID = ?");
        params << objectFilter;
    }
    // Meters with equal positions (old files) keep the order in which they were created.
    sql += QStringLiteral(" ORDER BY z.PositionNr, z.rowid");

    // Walked row by row: only the cards are kept, not a copy of every cell besides.
    struct Columns
    {
        int id, title, nummer, typ, farbe, datum, stand, einheit, standort, pos, objekt, geeichtBis;
    };
    // Column indexes are looked up once, on the first row, since all rows share them; with no rows
    // they are never looked up.
    std::optional<Columns> c;
    db.forEachRow(sql, params, [&](const QueryRow &r) {
        if (!c)
            c = Columns{r.fieldIndex(QStringLiteral("Zaehler_ID")),   r.fieldIndex(QStringLiteral("Bezeichnung")),
                        r.fieldIndex(QStringLiteral("Nummer")),       r.fieldIndex(QStringLiteral("ZaehlerTyp")),
                        r.fieldIndex(QStringLiteral("Farbe")),        r.fieldIndex(QStringLiteral("AnfangsDatum")),
                        r.fieldIndex(QStringLiteral("AnfangsStand")), r.fieldIndex(QStringLiteral("Einheit")),
                        r.fieldIndex(QStringLiteral("Standort")),     r.fieldIndex(QStringLiteral("PositionNr")),
                        r.fieldIndex(QStringLiteral("Objekt")),       r.fieldIndex(QStringLiteral("GeeichtBis"))};
        MeterCard e;
        e.id = r.fieldAsText(c->id);
        // A position that is not an integer leaves the card's 0.
        toInt(r.fieldAsText(c->pos), &e.position);
        e.title = r.fieldAsText(c->title);
        e.header = QStringLiteral("Nummer: ") + r.fieldAsText(c->nummer);
        QString date = QStringLiteral("[unbekannt]");
        storedDateToDisplay(r.fieldAsText(c->datum), &date);
        const QString objekt = r.fieldAsText(c->objekt).trimmed();
        const QString standort = r.fieldAsText(c->standort).trimmed();
        e.lines = QStringList{
            QStringLiteral("Datum: ") + date,
            QStringLiteral("Stand: ") + r.fieldAsText(c->stand) + QLatin1Char(' ') + r.fieldAsText(c->einheit),
            QStringLiteral("Objekt: ") + (objekt.isEmpty() ? QStringLiteral("[nicht zugewiesen]") : objekt),
            QStringLiteral("Standort: ") + (standort.isEmpty() ? QStringLiteral("[unbekannt]") : standort),
        };
        e.colourCode = meterColourCode(r.fieldAsText(c->farbe));
        toInt(r.fieldAsText(c->typ), &e.typ);
        int geeichtBis = 0;
        // Same range as loadMeterExtras, so a year out of range shows no calibration rather than a
        // wrong one.
        if (toInt(r.fieldAsText(c->geeichtBis), &geeichtBis) && geeichtBis >= 1900 && geeichtBis <= 2200)
            e.geeichtBis = geeichtBis;
        out.append(std::move(e));
    });
    return out;
}

bool swapMeterPositions(Database &db, const QString &idA, int posA, const QString &idB, int posB)
{
    try {
        if (!db.tableExists(kTable))
            return false;
        TransactionGuard tx(db);
        // Example: three meters all at 0 with rowids 1, 2 and 3 are numbered 1, 2 and 3; swapping
        // rowid 2 (idA) and rowid 3 (idB) gives posA = 2 and posB = 3, so idA ends up at 3 and idB
        // at 2.
        if (posA == posB) {
            // Equal positions (older files have none at all) would swap to the same order. The meters
            // are numbered 1 to n in the order the list shows them first; the two then swap those.
            QList<qint64> rows;
            QStringList ids;
            db.forEachRow(QStringLiteral("SELECT rowid, Zaehler_ID FROM tab_zaehler ORDER BY PositionNr, rowid"), {},
                          [&](const QueryRow &r) {
                              rows << r.fieldAsText(0).toLongLong();
                              ids << r.fieldAsText(1);
                          });
            for (qsizetype i = 0; i < rows.size(); ++i)
                db.execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = ? WHERE rowid = ?"),
                           {int(i + 1), rows.at(i)});
            // indexOf gives -1 for a key no longer in the table, so the position becomes 0.
            posA = int(ids.indexOf(idA) + 1);
            posB = int(ids.indexOf(idB) + 1);
            if (posA == 0 || posB == 0)
                return false; // one of them is gone: the guard undoes the numbering
        }
        // B takes A's position and A takes B's; the caller's positions must be current, because
        // they are written as given.
        db.execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = ? WHERE Zaehler_ID = ?"), {posA, idB});
        db.execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = ? WHERE Zaehler_ID = ?"), {posB, idA});
        tx.commit();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

DeleteOutcome deleteMeter(Database &db, const QString &meterId)
{
    DeleteOutcome outcome;
    // A blank key is a refusal, not a failure, and nothing is opened.
    if (meterId.trimmed().isEmpty()) {
        outcome.refusal = QStringLiteral("Keine \"Zaehler_ID\" zum Löschen vorhanden!");
        return outcome;
    }
    try {
        TransactionGuard tx(db);
        const QVariantList key{meterId};
        // Each table is checked, so a file without tab_daten or tab_kontakte still deletes the
        // meter.
        if (db.tableExists(kTable))
            db.execute(QStringLiteral("DELETE FROM tab_zaehler WHERE Zaehler_ID = ?"), key);
        if (db.tableExists(QStringLiteral("tab_daten")))
            db.execute(QStringLiteral("DELETE FROM tab_daten WHERE Zaehler_ID = ?"), key);
        if (db.tableExists(QStringLiteral("tab_kontakte")))
            db.execute(QStringLiteral("DELETE FROM tab_kontakte WHERE Zaehler_ID = ?"), key);
        // Runs inside the same transaction, so a failure there also restores the meter and its
        // readings.
        deleteMeterAdditionRows(db, meterId);
        tx.commit();
        outcome.deleted = true;
    } catch (const DbError &e) {
        // The guard has rolled back; the caller tells the user why.
        outcome.failure = e.message();
    }
    return outcome;
}

} // namespace zx
