#pragma once

#include "store/record_outcome.h"

#include <QString>

#include <optional>

// A meter's fields beyond tab_zaehler's columns (tab_zaehler_zusatz, one row per meter at most):
// the counter's digits, its calibration, its billing year and the day advance payments are due.
namespace zx {

class Database;

inline constexpr int kMinCounterDigits = 1;
inline constexpr int kMaxCounterDigits = 12;

struct MeterExtrasRecord
{
    QString Zaehler_ID;
    // Digits before the decimal point ("Stellen"); absent: unknown.
    std::optional<int> Stellen;
    // The last year the calibration holds ("geeicht bis"; it ends on 31.12. of that year).
    std::optional<int> GeeichtBis;
    std::optional<int> Einbaujahr; // year the meter was installed
    // Start of the billing year ("Abrechnungsbeginn"), day and month; 01.01. by default.
    int AbrechnungTag = 1;
    int AbrechnungMonat = 1;
    // Day of the month the advance payment is due; absent: not set.
    std::optional<int> AbschlagTag;
};

// Reads the extras of a meter into *extras. A meter without a row, or a file without the table,
// gives the defaults (with Zaehler_ID set) and NotFound / NoTable. A stored value out of its
// range (digits 1 to 12, years 1900 to 2200, a day/month that is no date in a leap year, a due day
// 1 to 31) is read as absent/default and counted in *damaged when given. Throws DbError.
LoadResult loadMeterExtras(Database &db, const QString &meterId, MeterExtrasRecord *extras, int *damaged = nullptr);

// Writes the extras of extras.Zaehler_ID (insert or replace) in one transaction. NoTable when the
// table is missing, NoKey for an empty key. Throws DbError (nothing written).
SaveResult saveMeterExtras(Database &db, const MeterExtrasRecord &extras);

} // namespace zx
