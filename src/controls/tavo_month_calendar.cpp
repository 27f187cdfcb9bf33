/*
 * Implements a painted, fixed-size month calendar. The widget keeps the shown month and year, the
 * chosen date and a few display flags. Every change that affects the days goes through layoutMonth
 * or layoutItems, which hand this state to zx::MonthGrid. Painting, hit testing and tooltips then
 * read the day rectangles, hints and flags back from the grid. A click acts only when the release
 * lands on the part that was pressed, and the keyboard drives the same month and day steps. A
 * timer re-checks the current date so the today frame and link follow a change of day.
 */
#include "controls/tavo_month_calendar.h"

#include "controls/holidays.h"
#include "controls/locale_names.h"
#include "controls/tavo_month_calendar_p.h"
#include "platform/clock.h"
#include "platform/date_text.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace {

// Poll interval for a change of the current date; the today link and frame follow a new day within
// at most this long.
constexpr int kTodayCheckMs = 5000;

// Column heads in grid order, Monday first; index 6 is Sunday and is painted in the Sunday colour.
const QString kWeekdayHeads[7] = {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                  QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                  QStringLiteral("So")};

// The original sizes are points at 96 dpi; pixel sizes keep the fixed layout whatever the screen.
QFont arial(int points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    // Points become pixels at 96 per inch, rounded: 10 points gives 13 px and 12 points gives 16
    // px.
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    f.setBold(bold);
    return f;
}

// "05. April 2015"
QString dayMonthYear(const QDate &date)
{
    // The month name comes from the display locale, and the day is zero-padded by the "dd" format.
    const QLocale loc = zx::displayLocale();
    return date.toString(QStringLiteral("dd")) + QStringLiteral(". ") + loc.monthName(date.month()) + QLatin1Char(' ') +
           QString::number(date.year());
}

int clampedDay(int day, int month, int year)
{
    // Caps the day at the month's last day, so 31 in February 2015 becomes 28; values below 1
    // become 1.
    const int last = QDate(year, month, 1).daysInMonth();
    return qBound(1, day, last);
}

} // namespace

// ---------------------------------------------------------------------------------------------

TTavoMonthCalendar::TTavoMonthCalendar(QWidget *parent) : QWidget(parent)
{
    installMonthCalendarAccessibility();

    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking lets mouseMoveEvent follow the pointer without a pressed button, which drives
    // the hover highlight and the hand cursor.
    setMouseTracking(true);
    // Allowed because paintEvent fills the whole rectangle before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(arial(10));

    m_todayTimer = new QTimer(this);
    m_todayTimer->setInterval(kTodayCheckMs);
    connect(m_todayTimer, &QTimer::timeout, this, &TTavoMonthCalendar::checkToday);
    // The timer runs from construction because the today link is shown by default;
    // setShowTodayLink stops it and restarts it.
    m_todayTimer->start();

    const QDate today = zx::today();
    m_linkDate = today;
    m_calDate = today;
    m_month = today.month();
    m_year = today.year();
    // A non-negative item index makes the first layout highlight today as the chosen date.
    m_itemIndex = today.day();
    updateSize();
    layoutMonth();
}

TTavoMonthCalendar::~TTavoMonthCalendar() = default;

void TTavoMonthCalendar::setMonth(int month)
{
    // Out-of-range and unchanged values return without a relayout. The chosen date is left alone,
    // so after this it may lie outside the shown month.
    if (month < 1 || month > 12 || month == m_month)
        return;
    m_month = month;
    layoutMonth();
}

void TTavoMonthCalendar::setYear(int year)
{
    if (year < 1 || year > 9999 || year == m_year)
        return;
    m_year = year;
    layoutMonth();
}

void TTavoMonthCalendar::setCalDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // Compared before the assignment. The layout is redone even for an equal date, which also
    // closes an open quick choice, but changed() fires only for a new date.
    const bool differs = date != m_calDate;
    m_calDate = date;
    m_month = date.month();
    m_year = date.year();
    // Setting the item index to the day brings back a highlight hidden by setItemIndex(-1).
    m_itemIndex = date.day();
    layoutMonth();
    if (differs)
        emit changed(m_calDate);
}

