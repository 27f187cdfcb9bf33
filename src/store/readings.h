#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>

// The readings (tab_daten): the readings query behind the readings table, the editor's record,
// deletion.
namespace zx {

class Database;

// One row of the readings query (readings joined to their meter, ordered by date), every column
// as the text read from the database.
struct ReadingQueryRow
{
    QString Daten_ID;
    QString ZaehlerTyp;
    QString Zusatzzahl;
    QString Brennwert;
    QString Datum; // stored form, or empty
    QString Stand;
    QString Anfangsstand; // the meter's start reading
    QString AnfangsDatum; // the meter's start date, stored form
    QString Kosten;       // the meter's cost per unit
    QString Bemerkung;
};

// The readings query of one meter. The caller makes sure tab_daten exists. Throws DbError.
QList<ReadingQueryRow> queryReadings(Database &db, const QString &meterId);

// One row of tab_daten as the reading editor loads and saves it.
struct ReadingRecord
{
    QString Daten_ID; // empty for a reading not stored yet
    QString Zaehler_ID;
    QString Datum; // stored form; empty: stored as NULL
    QString Stand; // stored form (decimal point)
    QString Bemerkung;
};

// Reads the reading with that key into *reading. Throws DbError.
LoadResult loadReading(Database &db, const QString &readingId, ReadingRecord *reading);
// Updates the reading with reading.Daten_ID, or inserts it with a new key, in one transaction. The
// new key is put into reading.Daten_ID only once it is committed. Throws DbError (nothing written).
SaveResult saveReading(Database &db, ReadingRecord &reading);

// Deletes one reading in a transaction. An empty key deletes nothing (not deleted, no failure);
// a failure rolls back and gives the database's reason in failure. Never throws.
DeleteOutcome deleteReading(Database &db, const QString &readingId);

} // namespace zx
