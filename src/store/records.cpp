/*
 * Makes a table's next record key and a meter's next position from the current maxima, and picks
 * the object name column depending on whether tab_objekte exists.
 */
#include "store/records.h"

#include "store/database.h"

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
    // An empty table has no maximum, which gives NULL and so an empty text; numbering then starts
    // at 1.
    if (r.rowCount() == 1)
        number = r.text(QStringLiteral("ID")).trimmed();
    if (number.isEmpty())
        number = QStringLiteral("1");
    // For example, a maximum of DT00000009 gives 10 from the query and DT00000010 here; a number
    // longer than 8 digits stays whole.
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
    // qMax keeps the result at least 1; a maximum of -3, for instance, gives 1.
    return ok ? qMax(1, position) : 1;
}

QString objectNameColumn(Database &db)
{
    return db.tableExists(QStringLiteral("tab_objekte"))
               ? QStringLiteral("(SELECT o.Bezeichnung FROM tab_objekte o WHERE o.Objekt_ID = z.Objekt_ID)")
               : QStringLiteral("NULL");
}

} // namespace zx
