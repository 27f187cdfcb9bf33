#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The program's fixed number, date and time formats. They do not follow the user's regional
// settings: readings are entered and shown with a decimal comma and four-digit years everywhere.
namespace zx {

inline constexpr QLatin1StringView kShortDateFormat{"dd.MM.yyyy"};
inline constexpr QLatin1StringView kLongDateFormat{"dddd, d. MMMM yyyy"};
inline constexpr QLatin1StringView kShortTimeFormat{"hh:mm"};
inline constexpr QLatin1StringView kLongTimeFormat{"hh:mm:ss"};

// Called once at start-up, after the application object exists and before any window is built.
// Makes the German locale the default (decimal comma, German month and day names, no digit
// grouping) and puts the C library's number conversions back to the "C" locale, which the
// application object had switched to the user's.
void applyProgramFormats();

// The program's locale: German, without digit grouping. Use it for month and day names; numbers
// and dates are formatted with the explicit functions instead.
const QLocale &programLocale();

// "Montag, 5. März 2024".
QString formatLongDate(const QDate &date);
// "hh:mm" and "hh:mm:ss".
QString formatShortTime(const QTime &time);
QString formatLongTime(const QTime &time);

// Amount with two decimals, a blank and the currency symbol: "12,90 €", "-3,00 €".
QString formatCurrency(double amount, const QString &symbol);

} // namespace zx
