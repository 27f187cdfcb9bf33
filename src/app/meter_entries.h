#pragma once

#include <QColor>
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
    QStringList lines; // Datum, Stand, Objekt, Standort
    QColor color;
    int typ = 0;
};

// The meters to list, ordered by position; only those of `objectFilter` when it is not blank.
// Empty when tab_zaehler does not exist. Throws DbError when the query fails.
QList<MeterListEntry> queryMeterEntries(Database &db, const QString &objectFilter);

} // namespace zx
