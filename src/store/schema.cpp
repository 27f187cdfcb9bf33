/*
 * Sets up the program's database file: its default path under Documents, the CREATE statements of
 * the four tables, the creation of missing tables and the columns that older files lack.
 * openProgramDatabase runs the steps in order (open, create missing tables, first its own and then
 * the addition tables, then upgrade tab_zaehler). It stops at the first failing step and collects
 * messages for the user instead of throwing. Table creation reports every failed table at once,
 * while the upgrade stops at the first failing ALTER.
 */
#include "store/schema.h"

#include "store/additions.h"
#include "store/database.h"
#include "store/db_error_text.h"

#include <QSet>
#include <QStandardPaths>

namespace zx {

namespace {

// Plain character pointers, so the list can be constexpr.
struct UpgradeColumn
{
    const char *name;
    const char *type;
};

// Columns that files of earlier versions may lack, all in tab_zaehler, in the order they are added.
constexpr UpgradeColumn kUpgradeColumns[] = {
    {"Standort", "VARCHAR(50)"},   {"Objekt_ID", "VARCHAR(10)"}, {"PositionNr", "INTEGER"}, {"Intervall", "TINYINT"},
    {"Erinnerung", "TINYINT"},     {"Kosten", "VARCHAR(10)"},    {"ZaehlerTyp", "TINYINT"}, {"Farbe", "TINYINT"},
    {"Zusatzzahl", "VARCHAR(10)"}, {"Brennwert", "VARCHAR(10)"},
};

// The line separator of the statements and of the failure message.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString programDataFolder()
{
    // When the Documents location is empty, the path becomes the relative "Zaehlix/". The slash is
    // added only when it is missing.
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Zaehlix/");
}

QString databaseFilePath()
{
    return programDataFolder() + QStringLiteral("Rivadivir.dbs");
}

// Every column gets a line of its own, all but the first starting with a comma, and the last line
// gets ");". For tab_daten: "CREATE TABLE tab_daten (", "Daten_ID VARCHAR(10) PRIMARY KEY",
// ",Zaehler_ID VARCHAR(10)", …, ",Bemerkung VARCHAR(255));".
TableDefinition makeTableDefinition(const char *name, const char *label, std::initializer_list<const char *> columns)
{
    TableDefinition t;
    t.name = QString::fromUtf8(name);
    t.label = QString::fromUtf8(label);
    t.lines << QStringLiteral("CREATE TABLE ") + t.name + QStringLiteral(" (");
    bool first = true;
    for (const char *column : columns) {
        t.lines << (first ? QString() : QStringLiteral(",")) + QString::fromUtf8(column);
        first = false;
    }
    t.lines.last() += QStringLiteral(");");
    return t;
}

const QList<TableDefinition> &tableDefinitions()
{
    // This order is the order of creation and of the failure report. The labels keep their quotes,
    // which appear as they stand in the message.
    static const QList<TableDefinition> tables = {
        makeTableDefinition("tab_objekte", "\"Objekte\"",
                            {"Objekt_ID VARCHAR(10) PRIMARY KEY", "Bezeichnung VARCHAR(50)", "Art VARCHAR(50)",
                             "Merkmale VARCHAR(255)", "Strasse VARCHAR(50)", "Ort VARCHAR(50)", "Verwalter VARCHAR(50)",
                             "Telefon VARCHAR(30)", "Mobil VARCHAR(30)", "Bemerkung VARCHAR(255)"}),
        makeTableDefinition("tab_zaehler", "\"Zähler\"",
                            {"Zaehler_ID VARCHAR(10) PRIMARY KEY", "Objekt_ID VARCHAR(10)", "PositionNr INTEGER",
                             "Bezeichnung VARCHAR(50)", "Nummer VARCHAR(50)", "ZaehlerTyp TINYINT", "Farbe TINYINT",
                             "Einheit VARCHAR(10)", "Kosten VARCHAR(10)", "AnfangsStand VARCHAR(20)",
                             "AnfangsDatum DATE", "Zusatzzahl VARCHAR(10)", "Brennwert VARCHAR(10)", "Status TINYINT",
                             "Intervall TINYINT", "Erinnerung TINYINT", "Standort VARCHAR(50)", "Beschreibung TEXT"}),
        makeTableDefinition("tab_daten", "\"Ablesedaten\"",
                            {"Daten_ID VARCHAR(10) PRIMARY KEY", "Zaehler_ID VARCHAR(10)", "Datum DATE",
                             "Stand VARCHAR(20)", "Bemerkung VARCHAR(255)"}),
        makeTableDefinition("tab_kontakte", "\"tab_kontakte\"",
                            {"Kontakt_ID VARCHAR(10) PRIMARY KEY", "Zaehler_ID VARCHAR(10)", "Typ TINYINT",
                             "Firma VARCHAR(50)", "Name VARCHAR(50)", "Strasse VARCHAR(50)", "Ort VARCHAR(50)",
                             "Telefon VARCHAR(30)", "Mobil VARCHAR(30)", "Mail VARCHAR(50)", "Bemerkung VARCHAR(255)"}),
    };
    return tables;
}

QString createTableStatement(const TableDefinition &table)
{
    QString sql;
    // Each line, the last one included, ends with CR LF.
    for (const QString &line : table.lines)
        sql += line + kCrLf;
    return sql;
}

namespace {

// The names of the file's tables, in lower case (table names are ASCII).
QSet<QString> tableNames(Database &db)
{
    QSet<QString> names;
    QueryResult r = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (; !r.atEnd(); r.next())
        names.insert(r.fieldAsText(0).toLower());
    return names;
}

// The names of a table's columns, in lower case.
QSet<QString> columnNames(Database &db, const QString &table)
{
    QSet<QString> names;
    QueryResult info = db.query(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    // No rows means no such table: the set stays empty.
    if (info.rowCount() == 0)
        return names;
    const int nameField = info.fieldIndex(QStringLiteral("Name"));
    for (; !info.atEnd(); info.next())
        names.insert(info.fieldAsText(nameField).toLower());
    return names;
}

} // namespace

bool createMissingTables(Database &db, QString *failureText)
{
    QStringList failed;
    // One look at the catalogue for all tables: this runs at every start.
    QSet<QString> existing;
    // If the catalogue cannot be read, existing stays empty and each table falls back on
    // db.tableExists.
    try {
        existing = tableNames(db);
    } catch (const DbError &) {
        // Each table is then tried and reported on its own.
    }
    for (const TableDefinition &t : tableDefinitions()) {
        try {
            // Either check skips the CREATE, which would fail on a table that exists.
            if (existing.contains(t.name.toLower()) || db.tableExists(t.name))
                continue;
            db.execute(createTableStatement(t));
        } catch (const DbError &) {
            // One failing table does not stop the rest from being tried.
            failed << t.label;
        }
    }
    if (failed.isEmpty())
        return true;
    QString text = QStringLiteral("Fehler beim Erstellen folgender Tabellen:\r\n\r\n");
    for (const QString &label : failed)
        text += label + kCrLf;
    if (failureText)
        *failureText = text;
    return false;
}

// False only when the table is missing; true both when the column is found (in any case) and after
// it is added. A failing ALTER throws.
bool ensureColumn(Database &db, const QString &table, const QString &column, const QString &type)
{
    if (!db.tableExists(table))
        return false;
    QueryResult info = db.query(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    if (info.rowCount() > 0) {
        const int nameField = info.fieldIndex(QStringLiteral("Name"));
        for (; !info.atEnd(); info.next())
            if (info.fieldAsText(nameField).compare(column, Qt::CaseInsensitive) == 0)
                return true;
    }
    db.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ") + QStringLiteral("ADD Column ") + column +
               QStringLiteral(" ") + type);
    return true;
}

void upgradeSchema(Database &db)
{
    // What ensureColumn does for each column, with the table's columns read once.
    const QString table = QStringLiteral("tab_zaehler");
    if (!db.tableExists(table))
        return;
    // Each added name goes into the set, so a name listed twice would be added once.
    QSet<QString> columns = columnNames(db, table);
    for (const UpgradeColumn &c : kUpgradeColumns) {
        const QString name = QString::fromUtf8(c.name);
        if (columns.contains(name.toLower()))
            continue;
        // SQLite puts an added column at the end of the table, holding NULL in the existing rows.
        db.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ") + QStringLiteral("ADD Column ") + name +
                   QStringLiteral(" ") + QString::fromUtf8(c.type));
        columns.insert(name.toLower());
    }
}

QString openFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Fehler beim Öffnen der Datenbank! Das Programm wird beendet.\n\nDatei: ") + path +
           QStringLiteral("\nGrund: ") + reason;
}

DatabaseOpenOutcome openProgramDatabase(Database &db, const QString &path)
{
    DatabaseOpenOutcome outcome;
    try {
        // When opening fails, the message carries the database's reason and nothing else runs.
        db.open(path);
    } catch (const DbError &e) {
        outcome.errors << openFailureMessage(path, dbErrorReason(e));
        return outcome;
    }
    QString tablesFailed;
    // The addition tables are tried only when the own tables succeeded; both steps write into the
    // same tablesFailed.
    if (!createMissingTables(db, &tablesFailed) || !createMissingAdditionTables(db, &tablesFailed)) {
        outcome.errors << tablesFailed
                       << QStringLiteral("Fehler beim Erstellen der Tabellen!\nDas Programm wird beendet.");
        return outcome;
    }
    try {
        // No transaction surrounds the upgrade: the columns added before a failing one stay in the
        // file.
        upgradeSchema(db);
    } catch (const DbError &) {
        outcome.errors << QStringLiteral("Fehler beim Hinzufügen neuer Datenbankfelder! Das Programm wird beendet.");
        return outcome;
    }
    // Set only after all three steps have succeeded.
    outcome.opened = true;
    return outcome;
}

} // namespace zx
