#include "controls/holidays.h"

#include <initializer_list>

namespace zx {

namespace {

// Regions that keep a regional holiday, as a bit set over the region codes.
constexpr quint32 regions(std::initializer_list<int> codes)
{
    quint32 bits = 0;
    for (int c : codes)
        bits |= 1u << c;
    return bits;
}

constexpr quint32 Everywhere = 0xFFFFFFFFu;

struct Holiday
{
    QDate date;
    const char16_t *name;
    quint32 regionBits;
};

// The fourth Sunday of Advent: the Sunday before Christmas Day (18 December when Christmas is a
// Sunday itself). Qt counts Monday = 1 .. Sunday = 7, which gives exactly that distance.
QDate fourthAdvent(int year)
{
    const QDate christmas(year, 12, 25);
    return christmas.addDays(-christmas.dayOfWeek());
}

} // namespace

QDate EasterSunday(int year)
{
    if (year < 1 || year > 9999)
        return QDate();
    const int a = year % 19;
    const int b = year % 4;
    const int c = year % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    int month = 3;
    int day = d + e + 22;
    if (day > 31) {
        month = 4;
        day = d + e - 9;
    }
    if (month == 4 && day == 26)
        day = 19;
    else if (month == 4 && day == 25 && d == 28 && e == 6 && a > 10)
        day = 18;
    return QDate(year, month, day);
}

QString HolidayName(const QDate &date, int region)
{
    if (!date.isValid())
        return QString();
    const int year = date.year();
    const QDate easter = EasterSunday(year);
    if (!easter.isValid())
        return QString();
    const QDate advent = fourthAdvent(year);

    // Order matters: the first entry that matches the date decides, even when it is regional and
    // the region does not keep it.
    const Holiday list[] = {
        {easter.addDays(-2), u"Karfreitag", Everywhere},
        {easter, u"Ostersonntag", Everywhere},
        {easter.addDays(1), u"Ostermontag", Everywhere},
        {easter.addDays(39), u"Christi Himmelfahrt", Everywhere},
        {easter.addDays(49), u"Pfingstsonntag", Everywhere},
        {easter.addDays(50), u"Pfingstmontag", Everywhere},
        {QDate(year, 1, 1), u"Neujahr", Everywhere},
        {QDate(year, 5, 1), u"Maifeiertag", Everywhere},
        {QDate(year, 10, 3), u"Tag der Deutschen Einheit", Everywhere},
        {QDate(year, 12, 25), u"1. Weihnachtsfeiertag", Everywhere},
        {QDate(year, 12, 26), u"2. Weihnachtsfeiertag", Everywhere},
        {advent.addDays(-28), u"Totensonntag", Everywhere},
        {advent.addDays(-35), u"Volkstrauertag", Everywhere},
        {QDate(year, 11, 1), u"Allerheiligen", regions({1, 2, 10, 11, 12, 17})},
        {advent.addDays(-32), u"Buß- und Bettag", regions({13, 17})},
        {easter.addDays(60), u"Fronleichnam", regions({3, 10, 13, 16, 17})},
        {QDate(year, 1, 6), u"Heilige 3 Könige", regions({1, 2, 14, 17})},
        {QDate(year, 8, 15), u"Mariä Himmelfahrt", regions({2, 12, 17})},
        {QDate(year, 10, 31), u"Reformationstag", regions({4, 8, 13, 14, 16, 17})},
    };

    for (const Holiday &h : list) {
        if (h.date != date)
            continue;
        const bool kept = h.regionBits == Everywhere ||
                          (region >= 0 && region <= kMaxHolidayRegion && (h.regionBits & (1u << region)));
        return kept ? QString::fromUtf16(h.name) : QString();
    }
    return QString();
}

} // namespace zx
