#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// The readings table of one meter as text: the rows with their derived columns and the summary
// line, computed from the rows of the readings query. The list view only shows what this gives.
namespace zx {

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

// Index of a cell in ReadingRow::cells. Without costs there are no Kosten cells and the
// remark follows CellMonat; the remark is always the last cell.
enum ReadingCell : int {
    CellDatum = 0,
    CellStand = 1,     // "Zählerstand"
    CellVerbrauch = 2, // "Verbrauch", the consumption
    CellMonat = 3,     // "Ø Monat"
    CellKosten = 4,
    CellKostenMonat = 5, // "Ø Kosten"
};

// One table row: the reading's key and its cell texts in column order after the row number:
// Datum, Zählerstand, Verbrauch, Ø Monat, [Kosten, Ø Kosten,] Bemerkung.
struct ReadingRow
{
    QString Daten_ID;
    QStringList cells;

    const QString &bemerkung() const { return cells.constLast(); }
};

struct ReadingColumn
{
    QString caption;
    int width = 0; // -1: the rest of the list width, see remarkColumnWidth
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The table's columns, the row-number column "Nr" first and "Bemerkung" last.
QList<ReadingColumn> readingColumns(bool withCosts);
// Width of the last column: the list width minus the other columns and 2 pixels for the frame.
int remarkColumnWidth(int listWidth, bool withCosts);

// The rows of the table, in the query's order. Each reading is compared with the one before it;
// the first with the meter's start reading and start date. Cells that cannot be computed stay
// empty, the row stays.
QList<ReadingRow> computeReadingRows(const QList<ReadingQueryRow> &rows, bool withCosts);

// The calculation fields of one meter.
struct ReadingMeterFields
{
    int ZaehlerTyp = 0; // 1: gas meter
    QString Zusatzzahl;
    QString Brennwert;
    QString AnfangsStand;
    QString Einheit;
    QString Kosten;
    QString AnfangsDatum; // display form; empty or unconverted when the meter has none
};

inline const QString kNoReadingDataText = QStringLiteral("Keine Daten vorhanden");
inline const QString kStartDateErrorText =
    QStringLiteral("Verbrauchsberechnung nicht möglich, da ein Ablesedatum vor dem Anfangsdatum des Zählers liegt!");

struct ReadingSummary
{
    enum Outcome { NoData, Summary, StartDateError };
    Outcome outcome = NoData;
    // The status text to show: the summary line, or "Keine Daten vorhanden" for the other outcomes.
    QString text;
};

// The summary line from the meter's start to its latest reading. `rows` are the computed table
// rows (the last one is the latest reading). StartDateError when the meter's start date is not
// before the latest reading's date: the caller shows kStartDateErrorText (showStartDateError).
// Callers without a selected meter or without readable meter fields show kNoReadingDataText
// without calling this.
ReadingSummary computeReadingSummary(const ReadingMeterFields &meter, const QList<ReadingRow> &rows,
                                     const QString &currencySymbol);

// The start-date error through the message helper (error kind and sound, OK button).
void showStartDateError();

} // namespace zx