void TTavoMonthCalendar::setItemIndex(int day)
{
    // With a negative day, layoutItems passes an invalid date as the chosen one, which hides the
    // highlight; the relayout happens only if the highlight was visible.
    if (day < 0) {
        if (m_itemIndex >= 0) {
            m_itemIndex = -1;
            layoutMonth();
        }
        return;
    }
    // Day 0 and days past the month's end are ignored; for example, day 31 while April is shown
    // does nothing.
    if (day >= 1 && day <= m_grid.daysInMonth())
        setCalDate(QDate(m_year, m_month, day));
}

QString TTavoMonthCalendar::caption() const
{
    // Uses the standalone month name, the form used without a day number.
    return zx::displayLocale().standaloneMonthName(m_month) + QLatin1Char(' ') + QString::number(m_year);
}

void TTavoMonthCalendar::setFrame(bool on)
{
    if (on == m_frame)
        return;
    m_frame = on;
    layoutMonth();
}

void TTavoMonthCalendar::setShowKW(bool on)
{
    if (on == m_showKW)
        return;
    m_showKW = on;
    updateSize();
    layoutMonth();
}

void TTavoMonthCalendar::setShowNaviButtons(bool on)
{
    if (on == m_showNaviButtons)
        return;
    m_showNaviButtons = on;
    update();
}

void TTavoMonthCalendar::setShowTodayLink(bool on)
{
    if (on == m_showTodayLink)
        return;
    m_showTodayLink = on;
    // checkToday runs first so the link names the current day at once rather than after the next
    // timer tick.
    if (on) {
        checkToday();
        m_todayTimer->start();
    } else {
        m_todayTimer->stop();
    }
    // The link strip is part of sizeHint, so the fixed size is set again.
    updateSize();
    update();
}

void TTavoMonthCalendar::setShowFocusFrame(bool on)
{
    if (on == m_showFocusFrame)
        return;
    m_showFocusFrame = on;
    update();
}

void TTavoMonthCalendar::setRegion(int region)
{
    // The accepted range is 0 to zx::kMaxHolidayRegion; the relayout marks the new region's
    // holidays.
    if (region < 0 || region > zx::kMaxHolidayRegion || region == m_region)
        return;
    m_region = region;
    layoutMonth();
}

void TTavoMonthCalendar::setCalendarColors(const TMonthCalendarColors &colors)
{
    // Equal sets skip the repaint. Colours affect only painting, so no relayout is needed.
    if (colors == m_colors)
        return;
    m_colors = colors;
    update();
}

bool TTavoMonthCalendar::IsDateInMonth(const QDate &date) const
{
    return date.isValid() && date.year() == m_year && date.month() == m_month;
}

void TTavoMonthCalendar::showMonth(int month, int year)
{
    m_month = month;
    m_year = year;
    // Moves the chosen date into the new month through setCalDate, which may emit changed() before
    // monthChanged() below. For example, going back one month from 31 March 2015 chooses 28
    // February 2015.
    setChosenClamped(month, year);
    layoutMonth();
    emit monthChanged(m_month, m_year);
}

// The chosen date follows the shown month, keeping its day number where the month has it.
void TTavoMonthCalendar::setChosenClamped(int month, int year)
{
    // Without a valid chosen date, the first of the month is taken.
    const int day = m_calDate.isValid() ? m_calDate.day() : 1;
    setCalDate(QDate(year, month, clampedDay(day, month, year)));
}

void TTavoMonthCalendar::monthBack()
{
    // While the quick choice is open, the back arrow steps it back (years to months, months to
    // closed) instead of changing the month.
    if (m_quickMode == QuickYears) {
        m_quickMode = QuickMonths;
        update();
        return;
    }
    if (m_quickMode == QuickMonths) {
        m_quickMode = QuickClosed;
        update();
        return;
    }
    // Stops at January of year 1, the earliest month that setYear accepts.
    if (m_month == 1 && m_year <= 1)
        return;
    if (m_month == 1)
        showMonth(12, m_year - 1);
    else
        showMonth(m_month - 1, m_year);
}

