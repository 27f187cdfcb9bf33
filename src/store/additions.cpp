/*
 * Declares the extra per-meter tables once, as a static list of name, quoted label and columns.
 * Two operations run over that list: creating whichever tables are missing, and removing one
 * meter's rows from each table that exists. Because both loops read the same list, a table added
 * to it is created at start-up and cleaned up when its meter goes, as long as it has a Zaehler_ID
 * column.
 */
#include "store/additions.h"

#include "store/database.h"

#include <QSet>

namespace zx {

// The function-local static is built on the first call and returned by reference, so every caller
// walks the same list in the same order.
const QList<TableDefinition> &additionTableDefinitions()
{
    // One entry per added table; each has a Zaehler_ID column.
    static const QList<TableDefinition> tables = {
        makeTableDefinition("tab_zaehler_zusatz", "\"Zählerangaben\"",
                            {"Zaehler_ID VARCHAR(10) PRIMARY KEY", "Stellen TINYINT", "GeeichtBis INTEGER",
                             "Einbaujahr INTEGER", "AbrechnungTag TINYINT", "AbrechnungMonat TINYINT",
                             "AbschlagTag TINYINT"}),
        makeTableDefinition("tab_tarife", "\"Tarife\"",
                            {"Tarif_ID VARCHAR(10) PRIMARY KEY", "Zaehler_ID VARCHAR(10)", "GueltigAb DATE",
                             "Arbeitspreis VARCHAR(20)", "Grundpreis VARCHAR(20)", "Lieferant VARCHAR(50)"}),
        makeTableDefinition(
            "tab_abschlaege", "\"Abschläge\"",
            {"Abschlag_ID VARCHAR(10) PRIMARY KEY", "Zaehler_ID VARCHAR(10)", "GueltigAb DATE", "Betrag VARCHAR(20)"}),
        makeTableDefinition("tab_rechnungen", "\"Rechnungen\"",
                            {"Rechnung_ID VARCHAR(10) PRIMARY KEY", "Zaehler_ID VARCHAR(10)", "Nummer VARCHAR(30)",
                             "Datum DATE", "Von DATE", "Bis DATE", "Anfangsstand VARCHAR(20)",
                             "AnfangGeschaetzt TINYINT", "Endstand VARCHAR(20)", "EndGeschaetzt TINYINT",
                             "Verbrauch VARCHAR(20)", "Arbeitspreise VARCHAR(255)", "Grundpreis VARCHAR(20)",
                             "Gesamt VARCHAR(20)", "Abschlaege VARCHAR(20)", "Betrag VARCHAR(20)"}),
        makeTableDefinition("tab_wechsel", "\"Zählerwechsel\"",
                            {"Wechsel_ID VARCHAR(10) PRIMARY KEY", "Zaehler_ID VARCHAR(10)", "Datum DATE",
                             "AltEndstand VARCHAR(20)", "NeuAnfangsstand VARCHAR(20)", "AltNummer VARCHAR(50)",
                             "NeuNummer VARCHAR(50)", "Bemerkung VARCHAR(255)"}),
        makeTableDefinition(
            "tab_ueberlauf", "\"Zählerüberläufe\"",
            {"Daten_ID VARCHAR(10) PRIMARY KEY", "Zaehler_ID VARCHAR(10)", "Datum DATE", "Stand VARCHAR(20)"}),
    };
    return tables;
}

bool createMissingAdditionTables(Database &db, QString *failureText)
{
    QStringList failed;
    // Each table is tried on its own. A DbError is recorded by the table's label and the loop goes
    // on, so one failure does not keep the other tables from being created.
    for (const TableDefinition &t : additionTableDefinitions()) {
        try {
            if (db.tableExists(t.name))
                continue;
            db.execute(createTableStatement(t));
        } catch (const DbError &) {
            failed << t.label;
        }
    }
    if (failed.isEmpty())
        return true;
    if (failureText) {
        // Example: if tab_tarife and tab_wechsel fail, the text is this heading, a blank line,
        // then "Tarife" and "Zählerwechsel" on their own CRLF-ended lines, each with the quotes
        // from its definition.
        QString text = QStringLiteral("Fehler beim Erstellen folgender Tabellen:\r\n\r\n");
        for (const QString &label : std::as_const(failed))
            text += label + QStringLiteral("\r\n");
        *failureText = text;
    }
    // False is returned even when failureText is null, and tables created before a failure stay in
    // place.
    return false;
}

void deleteMeterAdditionRows(Database &db, const QString &meterId)
{
    for (const TableDefinition &t : additionTableDefinitions()) {
        // Missing tables are skipped, so meters can be deleted from a file whose added tables were
        // never created. A DbError from the DELETE is not caught here and reaches the caller.
        if (db.tableExists(t.name))
            db.execute(QStringLiteral("DELETE FROM ") + t.name + QStringLiteral(" WHERE Zaehler_ID = ?"), {meterId});
    }
}

} // namespace zx
