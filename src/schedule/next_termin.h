#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The reading schedule's rule, shared by the main program and the reminder: what an interval code
// means, the next reading date of a meter, and which of those dates are due. Qt Core and the store
// only, so the reminder carries no window of the main program.
namespace zx {

class Database;
struct ScheduleQueryRow;

// tab_zaehler.Intervall: the index of the meter editor's interval choice.
enum IntervallCode : int {
    IntervallNone = 0,
    IntervallDaily = 1,
    IntervallWeekly = 2,
    IntervallMonthly = 3,
    IntervallQuarterly = 4,
    IntervallHalfYearly = 5,
    IntervallYearly = 6,
};

// "täglich" ... "jährlich" for codes 1 to 6; empty for every other code.
QString intervallLabel(int code);

struct NextTermin
{
    QDate date;
    QString label; // intervallLabel(code)
};

// The date one interval after `base`: whole days for codes 1 and 2, calendar months for 3 to 6 (a
// day the target month lacks becomes its last day: 31.01. + 1 month = 28./29.02.). Never moved on
// towards today, so an old base date gives a date in the past. Empty when the code is not 1 to 6
// (the meter is not scheduled) or the base date is invalid.
std::optional<NextTermin> CalcNextTermin(const QDate &base, int code);

// A stored integer as the schedule reads it (blanks around allowed, optional sign); empty for
// anything else.
std::optional<int> readStoredInteger(const QString &text);
// The reminder flag counts as on only when its text is an integer equal to 1.
bool isErinnerungOn(const QString &stored);

// A reading is due on its date and every day after it.
inline bool isDue(const QDate &next, const QDate &today)
{
    return today >= next;
}

// One listed meter: its next reading date and what the lists show of it.
struct TerminRow
{
    QString zaehlerId;
    QDate date;
    QString bezeichnung;
    QString objekt;
    QString standort;
    QString intervallLabel;
};

enum class TerminFilter { All, WithErinnerung };

// The scheduled meters among the query rows, earliest date first (rows of one date keep the
// query's order). A meter is left out when the filter asks for the reminder and it is off, when its
// base date (latest reading, else start date) is no date, or when its interval is not 1 to 6. An
// unusable latest reading is not replaced by the start date.
QList<TerminRow> scheduleRows(const QList<ScheduleQueryRow> &rows, TerminFilter filter);

// scheduleRows over all meters of the database. Throws DbError.
QList<TerminRow> loadTermine(Database &db, TerminFilter filter);

// The meters with the reminder on whose next date is today or earlier, earliest first. Throws DbError.
QList<TerminRow> dueTermine(Database &db, const QDate &today);

} // namespace zx
