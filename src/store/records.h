#pragma once

// The records themselves live one table per file; including this header gives all of them.
#include "store/contacts.h"
#include "store/meters.h"
#include "store/objects.h"
#include "store/readings.h"

#include <QString>

// Record keys and what the record files of the store share.
namespace zx {

class Database;

// The next key of a table: prefix + (numeric maximum of the existing keys + 1), at least 8 digits
// padded with "0", never cut. Empty when the table does not exist.
// Prefixes: "OB" tab_objekte/Objekt_ID, "ZH" tab_zaehler/Zaehler_ID, "DT" tab_daten/Daten_ID,
// "KT" tab_kontakte/Kontakt_ID. Throws DbError.
QString newRecordKey(Database &db, const QString &prefix, const QString &table, const QString &keyColumn);

// Maximum PositionNr + 1; 1 for an empty table or when there is no integer maximum. Throws DbError.
int nextMeterPosition(Database &db, const QString &table = QStringLiteral("tab_zaehler"));

// The column that gives a meter row (alias z) the name of its object: a sub-select on
// tab_objekte, or NULL when the file has no object table (the sub-select would fail there).
QString objectNameColumn(Database &db);

} // namespace zx
