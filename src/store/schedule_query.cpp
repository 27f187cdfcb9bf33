#include "store/schedule_query.h"

#include "store/database.h"

#include <QStringList>

namespace zx {

QString scheduleQueryText()
{
    // The latest reading of every meter comes from one pass over tab_daten: the file has no index
    // on it, so a look-up per meter would read all readings once for each meter.
    static const QString text =
        QStringList{
            QStringLiteral("SELECT z.Zaehler_ID"),
            QStringLiteral(",z.Bezeichnung"),
            QStringLiteral(",z.Standort"),
            QStringLiteral(",z.AnfangsDatum"),
            QStringLiteral(",z.Intervall"),
            QStringLiteral(",z.Erinnerung"),
            QStringLiteral(",l.LeseDatum"),
            QStringLiteral(",(SELECT o.Bezeichnung FROM tab_objekte o WHERE (o.Objekt_ID = z.Objekt_ID)) AS Objekt"),
            QStringLiteral("FROM tab_zaehler z"),
            QStringLiteral("LEFT JOIN (SELECT d.Zaehler_ID, MAX(d.Datum) AS LeseDatum FROM tab_daten d "
                           "GROUP BY d.Zaehler_ID) l ON (l.Zaehler_ID = z.Zaehler_ID)"),
        }
            .join(QStringLiteral("\r\n"));
    return text;
}

QList<ScheduleQueryRow> queryScheduleRows(Database &db)
{
    QList<ScheduleQueryRow> rows;
    if (!db.tableExists(QStringLiteral("tab_zaehler")))
        return rows;
    db.forEachRow(scheduleQueryText(), {}, [&rows](const QueryRow &r) {
        ScheduleQueryRow row;
        row.zaehlerId = r.fieldAsText(0);
        row.bezeichnung = r.fieldAsText(1);
        row.standort = r.fieldAsText(2);
        row.anfangsDatum = r.fieldAsText(3);
        row.intervall = r.fieldAsText(4);
        row.erinnerung = r.fieldAsText(5);
        row.leseDatum = r.fieldAsText(6);
        row.objekt = r.fieldAsText(7);
        rows.append(std::move(row));
    });
    return rows;
}

} // namespace zx