void TTavoMonthCalendar::monthForward()
{
    // The forward arrow steps an open quick choice the other way: months to years, years to
    // closed.
    if (m_quickMode == QuickMonths) {
        m_quickMode = QuickYears;
        update();
        return;
    }
    if (m_quickMode == QuickYears) {
        m_quickMode = QuickClosed;
        update();
        return;
    }
    // Stops at December 9999, the last month that setYear accepts.
    if (m_month == 12 && m_year >= 9999)
        return;
    if (m_month == 12)
        showMonth(1, m_year + 1);
    else
        showMonth(m_month + 1, m_year);
}

// The arrow keys move the chosen day, into the next or previous month where the step leads.
void TTavoMonthCalendar::moveDay(int days)
{
    // For example, 30 April plus 7 gives 7 May, a date in another month, so monthChanged() fires
    // after the move.
    const QDate target = m_calDate.addDays(days);
    if (!target.isValid() || target.year() < 1 || target.year() > 9999)
        return;
    // Compared before setCalDate, because setCalDate overwrites m_month and m_year with the
    // target's.
    const bool otherMonth = target.month() != m_month || target.year() != m_year;
    // setCalDate emits changed(), and a handler may delete the calendar; the guard keeps the emit
    // below from touching a destroyed object.
    const QPointer<TTavoMonthCalendar> alive(this);
    setCalDate(target);
    if (alive && otherMonth)
        emit monthChanged(m_month, m_year);
}

void TTavoMonthCalendar::gotoToday()
{
    setCalDate(zx::today());
}

void TTavoMonthCalendar::stepQuickMode()
{
    switch (m_quickMode) {
    case QuickClosed:
        m_quickMode = QuickMonths;
        break;
    case QuickMonths:
        m_quickMode = QuickYears;
        break;
    case QuickYears:
        m_quickMode = QuickClosed;
        break;
    }
    // Clearing the hover drops a highlight on a day or label that the panel switch has replaced.
    m_hover = Hit();
    update();
    notifyAccessibility();
}

QStringList TTavoMonthCalendar::quickLabels() const
{
    QStringList labels;
    if (m_quickMode == QuickMonths) {
        const QLocale loc = zx::displayLocale();
        for (int m = 1; m <= 12; ++m)
            labels << loc.standaloneMonthName(m, QLocale::ShortFormat);
    } else if (m_quickMode == QuickYears) {
        // Twelve years, from six before to five after the shown year: with 2015 shown, the labels
        // run from 2009 to 2020.
        for (int y = m_year - 6; y <= m_year + 5; ++y)
            labels << QString::number(y);
    }
    return labels;
}

void TTavoMonthCalendar::clickQuickLabel(int index)
{
    // The mode is saved before closing so the index can be read as a month or as a year offset. In
    // years mode with 2015 shown, index 3 is 2012, matching the label list.
    const QuickMode mode = m_quickMode;
    m_quickMode = QuickClosed;
    m_hover = Hit();
    if (mode == QuickMonths) {
        showMonth(index + 1, m_year);
    } else if (mode == QuickYears) {
        const int year = m_year - 6 + index;
        // Years outside 1..9999 are dropped, but the panel still closes.
        if (year >= 1 && year <= 9999)
            showMonth(m_month, year);
    }
    update();
}

void TTavoMonthCalendar::checkToday()
{
    const QDate today = zx::today();
    // Compared with the date the link names, so a relayout happens only once per change of day.
    if (today == m_linkDate)
        return;
    m_linkDate = today;
    layoutItems(); // moves the today frame without closing an open quick choice
    update();
}

