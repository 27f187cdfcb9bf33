#include "tavo_month_calendar.h"

#include "holidays.h"
#include "locale_names.h"
#include "platform/clock.h"
#include "platform/date_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr int WidthWithKW = 180;
constexpr int WidthWithoutKW = 166;
constexpr int HeightWithLink = 180;
constexpr int HeightWithoutLink = 174;
constexpr int GridTop = 40;
constexpr int TodayCheckMs = 5000;

const QString WeekdayHeads[7] = {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
                                 QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So")};

// The original sizes are points at 96 dpi; pixel sizes keep the fixed layout whatever the screen.
QFont arial(int points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    f.setBold(bold);
    return f;
}

// "05. April 2015"
QString dayMonthYear(const QDate &date)
{
    const QLocale loc = zx::displayLocale();
    return date.toString(QStringLiteral("dd")) + QStringLiteral(". ") + loc.monthName(date.month()) + QLatin1Char(' ') +
           QString::number(date.year());
}

int clampedDay(int day, int month, int year)
{
    const int last = QDate(year, month, 1).daysInMonth();
    return qBound(1, day, last);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Accessibility: the painted parts become children of the calendar's interface, so a screen
// reader can read the month, every day with its holiday and the buttons.

namespace {

enum ChildIndex { ChildCaption, ChildBack, ChildForward, ChildTodayLink, ChildFirstDay };

class CalendarPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CalendarPartAccessible(TTavoMonthCalendar *calendar, int index) : m_calendar(calendar), m_index(index) {}

    bool isValid() const override
    {
        return m_calendar && (m_index < ChildFirstDay || day() <= m_calendar->daysInMonth());
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_calendar ? m_calendar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_calendar); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        switch (m_index) {
        case ChildCaption:
            return t == QAccessible::Name ? m_calendar->caption() : QString();
        case ChildBack:
            return t == QAccessible::Name ? QStringLiteral("Einen Monat zurück") : QString();
        case ChildForward:
            return t == QAccessible::Name ? QStringLiteral("Einen Monat vor") : QString();
        case ChildTodayLink:
            if (t == QAccessible::Name)
                return m_calendar->todayLinkText();
            return t == QAccessible::Description ? QStringLiteral("Zum aktuellen Datum wechseln") : QString();
        default:
            break;
        }
        const QStringList hint = m_calendar->dayHint(day()).split(QLatin1Char('\n'));
        if (t == QAccessible::Name)
            return hint.value(0);
        if (t == QAccessible::Description)
            return hint.value(1);
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        QRect r;
        switch (m_index) {
        case ChildCaption:
            r = m_calendar->captionStripRect();
            break;
        case ChildBack:
            r = m_calendar->backButtonRect();
            break;
        case ChildForward:
            r = m_calendar->forwardButtonRect();
            break;
        case ChildTodayLink:
            r = m_calendar->todayLinkRect();
            break;
        default:
            r = m_calendar->dayRect(day());
        }
        return QRect(m_calendar->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        switch (m_index) {
        case ChildCaption:
            return QAccessible::StaticText;
        case ChildTodayLink:
            return QAccessible::Link;
        default:
            return QAccessible::Button;
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool quickOpen = m_calendar->quickMode() != TTavoMonthCalendar::QuickClosed;
        switch (m_index) {
        case ChildBack:
        case ChildForward:
            s.invisible = !m_calendar->showNaviButtons();
            break;
        case ChildTodayLink:
            s.invisible = !m_calendar->showTodayLink();
            s.linked = true;
            break;
        case ChildCaption:
            break;
        default:
            s.invisible = quickOpen;
            s.checkable = true;
            s.checked = m_calendar->itemIndex() == day();
        }
        s.disabled = !m_calendar->isEnabled();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && m_index != ChildCaption)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return m_index == ChildCaption ? QStringList() : QStringList{pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!isValid() || name != pressAction() || !m_calendar->isEnabled())
            return;
        switch (m_index) {
        case ChildBack:
            m_calendar->monthBack();
            break;
        case ChildForward:
            m_calendar->monthForward();
            break;
        case ChildTodayLink:
            m_calendar->gotoToday();
            emit m_calendar->todayClicked();
            break;
        default:
            m_calendar->setItemIndex(day());
            emit m_calendar->itemClicked(zx::dateToDisplay(m_calendar->calDate()));
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

private:
    int day() const { return m_index - ChildFirstDay + 1; }

    QPointer<TTavoMonthCalendar> m_calendar;
    int m_index;
};

class MonthCalendarAccessible : public QAccessibleWidget
{
public:
    explicit MonthCalendarAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Grouping) {}
    ~MonthCalendarAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = QStringLiteral("Kalender");
        else if (t == QAccessible::Description && s.isEmpty())
            s = calendar()->caption();
        return s;
    }

    int childCount() const override { return ChildFirstDay + calendar()->daysInMonth(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const auto it = m_children.constFind(index);
        if (it != m_children.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto *iface = new CalendarPartAccessible(calendar(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

    int indexOfChild(const QAccessibleInterface *iface) const override
    {
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == iface)
                return it.key() < childCount() ? it.key() : -1;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *c = child(i);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

private:
    TTavoMonthCalendar *calendar() const { return static_cast<TTavoMonthCalendar *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface *calendarAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TTavoMonthCalendar") && object && object->isWidgetType())
        return new MonthCalendarAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TTavoMonthCalendar::TTavoMonthCalendar(QWidget *parent) : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(calendarAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(arial(10));

    m_todayTimer = new QTimer(this);
    m_todayTimer->setInterval(TodayCheckMs);
    connect(m_todayTimer, &QTimer::timeout, this, &TTavoMonthCalendar::checkToday);
    m_todayTimer->start();

    const QDate today = zx::today();
    m_linkDate = today;
    m_calDate = today;
    m_month = today.month();
    m_year = today.year();
    m_itemIndex = today.day();
    updateSize();
    layoutMonth();
}

TTavoMonthCalendar::~TTavoMonthCalendar() = default;

void TTavoMonthCalendar::setMonth(int month)
{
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
    const bool differs = date != m_calDate;
    m_calDate = date;
    m_month = date.month();
    m_year = date.year();
    m_itemIndex = date.day();
    layoutMonth();
    if (differs)
        emit changed(m_calDate);
}

void TTavoMonthCalendar::setItemIndex(int day)
{
    if (day < 0) {
        if (m_itemIndex >= 0) {
            m_itemIndex = -1;
            layoutMonth();
        }
        return;
    }
    if (day >= 1 && day <= m_daysInMonth)
        setCalDate(QDate(m_year, m_month, day));
}

QString TTavoMonthCalendar::caption() const
{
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
    if (on) {
        checkToday();
        m_todayTimer->start();
    } else {
        m_todayTimer->stop();
    }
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
    if (region < 0 || region > zx::MaxHolidayRegion || region == m_region)
        return;
    m_region = region;
    layoutMonth();
}

void TTavoMonthCalendar::setCalendarColors(const TMonthCalendarColors &colors)
{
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
    setChosenClamped(month, year);
    layoutMonth();
    emit monthChanged(m_month, m_year);
}

// The chosen date follows the shown month, keeping its day number where the month has it.
void TTavoMonthCalendar::setChosenClamped(int month, int year)
{
    const int day = m_calDate.isValid() ? m_calDate.day() : 1;
    setCalDate(QDate(year, month, clampedDay(day, month, year)));
}

void TTavoMonthCalendar::monthBack()
{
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
    if (m_month == 1 && m_year <= 1)
        return;
    if (m_month == 1)
        showMonth(12, m_year - 1);
    else
        showMonth(m_month - 1, m_year);
}

void TTavoMonthCalendar::monthForward()
{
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
    if (m_month == 12 && m_year >= 9999)
        return;
    if (m_month == 12)
        showMonth(1, m_year + 1);
    else
        showMonth(m_month + 1, m_year);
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
        for (int y = m_year - 6; y <= m_year + 5; ++y)
            labels << QString::number(y);
    }
    return labels;
}

void TTavoMonthCalendar::clickQuickLabel(int index)
{
    const QuickMode mode = m_quickMode;
    m_quickMode = QuickClosed;
    m_hover = Hit();
    if (mode == QuickMonths) {
        showMonth(index + 1, m_year);
    } else if (mode == QuickYears) {
        const int year = m_year - 6 + index;
        if (year >= 1 && year <= 9999)
            showMonth(m_month, year);
    }
    update();
}

void TTavoMonthCalendar::checkToday()
{
    const QDate today = zx::today();
    if (today == m_linkDate)
        return;
    m_linkDate = today;
    layoutItems(); // moves the today frame without closing an open quick choice
    update();
}

bool TTavoMonthCalendar::isCurrentMonth() const
{
    const QDate today = zx::today();
    return today.year() == m_year && today.month() == m_month;
}

void TTavoMonthCalendar::updateSize()
{
    setFixedSize(sizeHint());
}

QSize TTavoMonthCalendar::sizeHint() const
{
    return QSize(m_showKW ? WidthWithKW : WidthWithoutKW, m_showTodayLink ? HeightWithLink : HeightWithoutLink);
}

void TTavoMonthCalendar::layoutMonth()
{
    m_quickMode = QuickClosed;
    layoutItems();
    update();
    notifyAccessibility();
}

void TTavoMonthCalendar::layoutItems()
{
    const QDate first(m_year, m_month, 1);
    m_daysInMonth = first.daysInMonth();
    const int offset = first.dayOfWeek() - 1; // Monday first
    const int left = m_showKW ? 26 : 6;
    const QDate today = zx::today();
    const QLocale loc = zx::displayLocale();

    for (int day = 1; day <= 31; ++day) {
        DayItem &item = m_items[day - 1];
        if (day > m_daysInMonth) {
            item = DayItem();
            continue;
        }
        const QDate date(m_year, m_month, day);
        const int cell = offset + day - 1;
        item.rect = QRect(left + (cell % 7) * CellSize, GridTop + (cell / 7) * CellSize, CellSize, CellSize);
        item.holiday = zx::HolidayName(date, m_region);
        item.sunday = cell % 7 == 6 || !item.holiday.isEmpty();
        item.today = date == today;
        item.chosen = date == m_calDate && m_itemIndex >= 0;
        item.hint = loc.dayName(date.dayOfWeek()) + QStringLiteral(", ") + dayMonthYear(date);
        if (!item.holiday.isEmpty())
            item.hint += QLatin1Char('\n') + item.holiday;
    }
}

QRect TTavoMonthCalendar::dayRect(int day) const
{
    return day >= 1 && day <= m_daysInMonth ? m_items[day - 1].rect : QRect();
}

QString TTavoMonthCalendar::dayHint(int day) const
{
    return day >= 1 && day <= m_daysInMonth ? m_items[day - 1].hint : QString();
}

bool TTavoMonthCalendar::isSundayLook(int day) const
{
    return day >= 1 && day <= m_daysInMonth && m_items[day - 1].sunday;
}

int TTavoMonthCalendar::rowCount() const
{
    const int offset = QDate(m_year, m_month, 1).dayOfWeek() - 1;
    return (offset + m_daysInMonth + 6) / 7;
}

int TTavoMonthCalendar::weekNumberOfRow(int row) const
{
    const QDate first(m_year, m_month, 1);
    const QDate monday = first.addDays(-(first.dayOfWeek() - 1) + 7 * row);
    return monday.weekNumber();
}

QRect TTavoMonthCalendar::backButtonRect() const
{
    return QRect(2, 4, 20, 20);
}

QRect TTavoMonthCalendar::forwardButtonRect() const
{
    return QRect(width() - 18, 4, 20, 20);
}

QRect TTavoMonthCalendar::captionStripRect() const
{
    return QRect(18, 0, width() - 36, 19);
}

QRect TTavoMonthCalendar::todayLinkRect() const
{
    return QRect(4, height() - 22, width() - 8, 18);
}

QString TTavoMonthCalendar::todayLinkText() const
{
    return QStringLiteral("Heute: ") + dayMonthYear(m_linkDate);
}

QRect TTavoMonthCalendar::quickPanelRect() const
{
    return QRect(3, 20, width() - 6, height() - (m_showTodayLink ? 40 : 22));
}

QRect TTavoMonthCalendar::quickLabelRectFor(int index, bool hovered) const
{
    const QStringList labels = quickLabels();
    if (index < 0 || index >= labels.size())
        return QRect();
    static constexpr int Xs[3] = {15, 75, 135};
    static constexpr int Ys[4] = {12, 42, 72, 102};
    const QPoint panel = quickPanelRect().topLeft();
    const QFontMetrics fm(hovered ? arial(12, true) : arial(10));
    const int x = panel.x() + Xs[index % 3] - (hovered ? 3 : 0);
    const int y = panel.y() + Ys[index / 3];
    return QRect(x, y, fm.horizontalAdvance(labels[index]) + 2, fm.height());
}

QRect TTavoMonthCalendar::quickLabelRect(int index) const
{
    return quickLabelRectFor(index, false);
}

TTavoMonthCalendar::Hit TTavoMonthCalendar::hitTest(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return Hit();
    if (m_showNaviButtons) {
        if (backButtonRect().contains(pos))
            return {Part::Back, 0};
        if (forwardButtonRect().contains(pos))
            return {Part::Forward, 0};
    }
    if (captionStripRect().contains(pos))
        return {Part::Caption, 0};
    if (m_showTodayLink && todayLinkRect().contains(pos))
        return {Part::Link, 0};
    if (m_quickMode != QuickClosed) {
        // The enlarged label under the mouse keeps the mouse while it is inside its larger size.
        if (m_hover.part == Part::QuickLabel && quickLabelRectFor(m_hover.index, true).contains(pos))
            return m_hover;
        for (int i = 0; i < QuickLabelCount; ++i)
            if (quickLabelRect(i).contains(pos))
                return {Part::QuickLabel, i};
        if (quickPanelRect().contains(pos))
            return {Part::QuickPanel, 0};
        return Hit();
    }
    for (int day = 1; day <= m_daysInMonth; ++day)
        if (m_items[day - 1].rect.contains(pos))
            return {Part::Day, day};
    return Hit();
}

void TTavoMonthCalendar::setHover(const Hit &hit)
{
    if (hit == m_hover)
        return;
    m_hover = hit;
    const bool hand = hit.part == Part::Day || hit.part == Part::Link || hit.part == Part::QuickLabel;
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TTavoMonthCalendar::notifyAccessibility()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent captionEvent(this, QAccessible::NameChanged);
    captionEvent.setChild(ChildCaption);
    QAccessible::updateAccessibility(&captionEvent);
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

// ---------------------------------------------------------------------------------------------
// Events

bool TTavoMonthCalendar::event(QEvent *event)
{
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
        m_quickMode = QuickClosed;
        m_hover = Hit();
        update();
        break;
    case Part::Day: {
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        const QPointer<TTavoMonthCalendar> alive(this);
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
    case Qt::Key_Escape:
        if (m_quickMode == QuickClosed) {
            event->ignore(); // lets a drop-down window close
            return;
        }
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
    update();
    QWidget::focusInEvent(event);
}

void TTavoMonthCalendar::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TTavoMonthCalendar::changeEvent(QEvent *event)
{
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
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    paintCaption(p);
    if (m_showNaviButtons) {
        paintNaviButton(p, true);
        paintNaviButton(p, false);
    }
    if (m_quickMode == QuickClosed)
        paintGrid(p);
    else
        paintQuickPanel(p);
    if (m_showTodayLink)
        paintTodayLink(p);
    if (m_showFocusFrame && hasFocus() && isEnabled()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void TTavoMonthCalendar::paintCaption(QPainter &p)
{
    const bool current = isCurrentMonth();
    const QColor c1 = current ? m_colors.CaptionTodayColor1 : m_colors.CaptionColor1;
    const QColor c2 = current ? m_colors.CaptionTodayColor2 : m_colors.CaptionColor2;
    const QColor c3 = current ? m_colors.CaptionTodayColor3 : m_colors.CaptionColor3;
    const QColor c4 = current ? m_colors.CaptionTodayColor4 : m_colors.CaptionColor4;
    const int w = width() - 4;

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
    const int headLeft = m_showKW ? 30 : 8;
    for (int i = 0; i < 7; ++i) {
        p.setPen(i == 6 ? m_colors.SundayColor : QColor(Qt::black));
        p.drawText(QRect(headLeft + i * CellSize, 22, CellSize, 20), Qt::AlignCenter, WeekdayHeads[i]);
    }
    p.setPen(m_colors.WeekTextColor);
    p.drawLine(4, 38, width() - 4, 38);

    if (m_showKW) {
        p.setPen(m_colors.WeekTextColor);
        // Centred in the heading row like the weekday names, so the row reads as one line.
        p.drawText(QRect(6, 22, 30, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kw"));
        for (int row = 0; row < rowCount(); ++row)
            p.drawText(QRect(0, 42 + row * CellSize, 22, CellSize), Qt::AlignRight | Qt::AlignTop,
                       QString::number(weekNumberOfRow(row)));
    }

    for (int day = 1; day <= m_daysInMonth; ++day) {
        const DayItem &item = m_items[day - 1];
        p.fillRect(item.rect, item.chosen ? m_colors.DateBackColor : m_colors.BackColor);
        if (item.today) {
            p.setPen(m_colors.NowFrameColor);
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect.adjusted(0, 0, -1, -1));
        }
        const bool hot = m_hover.part == Part::Day && m_hover.index == day;
        p.setFont(item.chosen || hot ? bold : normal);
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
        const QRect r = quickLabelRectFor(i, hot);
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
    f.setUnderline(hot);
    p.setFont(f);
    p.setPen(hot ? m_colors.LinkSelColor : m_colors.LinkColor);
    p.drawText(r, Qt::AlignCenter, todayLinkText());
}
