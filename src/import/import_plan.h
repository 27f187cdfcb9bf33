#pragma once

#include "calc/decimal.h"
#include "import/import_source.h"
#include "store/reading_import.h"
#include "store/readings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What an import would store: which column holds what, and every row of the file with what
// becomes of it. Nothing here writes; the dialog shows the plan and the store writes its
// accepted rows.
namespace zx::import {

struct ColumnMapping
{
    int datum = -1; // column index, -1 when not taken
    int stand = -1;
    int bemerkung = -1;
    int zaehler = -1; // the meter by name or number, for files with several meters
};

struct SheetLayout
{
    int headerRow = -1;      // index into the sheet's rows of the captions, -1 when there are none
    QStringList columnNames; // "A: Datum" etc., one per column
    ColumnMapping mapping;
    // The file is the program's own CSV export: its readings are rounded as the table shows them.
    bool ownExport = false;
};

// Finds the captions (the program's own export and the usual names of other programs) and maps
// the columns by them; without captions by what the first rows hold.
SheetLayout guessLayout(const ImportSheet &sheet);

enum class RowStatus {
    Ok,
    Duplicate,     // the meter already has this reading (same date and reading), or an earlier row has
    NoDate,        // the date cell is empty
    InvalidDate,   // no date of a known form, or a day that does not exist
    InvalidNumber, // the reading is empty or no number
    UnknownMeter,  // the meter column names no meter of the file
    Lower,         // lower than the reading before it: imported only when ticked
    Unstorable     // the remark holds characters the database cannot hold: imported (as "?") only when ticked
};

// The German status the preview shows.
QString statusText(RowStatus status);
// Rows with these statuses are imported when the user ticks them.
inline bool needsTick(RowStatus s)
{
    return s == RowStatus::Lower || s == RowStatus::Unstorable;
}

struct PlannedRow
{
    int line = 0;
    QString meterId;
    QString dateText; // as in the file, for rows whose date is not taken
    QDate date;
    QString standText;
    std::optional<Decimal> stand;
    QString bemerkung; // stored form (line breaks CR LF)
    RowStatus status = RowStatus::Ok;
    bool ticked = false;

    bool imported() const { return status == RowStatus::Ok || (needsTick(status) && ticked); }
};

struct ImportPlan
{
    QList<PlannedRow> rows;
};

struct PlanCounts
{
    qsizetype rows = 0;
    qsizetype toImport = 0;
    qsizetype duplicate = 0;
    qsizetype noDate = 0;
    qsizetype invalidDate = 0;
    qsizetype invalidNumber = 0;
    qsizetype unknownMeter = 0;
    qsizetype lower = 0;
    qsizetype unstorable = 0;
};
PlanCounts countPlan(const ImportPlan &plan);

// The rows after the captions, each with its status. Rows go to `targetMeterId`, or with a meter
// column to the meter named there (number first, then name). `readingsOf` gives a meter's stored
// readings (asked once per meter). Throws what readingsOf throws.
ImportPlan planImport(const ImportSheet &sheet, const SheetLayout &layout, const QString &targetMeterId,
                      const QList<ImportMeter> &meters,
                      const std::function<QList<ReadingQueryRow>(const QString &meterId)> &readingsOf);

// The rows to store, in file order.
QList<ReadingRecord> acceptedRecords(const ImportPlan &plan);
// The same, made one at a time as the store writes them; valid while `plan` lives unchanged.
ReadingSource acceptedReadings(const ImportPlan &plan);

// True when the database would keep `text` as it is (no character becomes "?").
bool storable(const QString &text);

} // namespace zx::import
