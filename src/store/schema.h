#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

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

// A table of the given name, label and column lines ("Objekt_ID VARCHAR(10) PRIMARY KEY", ...).
TableDefinition makeTableDefinition(const char *name, const char *label, std::initializer_list<const char *> columns);

// tab_objekte, tab_zaehler, tab_daten, tab_kontakte, in this order.
const QList<TableDefinition> &tableDefinitions();

// The CREATE TABLE statement: the lines, each one (the last included) followed by CR LF.
QString createTableStatement(const TableDefinition &table);

// Creates every table that is missing. On failure returns false and, when failureText is given,
// puts there the message "Fehler beim Erstellen folgender Tabellen:" with the labels; tables that
// could be created stay.
bool createMissingTables(Database &db, QString *failureText = nullptr);

// True when the column exists (name compared case-insensitively) or was added; false when the
// table does not exist. Throws DbError when a statement fails.
bool ensureColumn(Database &db, const QString &table, const QString &column, const QString &type);

// Adds the columns older files lack to tab_zaehler, in a fixed order. Throws DbError; columns
// added before the error stay.
void upgradeSchema(Database &db);

// The open-failure message for a file and SQLite's reason.
QString openFailureMessage(const QString &path, const QString &reason);

// What opening the program's database came to: `errors` holds the messages for the user in the
// order they are to be shown (the caller shows them, each as an error).
struct DatabaseOpenOutcome
{
    bool opened = false;
    QStringList errors;
};

// The start-up sequence of both the main program and tests: open the file (creating it when
// missing), create missing tables, add missing columns. On any failure `opened` is false and the
// messages are in `errors` (db is not open after an open failure); the caller shows them and ends
// the program.
DatabaseOpenOutcome openProgramDatabase(Database &db, const QString &path);

} // namespace zx
