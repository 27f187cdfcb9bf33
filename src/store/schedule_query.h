#pragma once

#include <QList>
#include <QString>

// The one query behind the reading schedule and the reminder: every meter with its interval,
// reminder flag, latest reading date and object name.
namespace zx {

class Database;

// One meter as the query returns it; every field is the stored text (NULL gives empty text).
struct ScheduleQueryRow
{
    QString zaehlerId;
    QString bezeichnung;
    QString standort;
    QString anfangsDatum; // stored form
    QString intervall;
    QString erinnerung;
    QString leseDatum; // the latest Datum of tab_daten, stored form; empty without readings
    QString objekt;    // Bezeichnung of the meter's object; empty without one
};

// The statement text, lines joined by CR LF. It holds no values at all.
QString scheduleQueryText();

// All meters, unfiltered, in the order the database returns them. Empty when tab_zaehler does not
// exist. Throws DbError when the statement fails.
QList<ScheduleQueryRow> queryScheduleRows(Database &db);

} // namespace zx
