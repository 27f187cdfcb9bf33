#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace zx {

class Database;

// One card of the meter list as read from the database.
struct MeterListEntry
{
    QString id;
    int position = 0;
    QString title;
    QString header;     // "Nummer: ..."
    QStringList lines;  // Datum, Stand, Objekt, Standort
    QColor color;
    int typ = 0;
};

// The meters to list, ordered by position; only those of `objectFilter` when it is not blank.
// Empty when tab_zaehler does not exist. Throws DbError when the query fails.
QList<MeterListEntry> queryMeterEntries(Database &db, const QString &objectFilter);

// Swaps the stored positions of two meters in one transaction. False (and nothing changed) when
// the table is missing or an update fails.
bool swapMeterPositions(Database &db, const QString &idA, int posA, const QString &idB, int posB);

}  // namespace zx
