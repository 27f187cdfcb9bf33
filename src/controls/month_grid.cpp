/*
 * Computes the month calendar's geometry: `layout` fills one cell record per day with position,
 * Sunday-or-holiday flag, today and chosen marks and a hint, and the row, week-number, hit-test
 * and fixed-part queries read what `layout` stored. `hitTest` checks the fixed parts in a set
 * order and falls back to the day cells, so `layout` must run before days can be found.
 */
#include "controls/month_grid.h"

#include "controls/holidays.h"
#include "controls/locale_names.h"

namespace zx {

namespace {

// "05. April 2015"
QString dayMonthYear(const QDate &date)
{
    // "dd" pads the day to two digits, so the 5th reads "05.".
    return date.toString(QStringLiteral("dd")) + QStringLiteral(". ") + displayLocale().monthName(date.month()) +
           QLatin1Char(' ') + QString::number(date.year());
}

// Monday-first column of the month's first day.
int firstColumn(int year, int month)
{
    // Qt numbers Monday 1 to Sunday 7, so Monday gives column 0 and Sunday column 6.
    return QDate(year, month, 1).dayOfWeek() - 1;
}

} // namespace

void MonthGrid::layout(int year, int month, int region, bool showKW, const QDate &today, const QDate &chosen)
{
    m_year = year;
    m_month = month;
    m_showKW = showKW;
    m_daysInMonth = QDate(year, month, 1).daysInMonth();
    const int offset = firstColumn(year, month);
    // The grid moves right to leave room for the week-number column when it is shown.
    const int left = showKW ? 26 : 6;
    const QLocale loc = displayLocale();

    for (int d = 1; d <= 31; ++d) {
        MonthDay &item = m_days[d - 1];
        if (d > m_daysInMonth) {
            // Days past the month's end are reset, so cells left from a longer month vanish.
            item = MonthDay();
            continue;
        }
        const QDate date(year, month, d);
        const int cell = offset + d - 1;
        // E.g. April 2015 starts on a Wednesday, offset 2; day 5 takes cell 6, column 6 and row 0,
        // so with week numbers its cell starts at x 146, y 40.
        item.rect = QRect(left + (cell % 7) * kCellSize, kGridTop + (cell / 7) * kCellSize, kCellSize, kCellSize);
        item.holiday = HolidayName(date, region);
        // Holidays share the Sunday colour whatever weekday they fall on.
        item.sunday = cell % 7 == 6 || !item.holiday.isEmpty();
        item.today = date == today;
        item.chosen = date == chosen;
        item.hint = loc.dayName(date.dayOfWeek()) + QStringLiteral(", ") + dayMonthYear(date);
        if (!item.holiday.isEmpty())
            item.hint += QLatin1Char('\n') + item.holiday;
    }
}

const MonthDay &MonthGrid::day(int day) const
{
    // Days outside the month get one shared empty record.
    static const MonthDay none;
    return day >= 1 && day <= m_daysInMonth ? m_days[day - 1] : none;
}

int MonthGrid::rowCount() const
{
    // Rounded-up row count, e.g. a 31-day month starting on Sunday gives (6 + 31 + 6) / 7 = 6
    // rows.
    return (firstColumn(m_year, m_month) + m_daysInMonth + 6) / 7;
}

int MonthGrid::weekNumberOfRow(int row) const
{
    const QDate first(m_year, m_month, 1);
    // The week number of the row's Monday, which may lie in the month before.
    return first.addDays(-firstColumn(m_year, m_month) + 7 * row).weekNumber();
}

QRect MonthGrid::weekNumberRect(int row) const
{
    return QRect(0, kGridTop + 2 + row * kCellSize, 22, kCellSize);
}

QRect MonthGrid::weekdayHeadRect(int column) const
{
    return QRect((m_showKW ? 30 : 8) + column * kCellSize, 22, kCellSize, 20);
}

// Scans the month's day cells in order; 0 when no cell holds the point.
int MonthGrid::dayAt(const QPoint &pos) const
{
    for (int d = 1; d <= m_daysInMonth; ++d)
        if (m_days[d - 1].rect.contains(pos))
            return d;
    return 0;
}

QSize MonthGrid::size(bool showKW, bool showTodayLink)
{
    return QSize(showKW ? kWidthWithKW : kWidthWithoutKW, showTodayLink ? kHeightWithLink : kHeightWithoutLink);
}

QRect MonthGrid::backButtonRect(const QSize &)
{
    return QRect(2, 4, 20, 20);
}

QRect MonthGrid::forwardButtonRect(const QSize &size)
{
    return QRect(size.width() - 18, 4, 20, 20);
}

QRect MonthGrid::captionStripRect(const QSize &size)
{
    return QRect(18, 0, size.width() - 36, 19);
}

QRect MonthGrid::todayLinkRect(const QSize &size)
{
    return QRect(4, size.height() - 22, size.width() - 8, 18);
}

QRect MonthGrid::quickPanelRect(const QSize &size, bool showTodayLink)
{
    return QRect(3, 20, size.width() - 6, size.height() - (showTodayLink ? 40 : 22));
}

MonthGrid::Hit MonthGrid::hitTest(const QPoint &pos, const QSize &size, bool showNaviButtons, bool showTodayLink,
                                  bool quickOpen) const
{
    if (!QRect(QPoint(0, 0), size).contains(pos))
        return Hit();
    if (showNaviButtons) {
        // The buttons are tested before the caption strip, which they overlap at its ends.
        if (backButtonRect(size).contains(pos))
            return {Part::Back, 0};
        if (forwardButtonRect(size).contains(pos))
            return {Part::Forward, 0};
    }
    if (captionStripRect(size).contains(pos))
        return {Part::Caption, 0};
    if (showTodayLink && todayLinkRect(size).contains(pos))
        return {Part::Link, 0};
    // While the quick choice is open, day cells are never hit: only its panel or nothing.
    if (quickOpen)
        return quickPanelRect(size, showTodayLink).contains(pos) ? Hit{Part::QuickPanel, 0} : Hit();
    if (const int d = dayAt(pos))
        return {Part::Day, d};
    return Hit();
}

} // namespace zx
