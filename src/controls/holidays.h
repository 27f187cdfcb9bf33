#pragma once

#include <QDate>
#include <QString>

// German public holidays and the memorial Sundays, as the month calendar marks them. Plain date
// rules: no widgets here, so the reminder and tests can use them without a window.
namespace zx {

// Highest region code; region 0 marks no regional holiday, the highest marks all of them.
constexpr int kMaxHolidayRegion = 17;

// Easter Sunday of the given year by Gauss's rule (constants of 1900-2099, used for every year).
// Invalid date when no date can be formed (year outside 1..9999).
QDate EasterSunday(int year);

// Name of the holiday on the given date for the region (0..kMaxHolidayRegion), or empty text.
// Nation-wide days and the memorial Sundays are named in every region; a regional day is named
// only where it is one. When two rules meet on one day the earlier entry of the list wins.
QString HolidayName(const QDate &date, int region);

} // namespace zx
