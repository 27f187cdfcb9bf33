#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

// The month calendar's layout as plain values: which cell each day takes, its colour class and
// hint, the week numbers and the rectangles of every fixed part. Qt Core only, so the layout is
// tested without a window; the widget paints and hit-tests with it.
namespace zx {

struct MonthDay
{
    QRect rect;
    bool sunday = false; // Sunday or holiday: painted in the Sunday colour
    bool today = false;
    bool chosen = false;
    QString holiday;
    QString hint; // "Freitag, 01. Januar 2016", plus a line with the holiday
};

class MonthGrid
{
public:
    static constexpr int kCellSize = 20;
    static constexpr int kWidthWithKW = 180;
    static constexpr int kWidthWithoutKW = 166;
    static constexpr int kHeightWithLink = 180;
    static constexpr int kHeightWithoutLink = 174;
    static constexpr int kGridTop = 40;

    // The painted parts a position can fall on. Quick choice labels are sized by the font, so only
    // the widget finds them; here the whole open quick choice is one panel.
    enum class Part { None, Back, Forward, Caption, Day, Link, QuickLabel, QuickPanel };
    struct Hit
    {
        Part part = Part::None;
        int index = 0; // day number (quick label index in the widget)
        bool operator==(const Hit &) const = default;
    };

    // Lays out the month; `chosen` is highlighted when it falls in the month (pass an invalid date
    // for no highlight), `today` is framed.
    void layout(int year, int month, int region, bool showKW, const QDate &today, const QDate &chosen);

    int year() const { return m_year; }
    int month() const { return m_month; }
    bool showKW() const { return m_showKW; }
    int daysInMonth() const { return m_daysInMonth; }
    // The day's cell; an empty one for a day outside the month.
    const MonthDay &day(int day) const;
    int rowCount() const;
    int weekNumberOfRow(int row) const;
    QRect weekNumberRect(int row) const;
    QRect weekdayHeadRect(int column) const;
    // The day whose cell holds the position, or 0.
    int dayAt(const QPoint &pos) const;

    static QSize size(bool showKW, bool showTodayLink);
    static QRect backButtonRect(const QSize &size);
    static QRect forwardButtonRect(const QSize &size);
    static QRect captionStripRect(const QSize &size);
    static QRect todayLinkRect(const QSize &size);
    static QRect quickPanelRect(const QSize &size, bool showTodayLink);

    // The part under the position for a calendar of `size`; buttons and link only where shown.
    Hit hitTest(const QPoint &pos, const QSize &size, bool showNaviButtons, bool showTodayLink, bool quickOpen) const;

private:
    int m_year = 2000;
    int m_month = 1;
    bool m_showKW = true;
    int m_daysInMonth = 0;
    std::array<MonthDay, 31> m_days;
};

} // namespace zx