bool TTavoMonthCalendar::isCurrentMonth() const
{
    const QDate today = zx::today();
    // Reads the live date rather than m_linkDate, so the caption colours can switch before the
    // timer notices the new day.
    return today.year() == m_year && today.month() == m_month;
}

void TTavoMonthCalendar::updateSize()
{
    // The widget never grows or shrinks with its layout, which lets painting and hit testing use
    // fixed pixel positions.
    setFixedSize(sizeHint());
}

QSize TTavoMonthCalendar::sizeHint() const
{
    return zx::MonthGrid::size(m_showKW, m_showTodayLink);
}

void TTavoMonthCalendar::layoutMonth()
{
    // Any relayout of the month closes the quick choice, so every setter that calls this closes it
    // too.
    m_quickMode = QuickClosed;
    layoutItems();
    update();
    notifyAccessibility();
}

void TTavoMonthCalendar::layoutItems()
{
    // While the highlight is hidden, an invalid date is passed as the chosen one; today is read
    // anew at every layout.
    m_grid.layout(m_year, m_month, m_region, m_showKW, zx::today(), m_itemIndex >= 0 ? m_calDate : QDate());
}

QRect TTavoMonthCalendar::dayRect(int day) const
{
    return m_grid.day(day).rect;
}

QString TTavoMonthCalendar::dayHint(int day) const
{
    return m_grid.day(day).hint;
}

bool TTavoMonthCalendar::isSundayLook(int day) const
{
    return m_grid.day(day).sunday;
}

int TTavoMonthCalendar::rowCount() const
{
    return m_grid.rowCount();
}

int TTavoMonthCalendar::weekNumberOfRow(int row) const
{
    return m_grid.weekNumberOfRow(row);
}

QRect TTavoMonthCalendar::backButtonRect() const
{
    return zx::MonthGrid::backButtonRect(size());
}

QRect TTavoMonthCalendar::forwardButtonRect() const
{
    return zx::MonthGrid::forwardButtonRect(size());
}

QRect TTavoMonthCalendar::captionStripRect() const
{
    return zx::MonthGrid::captionStripRect(size());
}

QRect TTavoMonthCalendar::todayLinkRect() const
{
    return zx::MonthGrid::todayLinkRect(size());
}

QString TTavoMonthCalendar::todayLinkText() const
{
    // Names m_linkDate rather than the live date, so the text changes only when checkToday notices
    // a new day.
    return QStringLiteral("Heute: ") + dayMonthYear(m_linkDate);
}

QRect TTavoMonthCalendar::quickPanelRect() const
{
    return zx::MonthGrid::quickPanelRect(size(), m_showTodayLink);
}

QRect TTavoMonthCalendar::quickLabelRectFor(int index, bool hovered) const
{
    const QStringList labels = quickLabels();
    if (index < 0 || index >= labels.size())
        return QRect();
    // Labels sit on a grid of three columns and four rows relative to the panel: index 7 is column
    // 1 (x 75) in row 2 (y 72).
    static constexpr int kXs[3] = {15, 75, 135};
    static constexpr int kYs[4] = {12, 42, 72, 102};
    const QPoint panel = quickPanelRect().topLeft();
    // A hovered label uses the bold 12-point font and moves 3 pixels left, so its box grows around
    // the same place. The width is the text advance plus 2 and the height is the font height.
    const QFontMetrics fm(hovered ? arial(12, true) : arial(10));
    const int x = panel.x() + kXs[index % 3] - (hovered ? 3 : 0);
    const int y = panel.y() + kYs[index / 3];
    return QRect(x, y, fm.horizontalAdvance(labels[index]) + 2, fm.height());
}

QRect TTavoMonthCalendar::quickLabelRect(int index) const
{
    return quickLabelRectFor(index, false);
}

