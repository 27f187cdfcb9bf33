#pragma once

#include "calc/reading_table.h"
#include "store/meters.h"
#include "store/readings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The readings report of one meter: what the main window's table shows and what the printed
// report, the exports and the charts take from it. Built once per fill; consumers hold a shared
// copy, so a later fill cannot change a report that is being printed or exported.
namespace zx {

class Database;

struct ReadingReport
{
    QString meterId;
    QString currency;      // the currency symbol the summary and the info lines use
    bool withCosts = true; // whether the Kosten columns are part of the table
    bool read = false;     // a meter was given and tab_daten exists, so the readings were read
    // The meter as stored, with its object's name; absent when it cannot be read.
    std::optional<MeterInfoRecord> meter;
    // The lines that describe the meter at the head of the report and the exports; empty when the
    // meter cannot be read.
    QStringList infoLines;
    // "Nr" first, "Bemerkung" last; a row's cells follow the columns after "Nr".
    QList<ReadingColumn> columns;
    QList<ReadingRow> rows;
    ReadingSummary summary{ReadingSummary::NoData, kNoReadingDataText};
};

using ReadingReportPtr = std::shared_ptr<const ReadingReport>;

// The info lines of a meter: its name, "Zählernummer: ", "Zählerstand: ", and when present
// "Kosten pro Einheit: <cost> <currency>" (two decimals), "Datum: ", "Objekt: ", "Standort: ".
QStringList meterInfoLines(const MeterInfoRecord &meter, const QString &currency);

// Reads and computes the report of a meter (nothing but the columns for an empty key).
// `alreadyRead` is the meter's readings query when it was read beforehand. The info lines stay
// empty when the meter's record cannot be read; a failing readings query throws DbError.
ReadingReport buildReadingReport(Database &db, const QString &meterId, bool withCosts, const QString &currency,
                                 std::optional<QList<ReadingQueryRow>> alreadyRead = std::nullopt);

// The report of a meter with its rows left compact where they can be (see buildLazyReadingTable):
// `head` is the report without rows when `compact` holds them, else the whole report.
struct LazyReadingReport
{
    ReadingReport head;
    std::shared_ptr<const CompactReadingTable> compact;

    // The whole report: the head with the rows made from the compact table.
    ReadingReport whole() const;
};

LazyReadingReport buildLazyReadingReport(Database &db, const QString &meterId, bool withCosts, const QString &currency,
                                         std::optional<CompactReadings> alreadyRead = std::nullopt);

} // namespace zx
