#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zx {

class Database;

// The program-data folder: the user's documents folder + "Zaehlix/" (relative to the working
// folder when the system names no documents folder).
QString programDataFolder();
// programDataFolder() + "Rivadivir.dbs".
QString databaseFilePath();

// One of the four tables as the program creates it.
struct TableDefinition
{
    QString name;  // "tab_objekte"
    QString label; // shown when creating fails, quotes included: "\"Objekte\""
    QStringList
        lines; // "CREATE TABLE tab_objekte (", "Objekt_ID VARCHAR(10) PRIMARY KEY", ",Bezeichnung ...", ... ");"
};

// tab_objekte, tab_zaehler, tab_daten, tab_kontakte, in this order.
const QList<TableDefinition> &tableDefinitions();

// The CREATE TABLE statement: the lines, each one (the last included) followed by CR LF.
QString createTableStatement(const TableDefinition &table);

// Creates every table that is missing. On failure shows "Fehler beim Erstellen folgender Tabellen:"
// with the labels and returns false; tables that could be created stay.
bool createMissingTables(Database &db);

// True when the column exists (name compared case-insensitively) or was added; false when the
// table does not exist. Throws DbError when a statement fails.
bool ensureColumn(Database &db, const QString &table, const QString &column, const QString &type);

// Adds the columns older files lack to tab_zaehler, in a fixed order. Throws DbError; columns
// added before the error stay.
void upgradeSchema(Database &db);

// The open-failure message for a file and SQLite's reason.
QString openFailureMessage(const QString &path, const QString &reason);

// The start-up sequence of both the main program and tests: open the file (creating it when
// missing), create missing tables, add missing columns. On any failure shows its message and
// returns false (db is not open after an open failure); the caller then ends the program.
bool openProgramDatabase(Database &db, const QString &path);

} // namespace zx
