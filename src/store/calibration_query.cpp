/*
 * Lists the meters that have a calibration year. It first confirms that the extras table really
 * has a GeeichtBis column, then reads each meter with its year from a correlated subquery and
 * keeps only years that parse inside a fixed range.
 */
#include "store/calibration_query.h"

#include "store/database.h"
#include "store/records.h"

namespace zx {

bool hasCalibrationColumn(Database &db)
{
    if (!db.tableExists(QStringLiteral("tab_zaehler_zusatz")))
        return false;
    bool found = false;
    db.forEachRow(QStringLiteral("PRAGMA table_info(tab_zaehler_zusatz)"), {}, [&found](const QueryRow &r) {
        if (r.text(QStringLiteral("name")).compare(QLatin1String("GeeichtBis"), Qt::CaseInsensitive) == 0)
            found = true;
    });
    return found;
}

QList<CalibrationQueryRow> queryCalibrationRows(Database &db)
{
    QList<CalibrationQueryRow> rows;
    if (!db.tableExists(QStringLiteral("tab_zaehler")) || !hasCalibrationColumn(db))
        return rows;
    // The outer SELECT filters on the subquery's alias and orders by PositionNr, then rowid. The
    // field indices read below follow this column order: 4 is GeeichtBis and 5 is the object name.
    const QString sql =
        QStringLiteral("SELECT * FROM (SELECT z.Zaehler_ID, z.Bezeichnung, z.Nummer, z.Standort, "
                       "(SELECT x.GeeichtBis FROM tab_zaehler_zusatz x WHERE x.Zaehler_ID = z.Zaehler_ID LIMIT 1) "
                       "AS GeeichtBis, ") +
        objectNameColumn(db) +
        QStringLiteral(" AS Objekt, z.PositionNr AS Pos, z.rowid AS Nr FROM tab_zaehler z) "
                       "WHERE GeeichtBis IS NOT NULL ORDER BY Pos, Nr");
    db.forEachRow(sql, {}, [&rows](const QueryRow &r) {
        bool ok = false;
        const int year = r.fieldAsText(4).trimmed().toInt(&ok);
        // Example: " 2031 " passes as 2031, while "2031.5", "abc" or 1850 leave the meter out.
        if (!ok || year < 1900 || year > 2200)
            return;
        CalibrationQueryRow row;
        row.zaehlerId = r.fieldAsText(0);
        row.bezeichnung = r.fieldAsText(1);
        row.nummer = r.fieldAsText(2);
        row.standort = r.fieldAsText(3);
        row.geeichtBis = year;
        row.objekt = r.fieldAsText(5);
        rows.append(std::move(row));
    });
    return rows;
}

} // namespace zx
