#pragma once

#include <QList>
#include <QString>

// The meters that carry a calibration deadline ("geeicht bis"), as the reminder lists them.
namespace zx {

class Database;

struct CalibrationQueryRow
{
    QString zaehlerId;
    QString bezeichnung;
    QString nummer;
    QString objekt; // Bezeichnung of the meter's object; empty without one
    QString standort;
    int geeichtBis = 0; // 1900 to 2200
};

// True when the file has the extras table with its GeeichtBis column. Another program may have made
// a table of that name without it; the meter list and the reminder then show no calibration. Throws
// DbError.
bool hasCalibrationColumn(Database &db);

// Every meter with a usable GeeichtBis in tab_zaehler_zusatz, in list order (position). A stored
// year that is no integer from 1900 to 2200 counts as none. Empty when tab_zaehler or the extras
// table (or its column) does not exist (a file the program has not opened since). Throws DbError.
QList<CalibrationQueryRow> queryCalibrationRows(Database &db);

} // namespace zx
