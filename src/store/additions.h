#pragma once

#include "store/schema.h"

#include <QList>
#include <QString>

// Tables the program keeps beyond the four (exchanges, tariffs, bills, a meter's extra fields).
// They are created at start-up when missing, next to the four, so a file stays readable and
// writable by a program that knows only the four; every row refers to its meter by Zaehler_ID.
namespace zx {

class Database;

// The added tables, each with its label for the failure message. Every one has a Zaehler_ID column.
const QList<TableDefinition> &additionTableDefinitions();

// Creates the added tables that are missing; false with the failure message as createMissingTables.
bool createMissingAdditionTables(Database &db, QString *failureText = nullptr);

// Deletes the rows of one meter from every added table that exists. Runs inside the caller's
// transaction (deleting the meter or its object). Throws DbError.
void deleteMeterAdditionRows(Database &db, const QString &meterId);

} // namespace zx
