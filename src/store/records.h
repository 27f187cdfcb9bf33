#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Small shared operations on records: keys, list position, meter fields and info lines, deletes.
// Display dates come from zx::storedDateToDisplay (date_text.h).
namespace zx {

class Database;

// The next key of a table: prefix + (numeric maximum of the existing keys + 1), at least 8 digits
// padded with "0", never cut. Empty when the table does not exist.
// Prefixes: "OB" tab_objekte/Objekt_ID, "ZH" tab_zaehler/Zaehler_ID, "DT" tab_daten/Daten_ID,
// "KT" tab_kontakte/Kontakt_ID. Throws DbError.
QString newRecordKey(Database &db, const QString &prefix, const QString &table, const QString &keyColumn);

// Maximum PositionNr + 1; 1 for an empty table or when there is no integer maximum. Throws DbError.
int nextMeterPosition(Database &db, const QString &table = QStringLiteral("tab_zaehler"));

// The fields the consumption calculation needs of one meter.
struct MeterCalcFields
{
    int zaehlerTyp = 0; // 0 when the stored text is not an integer
    QString zusatzzahl; // stored texts (decimal point)
    QString brennwert;
    QString anfangsStand;
    QString einheit;
    QString kosten;
    QString anfangsDatum; // display form; left as it was when the stored date does not convert
};

// Reads one meter's calculation fields into *fields. False when tab_zaehler or the meter is
// missing. Throws DbError.
bool readMeterCalcFields(Database &db, const QString &meterId, MeterCalcFields *fields);

// Formats a stored cost per unit with width 0 and 2 decimals in display form ("0.5" -> "0,50"),
// empty when it is no number. Callers pass the program's number formatting.
using CostFormatter = std::function<QString(const QString &stored)>;

// The lines that describe a meter at the head of reports and exports: name, "Zählernummer: ",
// "Zählerstand: ", and when present "Kosten pro Einheit: <cost> <currency>", "Datum: ", "Objekt: ",
// "Standort: ". Replaces *lines on success; false (list untouched) when lines is null, tab_zaehler
// is missing or the meter is not found. Throws DbError.
bool meterInfoLines(Database &db, const QString &meterId, QStringList *lines, const QString &currency,
                    const CostFormatter &formatCost);

// Deletes the meter with its readings and contacts in one transaction. An empty key shows
// "Keine \"Zaehler_ID\" zum Löschen vorhanden!"; a failing statement rolls everything back. Both
// return false; the second without a message (the caller shows one). Never throws.
bool deleteMeter(Database &db, const QString &meterId);

// Deletes one reading in a transaction. An empty key shows "Keine \"Daten_ID\" zum Löschen
// vorhanden!"; a failure rolls back without a message. Never throws.
bool deleteReading(Database &db, const QString &readingId);

// Bezeichnung of the object, or the empty text when the key is blank, tab_objekte is missing or
// there is no such object. Throws DbError.
QString objectName(Database &db, const QString &objectId);

} // namespace zx
