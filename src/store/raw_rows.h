#pragma once

#include <QString>
#include <QVariant>

// Values as the records never write them: NULL where the program writes a text, numbers out of
// range or texts where it writes a code, keys and positions chosen by hand, damaged texts. Older
// versions and hand-edited files hold such rows and the program has to cope with them; these
// functions make them, so that test files and repair tools need no SQL of their own.
namespace zx {

class Database;

// The tables of the records, each with its key column.
enum class RawTable { Objects, Meters, Readings, Contacts };

// Overwrites one column of the row with that key with `value`, bound exactly as given (QVariant()
// is NULL, an int an integer, a QString text: no conversion). Writing the key column changes the
// key. Throws DbError when the column name is no plain column name, no row has the key or the
// statement fails.
void writeRawValue(Database &db, RawTable table, const QString &key, const QString &column, const QVariant &value);

// The number of rows of a table. Throws DbError when the name is no plain table name or the table
// is missing.
int countRows(Database &db, const QString &table);

} // namespace zx
