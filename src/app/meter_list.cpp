#include "meter_list.h"

#include "database.h"
#include "date_text.h"
#include "dlg_zaehler.h"

#include <optional>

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

    // Walked row by row: only the cards are kept, not a copy of every cell besides.
    struct Columns
    {
        int id, title, nummer, typ, farbe, datum, stand, einheit, standort, pos, objekt;
    };
    std::optional<Columns> c;
    db.forEachRow(sql, params, [&](const QueryRow &r) {
        if (!c)
            c = Columns{r.fieldIndex(QStringLiteral("Zaehler_ID")),   r.fieldIndex(QStringLiteral("Bezeichnung")),
                        r.fieldIndex(QStringLiteral("Nummer")),       r.fieldIndex(QStringLiteral("ZaehlerTyp")),
                        r.fieldIndex(QStringLiteral("Farbe")),        r.fieldIndex(QStringLiteral("AnfangsDatum")),
                        r.fieldIndex(QStringLiteral("AnfangsStand")), r.fieldIndex(QStringLiteral("Einheit")),
                        r.fieldIndex(QStringLiteral("Standort")),     r.fieldIndex(QStringLiteral("PositionNr")),
                        r.fieldIndex(QStringLiteral("Objekt"))};
        MeterListEntry e;
        e.id = r.fieldAsText(c->id);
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
        e.color = meterColour(r.fieldAsText(c->farbe));
        toInt(r.fieldAsText(c->typ), &e.typ);
        out.append(std::move(e));
    });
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
