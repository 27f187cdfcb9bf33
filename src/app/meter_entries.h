#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zx {

class Database;

// One card of the meter list as the list box paints it.
struct MeterListEntry
{
    QString id;
    int position = 0;
    QString title;
    QString header;    // "Nummer: ..."
    QStringList lines; // Datum, Stand, Objekt, Standort; then the calibration year when there is one
    QColor color;
    int typ = 0;
};

// The card line of a meter's calibration year: "Geeicht bis: 2027", marked "(läuft ab)" when it ends
// within the reminder's window and "(abgelaufen)" once it has ended.
QString calibrationCardLine(int geeichtBis, const QDate &today);

// The meters to list, ordered by position; only those of `objectFilter` when it is not blank.
// Empty when tab_zaehler does not exist. Throws DbError when the query fails.
QList<MeterListEntry> queryMeterEntries(Database &db, const QString &objectFilter);

} // namespace zx
