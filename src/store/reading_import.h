#pragma once

#include "store/readings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What an import of readings needs from the file: the meters it may write to, and the one
// bulk insert of the accepted rows.
namespace zx {

class Database;

// A meter as the import matches file rows to it (by name or number) and checks readings against it.
struct ImportMeter
{
    QString id;
    QString bezeichnung;
    QString nummer;
    int typ = 0;          // 0 when the stored text is not an integer
    QString anfangsStand; // stored form
    QString anfangsDatum; // stored form
};

// Every meter in list order. Empty when tab_zaehler is missing. Throws DbError.
QList<ImportMeter> listImportMeters(Database &db);

enum class ImportWriteResult {
    Written,   // every row was inserted and committed
    Cancelled, // the caller stopped it; nothing was written
    NoTable    // tab_daten is missing; nothing was written
};

struct ImportWrite
{
    ImportWriteResult result = ImportWriteResult::Written;
    // Once committed: the rows' new keys are prefix + (firstNumber + row), in the order of the rows.
    qint64 firstNumber = 0;
    qsizetype count = 0;
    QString key(qsizetype row) const;
    QStringList keys() const;
};

// Rows to insert, made one at a time into a record the writer reuses, so that a long import does
// not hold every row a second time.
struct ReadingSource
{
    qsizetype count = 0;
    std::function<void(qsizetype row, ReadingRecord &out)> rowAt;
};

// Inserts all rows (their Daten_ID is ignored) in one transaction, with new keys that count up
// from the next free key in the order of the rows. `keepGoing(done)` is asked every few hundred
// rows and once before the commit; false rolls everything back. A failing statement rolls back
// and throws DbError, so either every row is stored or none.
ImportWrite insertReadings(Database &db, const ReadingSource &rows,
                           const std::function<bool(qsizetype done)> &keepGoing = {});
ImportWrite insertReadings(Database &db, const QList<ReadingRecord> &rows,
                           const std::function<bool(qsizetype done)> &keepGoing = {});

} // namespace zx
