/*
 * Builds UPDATE and COUNT statements whose table and column names are spliced into the SQL text,
 * since only values can be bound. namesOf maps each RawTable to its table and key column, and
 * requirePlainName rejects any name outside letters, digits and underscores before it reaches a
 * statement.
 */
#include "store/raw_rows.h"

#include "store/database.h"

#include <QRegularExpression>

namespace zx {

namespace {

struct TableNames
{
    QString table;
    QString keyColumn;
};

TableNames namesOf(RawTable table)
{
    switch (table) {
    case RawTable::Objects:
        return {QStringLiteral("tab_objekte"), QStringLiteral("Objekt_ID")};
    case RawTable::Meters:
        return {QStringLiteral("tab_zaehler"), QStringLiteral("Zaehler_ID")};
    case RawTable::Readings:
        return {QStringLiteral("tab_daten"), QStringLiteral("Daten_ID")};
    case RawTable::Contacts:
        return {QStringLiteral("tab_kontakte"), QStringLiteral("Kontakt_ID")};
    }
    // Reached only for a RawTable value outside the four cases.
    throw DbError(QStringLiteral("Tabelle wählen"), QStringLiteral("Unbekannte Tabelle"));
}

// Names cannot be bound, so only plain names go into a statement.
void requirePlainName(const QString &step, const QString &name)
{
    // For example, Stand passes, while a name with a space or an equals sign, or one starting with
    // a digit, throws.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw DbError(step, QStringLiteral("Kein gültiger Name: ") + name);
}

} // namespace

void writeRawValue(Database &db, RawTable table, const QString &key, const QString &column, const QVariant &value)
{
    const QString step = QStringLiteral("Wert schreiben");
    requirePlainName(step, column);
    const TableNames names = namesOf(table);
    db.execute(QStringLiteral("UPDATE ") + names.table + QStringLiteral(" SET ") + column +
                   QStringLiteral(" = ? WHERE ") + names.keyColumn + QStringLiteral(" = ?"),
               {value, key});
    // Any count other than exactly one changed row throws, and that covers a key that matches
    // nothing.
    if (db.changes() != 1)
        throw DbError(step, QStringLiteral("Kein Datensatz mit dem Schlüssel ") + key);
}

int countRows(Database &db, const QString &table)
{
    requirePlainName(QStringLiteral("Zeilen zählen"), table);
    QueryResult r = db.query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    // The count is read back as text and converted with toInt.
    return r.text(QStringLiteral("N")).toInt();
}

} // namespace zx