TTavoMonthCalendar::Hit TTavoMonthCalendar::hitTest(const QPoint &pos) const
{
    // The grid's own test decides every part except the quick labels, which are worked out here
    // from the label rectangles.
    const bool quickOpen = m_quickMode != QuickClosed;
    const Hit hit = m_grid.hitTest(pos, size(), m_showNaviButtons, m_showTodayLink, quickOpen);
    if (!quickOpen || (hit.part != Part::QuickPanel && hit.part != Part::None))
        return hit;
    // The enlarged label under the mouse keeps the mouse while it is inside its larger size.
    if (m_hover.part == Part::QuickLabel && quickLabelRectFor(m_hover.index, true).contains(pos))
        return m_hover;
    // Otherwise the normal-size label rectangles are tried in index order.
    for (int i = 0; i < kQuickLabelCount; ++i)
        if (quickLabelRect(i).contains(pos))
            return {Part::QuickLabel, i};
    return hit;
}

void TTavoMonthCalendar::setHover(const Hit &hit)
{
    // Unchanged hits return early, so mouse moves within one part cause no repaint.
    if (hit == m_hover)
        return;
    m_hover = hit;
    // The hand cursor marks the clickable parts: days, the today link and quick labels.
    const bool hand = hit.part == Part::Day || hit.part == Part::Link || hit.part == Part::QuickLabel;
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TTavoMonthCalendar::notifyAccessibility()
{
    // Nothing is sent while no accessibility client is active.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent captionEvent(this, QAccessible::NameChanged);
    captionEvent.setChild(ChildCaption);
    QAccessible::updateAccessibility(&captionEvent);
    // The reorder event tells clients that the children may have changed with the new layout.
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

// ---------------------------------------------------------------------------------------------
// Events

bool TTavoMonthCalendar::event(QEvent *event)
{
    // Each hoverable part supplies its text and the area the tip belongs to, and that area lets Qt
    // hide the tip once the mouse leaves it.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitTest(help->pos());
        QString text;
        QRect area;
        switch (hit.part) {
        case Part::Back:
            text = QStringLiteral("Einen Monat zurück");
            area = backButtonRect();
            break;
        case Part::Forward:
            text = QStringLiteral("Einen Monat vor");
            area = forwardButtonRect();
            break;
        case Part::Link:
            text = QStringLiteral("Zum aktuellen Datum wechseln");
            area = todayLinkRect();
            break;
        case Part::Day:
            text = dayHint(hit.index);
            area = dayRect(hit.index);
            break;
        default:
            break;
        }
        // Parts without text, including days whose hint is empty, hide any open tip; the event
        // still counts as handled because true is returned.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this, area);
        }
        return true;
    }
    return QWidget::event(event);
}

void TTavoMonthCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Only the part under the press is stored; the action waits for the release.
    m_pressed = hitTest(event->position().toPoint());
    event->accept();
}

void TTavoMonthCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Hit pressed = m_pressed;
    m_pressed = Hit();
    event->accept();
    // A click counts only when the release hits the same part and index as the press: pressing day
    // 5 and releasing on day 6 does nothing.
    if (pressed.part == Part::None || hitTest(event->position().toPoint()) != pressed)
        return;

    switch (pressed.part) {
    case Part::Back:
        monthBack();
        break;
    case Part::Forward:
        monthForward();
        break;
    case Part::Caption:
        stepQuickMode();
        break;
    case Part::Link:
        gotoToday();
        emit todayClicked();
        break;
    case Part::QuickLabel:
        clickQuickLabel(pressed.index);
        break;
    case Part::QuickPanel:
        // A click on empty panel space closes the quick choice without choosing anything.
        m_quickMode = QuickClosed;
        m_hover = Hit();
        update();
        break;
    case Part::Day: {
        // A click takes focus only when the focus policy includes click focus.
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        const QPointer<TTavoMonthCalendar> alive(this);
        // This goes through setCalDate, which emits changed() only for a new date; itemClicked
        // below fires for every click on a day.
        setItemIndex(pressed.index);
        // A handler of changed() may have closed the window that holds the calendar.
        if (alive)
            emit itemClicked(zx::dateToDisplay(m_calDate));
        break;
    }
    case Part::None:
        break;
    }
}

