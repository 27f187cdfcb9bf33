#pragma once

#include <QDate>
#include <QString>

// The two text forms of a date: shown and entered as "dd.mm.yyyy", stored as "yyyy-mm-dd".
namespace zx {

// "dd.MM.yyyy", whatever the user's locale (the German short date has a two-digit year).
QString dateToDisplay(const QDate &date);
// "yyyy-MM-dd"; empty for an invalid date (callers store NULL then).
QString dateToStored(const QDate &date);

// Reads a date in display form: day, month, four-digit year separated by "."; one or two digits
// for day and month. Blanks around are ignored. Invalid date on failure.
QDate parseDisplayDate(const QString &text);
// Reads a date in stored form: year, month, day separated by "-". Invalid date on failure.
QDate parseStoredDate(const QString &text);
// Display form first, then stored form.
QDate readDate(const QString &text);

// Stored (or display) date text to display text. On failure returns false and leaves *display as it was.
bool storedDateToDisplay(const QString &text, QString *display);

} // namespace zx
