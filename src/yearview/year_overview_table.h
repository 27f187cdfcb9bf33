#pragma once

#include "calc/reading_report.h"
#include "calc/year_overview.h"

#include <QList>
#include <QString>
#include <QStringList>

// The year overview as every window and file shows it: the same texts on screen, on paper and in
// the CSV and office files.
namespace zx {

// The mark after a month value whose month end was interpolated, and after a sum some meters of
// an object have no value for.
inline constexpr QChar kInterpolatedMark = u'*';
inline constexpr QChar kPartialMark = u'#';

struct YearTableCell
{
    QString text;
    bool interpolated = false;
    bool partial = false;
};

struct YearTableRow
{
    QString year;                // "2024", or "2024/25" for a billing year
    QString period;              // "15.06.2024 – 14.06.2025"
    QList<YearTableCell> months; // twelve
    QString total;
    QString change; // "+12,5 %", empty without comparison
    QString unit;
};

struct YearTable
{
    QStringList monthCaptions; // twelve; the month names, from the billing month on
    QList<YearTableRow> rows;
    QStringList notes; // what the marks mean, the billing year's months
    bool anyInterpolated = false;
    bool anyPartial = false;
};

// The month abbreviation of month 1 to 12 ("Jan", "Feb", "Mär", ...).
QString monthAbbreviation(int month);

YearTable buildYearTable(const YearOverview &overview);

// The table as a readings report, for the CSV and office exports: "Nr", "Jahr", the months,
// "Summe", "Einheit", "Vorjahr"; `title` heads the info lines, the notes follow.
ReadingReport yearTableReport(const YearTable &table, const QString &title, const QStringList &infoLines);

// At most this many years stand side by side on paper.
inline constexpr int kPrintedYears = 6;
// The empty cell on paper, so that a missing month can be told from a value further right.
inline constexpr QChar kPrintedEmpty = u'–';

// The table for paper, turned: twelve months and a year do not fit across a portrait page at a
// readable size, so the months are rows and the years columns ("Monat", the years, "Einheit"),
// each unit's years in sections of at most kPrintedYears; a section after the first starts with a
// row naming its years ("Jahr", ...). Each section ends with the rows "Summe" (the unit in the
// last column) and "Vorjahr". Empty cells hold kPrintedEmpty.
ReadingReport yearTablePrintReport(const YearTable &table, const QString &title, const QStringList &infoLines);

} // namespace zx
