#include "meter_list.h"

#include "database.h"
#include "date_text.h"
#include "dlg_zaehler.h"

namespace zx {

namespace {

bool toInt(const QString &text, int *out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        *out = v;
    return ok;
}

}  // namespace

QList<MeterListEntry> queryMeterEntries(Database &db, const QString &objectFilter)
{
    QList<MeterListEntry> out;
    if (!db.tableExists(QStringLiteral("tab_zaehler")))
        return out;

    QString sql = QStringLiteral(
        "SELECT z.Zaehler_ID, z.Objekt_ID, z.Bezeichnung, z.Nummer, z.ZaehlerTyp, z.Farbe, z.AnfangsDatum, "
        "z.AnfangsStand, z.Einheit, z.Standort, z.PositionNr, "
        "(SELECT o.Bezeichnung FROM tab_objekte o WHERE o.Objekt_ID = z.Objekt_ID) AS Objekt "
        "FROM tab_zaehler z");
    QVariantList params;
    const QString filter = objectFilter.trimmed();
    if (!filter.isEmpty()) {
        sql += QStringLiteral(" WHERE z.Objekt_ID = ?");
        params << objectFilter;
    }
    // Meters with equal positions (old files) keep the order in which they were created.
    sql += QStringLiteral(" ORDER BY z.PositionNr, z.rowid");
    // The object name comes from a sub-select; without tab_objekte it would fail, so fall back.
    if (!db.tableExists(QStringLiteral("tab_objekte")))
        sql.replace(QStringLiteral("(SELECT o.Bezeichnung FROM tab_objekte o WHERE o.Objekt_ID = z.Objekt_ID)"),
                    QStringLiteral("NULL"));

    QueryResult r = db.query(sql, params);
    if (r.rowCount() == 0)
        return out;
    const int cId = r.fieldIndex(QStringLiteral("Zaehler_ID"));
    const int cTitle = r.fieldIndex(QStringLiteral("Bezeichnung"));
    const int cNummer = r.fieldIndex(QStringLiteral("Nummer"));
    const int cTyp = r.fieldIndex(QStringLiteral("ZaehlerTyp"));
    const int cFarbe = r.fieldIndex(QStringLiteral("Farbe"));
    const int cDatum = r.fieldIndex(QStringLiteral("AnfangsDatum"));
    const int cStand = r.fieldIndex(QStringLiteral("AnfangsStand"));
    const int cEinheit = r.fieldIndex(QStringLiteral("Einheit"));
    const int cStandort = r.fieldIndex(QStringLiteral("Standort"));
    const int cPos = r.fieldIndex(QStringLiteral("PositionNr"));
    const int cObjekt = r.fieldIndex(QStringLiteral("Objekt"));
    out.reserve(r.rowCount());
    for (; !r.atEnd(); r.next()) {
        MeterListEntry e;
        e.id = r.fieldAsText(cId);
        toInt(r.fieldAsText(cPos), &e.position);
        e.title = r.fieldAsText(cTitle);
        e.header = QStringLiteral("Nummer: ") + r.fieldAsText(cNummer);
        QString date = QStringLiteral("[unbekannt]");
        storedDateToDisplay(r.fieldAsText(cDatum), &date);
        const QString objekt = r.fieldAsText(cObjekt).trimmed();
        const QString standort = r.fieldAsText(cStandort).trimmed();
        e.lines = QStringList{
            QStringLiteral("Datum: ") + date,
            QStringLiteral("Stand: ") + r.fieldAsText(cStand) + QLatin1Char(' ') + r.fieldAsText(cEinheit),
            QStringLiteral("Objekt: ") + (objekt.isEmpty() ? QStringLiteral("[nicht zugewiesen]") : objekt),
            QStringLiteral("Standort: ") + (standort.isEmpty() ? QStringLiteral("[unbekannt]") : standort),
        };
        e.color = meterColour(r.fieldAsText(cFarbe));
        toInt(r.fieldAsText(cTyp), &e.typ);
        out.append(e);
    }
    return out;
}

bool swapMeterPositions(Database &db, const QString &idA, int posA, const QString &idB, int posB)
{
    try {
        if (!db.tableExists(QStringLiteral("tab_zaehler")))
            return false;
        TransactionGuard tx(db);
        db.execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = ? WHERE Zaehler_ID = ?"), {posA, idB});
        db.execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = ? WHERE Zaehler_ID = ?"), {posB, idA});
        tx.commit();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

}  // namespace zx
