#include "records.h"

#include "database.h"
#include "date_text.h"
#include "message_seam.h"

namespace zx {

QString newRecordKey(Database &db, const QString &prefix, const QString &table, const QString &keyColumn)
{
    if (!db.tableExists(table))
        return QString();
    // Numeric maximum: the text maximum would put DT00000009 above DT00000010 once widths differ.
    QueryResult r = db.query(QStringLiteral("SELECT MAX(CAST(LTRIM(") + keyColumn +
                                 QStringLiteral(", ?) AS INTEGER)) + 1 AS ID FROM ") + table,
                             {prefix});
    QString number;
    if (r.rowCount() == 1)
        number = r.text(QStringLiteral("ID")).trimmed();
    if (number.isEmpty())
        number = QStringLiteral("1");
    return prefix + number.rightJustified(8, QLatin1Char('0'));
}

int nextMeterPosition(Database &db, const QString &table)
{
    QueryResult r =
        db.query(QStringLiteral("SELECT MAX(CAST(PositionNr AS INTEGER)) + 1 AS PositionNeu FROM ") + table);
    if (r.rowCount() == 0)
        return 1;
    bool ok = false;
    const int position = r.text(QStringLiteral("PositionNeu")).toInt(&ok);
    return ok ? qMax(1, position) : 1;
}

bool readMeterCalcFields(Database &db, const QString &meterId, MeterCalcFields *fields)
{
    if (!fields || !db.tableExists(QStringLiteral("tab_zaehler")))
        return false;
    QueryResult r = db.query(QStringLiteral("SELECT * FROM tab_zaehler WHERE Zaehler_ID = ?"), {meterId});
    if (r.rowCount() == 0)
        return false;
    bool ok = false;
    const int type = r.text(QStringLiteral("ZaehlerTyp")).toInt(&ok);
    fields->zaehlerTyp = ok ? type : 0;
    fields->zusatzzahl = r.text(QStringLiteral("Zusatzzahl"));
    fields->brennwert = r.text(QStringLiteral("Brennwert"));
    fields->anfangsStand = r.text(QStringLiteral("AnfangsStand"));
    fields->einheit = r.text(QStringLiteral("Einheit"));
    fields->kosten = r.text(QStringLiteral("Kosten"));
    storedDateToDisplay(r.text(QStringLiteral("AnfangsDatum")), &fields->anfangsDatum);
    return true;
}

bool meterInfoLines(Database &db, const QString &meterId, QStringList *lines, const QString &currency,
                    const CostFormatter &formatCost)
{
    if (!lines || !db.tableExists(QStringLiteral("tab_zaehler")))
        return false;
    const QString objectColumn =
        db.tableExists(QStringLiteral("tab_objekte"))
            ? QStringLiteral("(SELECT o.Bezeichnung FROM tab_objekte o WHERE o.Objekt_ID = z.Objekt_ID)")
            : QStringLiteral("NULL");
    QueryResult r = db.query(QStringLiteral("SELECT z.Zaehler_ID, z.Objekt_ID, z.Bezeichnung, z.Nummer, "
                                            "z.AnfangsDatum, z.AnfangsStand, z.Einheit, z.Kosten, z.Standort, ") +
                                 objectColumn + QStringLiteral(" AS Objekt FROM tab_zaehler z WHERE z.Zaehler_ID = ?"),
                             {meterId});
    if (r.rowCount() == 0)
        return false;

    lines->clear();
    *lines << r.text(QStringLiteral("Bezeichnung"));
    *lines << QStringLiteral("Zählernummer: ") + r.text(QStringLiteral("Nummer"));
    *lines << QStringLiteral("Zählerstand: ") + r.text(QStringLiteral("AnfangsStand")) + QStringLiteral(" ") +
                  r.text(QStringLiteral("Einheit"));
    const QString cost = formatCost ? formatCost(r.text(QStringLiteral("Kosten"))) : QString();
    if (!cost.trimmed().isEmpty())
        *lines << QStringLiteral("Kosten pro Einheit: ") + cost + QStringLiteral(" ") + currency;
    QString date;
    if (storedDateToDisplay(r.text(QStringLiteral("AnfangsDatum")), &date))
        *lines << QStringLiteral("Datum: ") + date;
    const QString object = r.text(QStringLiteral("Objekt"));
    if (!object.trimmed().isEmpty())
        *lines << QStringLiteral("Objekt: ") + object;
    const QString location = r.text(QStringLiteral("Standort"));
    if (!location.trimmed().isEmpty())
        *lines << QStringLiteral("Standort: ") + location;
    return true;
}

bool deleteMeter(Database &db, const QString &meterId)
{
    if (meterId.trimmed().isEmpty()) {
        showError(QStringLiteral("Keine \"Zaehler_ID\" zum Löschen vorhanden!"));
        return false;
    }
    try {
        TransactionGuard tx(db);
        const QVariantList key{meterId};
        if (db.tableExists(QStringLiteral("tab_zaehler")))
            db.execute(QStringLiteral("DELETE FROM tab_zaehler WHERE Zaehler_ID = ?"), key);
        if (db.tableExists(QStringLiteral("tab_daten")))
            db.execute(QStringLiteral("DELETE FROM tab_daten WHERE Zaehler_ID = ?"), key);
        if (db.tableExists(QStringLiteral("tab_kontakte")))
            db.execute(QStringLiteral("DELETE FROM tab_kontakte WHERE Zaehler_ID = ?"), key);
        tx.commit();
        return true;
    } catch (const DbError &) {
        return false; // the guard has rolled back
    }
}

bool deleteReading(Database &db, const QString &readingId)
{
    if (readingId.isEmpty()) {
        showError(QStringLiteral("Keine \"Daten_ID\" zum Löschen vorhanden!"));
        return false;
    }
    try {
        TransactionGuard tx(db);
        db.execute(QStringLiteral("DELETE FROM tab_daten WHERE Daten_ID = ?"), {readingId});
        tx.commit();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

QString objectName(Database &db, const QString &objectId)
{
    if (objectId.trimmed().isEmpty() || !db.tableExists(QStringLiteral("tab_objekte")))
        return QString();
    QueryResult r = db.query(QStringLiteral("SELECT Bezeichnung FROM tab_objekte WHERE Objekt_ID = ?"), {objectId});
    return r.rowCount() > 0 ? r.text(QStringLiteral("Bezeichnung")) : QString();
}

} // namespace zx
