/*
 * Turns stored meter rows into the reading schedule. An interval code is read from text and mapped
 * to a label and a date step, and each meter's next date is one step past its latest reading or,
 * without one, its start date. scheduleRows filters and sorts rows already fetched. loadTermine
 * feeds it the store's query, and dueTermine keeps only the reminder meters whose date has come.
 */
#include "schedule/next_termin.h"

#include "platform/date_text.h"
#include "store/schedule_query.h"

#include <algorithm>

namespace zx {

QString intervallLabel(int code)
{
    switch (code) {
    case IntervallDaily:
        return QStringLiteral("täglich");
    case IntervallWeekly:
        return QStringLiteral("wöchentlich");
    case IntervallMonthly:
        return QStringLiteral("monatlich");
    case IntervallQuarterly:
        return QStringLiteral("vierteljährlich");
    case IntervallHalfYearly:
        return QStringLiteral("halbjährlich");
    case IntervallYearly:
        return QStringLiteral("jährlich");
    default:
        return QString();
    }
}

std::optional<NextTermin> CalcNextTermin(const QDate &base, int code)
{
    if (!base.isValid())
        return std::nullopt;
    QDate next;
    switch (code) {
    case IntervallDaily:
        next = base.addDays(1);
        break;
    case IntervallWeekly:
        next = base.addDays(7);
        break;
    // QDate::addMonths keeps the day and falls back to the month's last day where it is shorter.
    case IntervallMonthly:
        next = base.addMonths(1);
        break;
    case IntervallQuarterly:
        next = base.addMonths(3);
        break;
    case IntervallHalfYearly:
        next = base.addMonths(6);
        break;
    case IntervallYearly:
        // Example: 29.02.2024 plus 12 months gives 28.02.2025, because the day is clipped the same
        // way as in the other month steps.
        next = base.addMonths(12);
        break;
    default:
        return std::nullopt;
    }
    // A step can leave QDate's valid range and give an invalid date; the meter is then treated as
    // unscheduled instead of being listed without a date.
    if (!next.isValid())
        return std::nullopt;
    return NextTermin{next, intervallLabel(code)};
}

std::optional<int> readStoredInteger(const QString &text)
{
    bool ok = false;
    // toInt rejects fractions and inner blanks, so " 3 " gives 3 while "3.0" or an empty text give
    // none.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

bool isErinnerungOn(const QString &stored)
{
    // An empty optional never equals 1, so blank or non-numeric text means off, while " 1 " counts
    // as on.
    return readStoredInteger(stored) == 1;
}

QList<TerminRow> scheduleRows(const QList<ScheduleQueryRow> &rows, TerminFilter filter)
{
    QList<TerminRow> out;
    for (const ScheduleQueryRow &r : rows) {
        if (filter == TerminFilter::WithErinnerung && !isErinnerungOn(r.erinnerung))
            continue;
        // A latest reading of only blanks counts as absent and the start date is used instead. A
        // non-blank reading that fails to parse drops the row below and is not replaced.
        const QString baseText = r.leseDatum.trimmed().isEmpty() ? r.anfangsDatum : r.leseDatum;
        QString display;
        if (!storedDateToDisplay(baseText, &display))
            continue;
        // The stored text is converted to the display form and parsed from there, so both steps
        // must accept the value.
        const QDate base = parseDisplayDate(display);
        if (!base.isValid())
            continue;
        const std::optional<int> code = readStoredInteger(r.intervall);
        if (!code)
            continue;
        const std::optional<NextTermin> next = CalcNextTermin(base, *code);
        if (!next)
            continue;
        out.append(TerminRow{r.zaehlerId, next->date, r.bezeichnung, r.objekt, r.standort, next->label});
    }
    std::stable_sort(out.begin(), out.end(), [](const TerminRow &a, const TerminRow &b) { return a.date < b.date; });
    return out;
}

QList<TerminRow> loadTermine(Database &db, TerminFilter filter)
{
    return scheduleRows(queryScheduleRows(db), filter);
}

QList<TerminRow> dueTermine(Database &db, const QDate &today)
{
    QList<TerminRow> due = loadTermine(db, TerminFilter::WithErinnerung);
    // Rows with a date after today are removed; a date equal to today stays, because isDue
    // compares with >=.
    due.removeIf([&today](const TerminRow &row) { return !isDue(row.date, today); });
    return due;
}

} // namespace zx