void TTavoMonthCalendar::mouseMoveEvent(QMouseEvent *event)
{
    setHover(hitTest(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TTavoMonthCalendar::leaveEvent(QEvent *event)
{
    setHover(Hit());
    QWidget::leaveEvent(event);
}

void TTavoMonthCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        monthBack();
        break;
    case Qt::Key_PageDown:
        monthForward();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // While the quick choice is open, the arrow keys are passed on unhandled.
        if (m_quickMode != QuickClosed) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Left and right step one day; up and down step one grid row of seven days.
        moveDay(event->key() == Qt::Key_Left    ? -1
                : event->key() == Qt::Key_Right ? 1
                : event->key() == Qt::Key_Up    ? -7
                                                : 7);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Takes the focused day as a click on it would; a drop-down then closes.
        emit itemClicked(zx::dateToDisplay(m_calDate));
        break;
    }
    case Qt::Key_Escape:
        if (m_quickMode == QuickClosed) {
            event->ignore(); // lets a drop-down window close
            return;
        }
        // An open quick choice is closed and the key is consumed.
        m_quickMode = QuickClosed;
        m_hover = Hit();
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TTavoMonthCalendar::focusInEvent(QFocusEvent *event)
{
    // Repaints so that the dotted focus frame appears.
    update();
    QWidget::focusInEvent(event);
}

void TTavoMonthCalendar::focusOutEvent(QFocusEvent *event)
{
    // Repaints so that the dotted focus frame disappears.
    update();
    QWidget::focusOutEvent(event);
}

void TTavoMonthCalendar::changeEvent(QEvent *event)
{
    // The focus frame is drawn only while the widget is enabled, so a change of enabled state
    // needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TTavoMonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_colors.BackColor);
    if (m_frame) {
        p.setPen(m_colors.FrameColor);
        // Shrunk by one pixel so the right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    paintCaption(p);
    if (m_showNaviButtons) {
        paintNaviButton(p, true);
        paintNaviButton(p, false);
    }
    // The quick panel takes the day grid's place while it is open.
    if (m_quickMode == QuickClosed)
        paintGrid(p);
    else
        paintQuickPanel(p);
    if (m_showTodayLink)
        paintTodayLink(p);
    // Drawn last so the dotted frame lies over every other part.
    if (m_showFocusFrame && hasFocus() && isEnabled()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void TTavoMonthCalendar::paintCaption(QPainter &p)
{
    // The caption uses its own gradient set while today's month is shown.
    const bool current = isCurrentMonth();
    const QColor c1 = current ? m_colors.CaptionTodayColor1 : m_colors.CaptionColor1;
    const QColor c2 = current ? m_colors.CaptionTodayColor2 : m_colors.CaptionColor2;
    const QColor c3 = current ? m_colors.CaptionTodayColor3 : m_colors.CaptionColor3;
    const QColor c4 = current ? m_colors.CaptionTodayColor4 : m_colors.CaptionColor4;
    const int w = width() - 4;

    // Two vertical gradients: c1 to c2 over rows 2 to 8, then c3 to c4 over rows 8 to 22, inset 2
    // pixels at each side.
    QLinearGradient upper(0, 2, 0, 8);
    upper.setColorAt(0, c1);
    upper.setColorAt(1, c2);
    p.fillRect(QRect(2, 2, w, 6), upper);
    QLinearGradient lower(0, 8, 0, 22);
    lower.setColorAt(0, c3);
    lower.setColorAt(1, c4);
    p.fillRect(QRect(2, 8, w, 14), lower);

    p.setFont(arial(10));
    p.setPen(Qt::black);
    p.drawText(QRect(0, 1, width(), 20), Qt::AlignCenter, caption());
}

void TTavoMonthCalendar::paintNaviButton(QPainter &p, bool back)
{
    const bool hot = m_hover.part == (back ? Part::Back : Part::Forward);
    const QColor color = hot ? m_colors.ButtonSelColor : m_colors.ButtonColor;
    // Mirrored about the middle so both arrows sit at the same distance from their edge.
    const int tip = back ? 7 : width() - 7;
    const int base = back ? 12 : width() - 12;
    // Tip at y 11 and base from y 6 to 16 give a triangle 5 pixels deep and 10 high; on a calendar
    // 180 pixels wide, the forward tip is at x 173 and its base at x 168.
    const QPoint pts[3] = {QPoint(tip, 11), QPoint(base, 6), QPoint(base, 16)};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(pts, 3);
    p.restore();
}

void TTavoMonthCalendar::paintGrid(QPainter &p)
{
    const QFont normal = arial(10);
    const QFont bold = arial(10, true);

    // Weekday heads and the line under them.
    p.setFont(normal);
    for (int i = 0; i < 7; ++i) {
        p.setPen(i == 6 ? m_colors.SundayColor : QColor(Qt::black));
        p.drawText(m_grid.weekdayHeadRect(i), Qt::AlignCenter, kWeekdayHeads[i]);
    }
    p.setPen(m_colors.WeekTextColor);
    // Separator under the weekday heads, 4 pixels in from each side.
    p.drawLine(4, 38, width() - 4, 38);

    if (m_showKW) {
        p.setPen(m_colors.WeekTextColor);
        // Centred in the heading row like the weekday names, so the row reads as one line.
        p.drawText(QRect(6, 22, 30, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kw"));
        // One week number per grid row, right-aligned in its rectangle.
        for (int row = 0; row < rowCount(); ++row)
            p.drawText(m_grid.weekNumberRect(row), Qt::AlignRight | Qt::AlignTop,
                       QString::number(weekNumberOfRow(row)));
    }

    for (int day = 1; day <= m_grid.daysInMonth(); ++day) {
        const zx::MonthDay &item = m_grid.day(day);
        // The chosen day gets the date background; every other day is repainted with the plain
        // background.
        p.fillRect(item.rect, item.chosen ? m_colors.DateBackColor : m_colors.BackColor);
        if (item.today) {
            p.setPen(m_colors.NowFrameColor);
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect.adjusted(0, 0, -1, -1));
        }
        const bool hot = m_hover.part == Part::Day && m_hover.index == day;
        p.setFont(item.chosen || hot ? bold : normal);
        // Text colour precedence: chosen first, then the Sunday look, then the normal colour.
        p.setPen(item.chosen ? m_colors.DateTextColor : item.sunday ? m_colors.SundayColor : m_colors.TextColor);
        p.drawText(item.rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(day));
    }
}

void TTavoMonthCalendar::paintQuickPanel(QPainter &p)
{
    p.fillRect(quickPanelRect(), m_colors.BackColor);
    const QStringList labels = quickLabels();
    const QDate today = zx::today();
    for (int i = 0; i < labels.size(); ++i) {
        const bool hot = m_hover.part == Part::QuickLabel && m_hover.index == i;
        // A hovered label takes its enlarged rectangle, the same one hitTest uses.
        const QRect r = quickLabelRectFor(i, hot);
        // In month mode the current month, and in year mode the current year, gets the marker
        // background; the year of label i is m_year - 6 + i, as in quickLabels.
        const bool now = m_quickMode == QuickMonths ? i + 1 == today.month() : m_year - 6 + i == today.year();
        if (now)
            p.fillRect(r, m_colors.QuickNowColor);
        p.setFont(hot ? arial(12, true) : arial(10));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, labels[i]);
    }
}

void TTavoMonthCalendar::paintTodayLink(QPainter &p)
{
    const QRect r = todayLinkRect();
    p.fillRect(r, m_colors.LinkBackColor);
    const bool hot = m_hover.part == Part::Link;
    QFont f = arial(10);
    // Underlined only while the mouse is over the link.
    f.setUnderline(hot);
    p.setFont(f);
    p.setPen(hot ? m_colors.LinkSelColor : m_colors.LinkColor);
    p.drawText(r, Qt::AlignCenter, todayLinkText());
}
