/*
 * Exposes the calendar's painted parts (caption, back and forward buttons, today link and one
 * entry per day of the shown month) to assistive technology as child interfaces of a Grouping
 * interface for the widget. MonthCalendarAccessible creates a CalendarPartAccessible for a child
 * index only when it is first asked for. It registers that part with QAccessible, caches the id by
 * index, and deletes the registered parts when it is itself destroyed. Each part keeps a guarded
 * pointer to the calendar and its own index, and on every query it reads texts, rectangles and
 * state from the calendar. Actions on a part are forwarded back to the calendar. The factory that
 * creates the calendar's interface is installed once, through installMonthCalendarAccessibility.
 */
#include "controls/tavo_month_calendar_p.h"

#include "controls/tavo_month_calendar.h"
#include "platform/date_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

// Accessibility: the painted parts become children of the calendar's interface, so a screen
// reader can read the month, every day with its holiday and the buttons.

namespace {

// One painted part of the calendar. Indices below ChildFirstDay are the fixed parts, and every
// higher index is a day of the month.
class CalendarPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CalendarPartAccessible(TTavoMonthCalendar *calendar, int index) : m_calendar(calendar), m_index(index) {}

    bool isValid() const override
    {
        // Cached day parts outlive a month change, so validity is checked on each call. With
        // ChildFirstDay 4, index 34 is day 34 - 4 + 1 = 31, which becomes invalid once a 30-day
        // month is shown.
        return m_calendar && (m_index < ChildFirstDay || day() <= m_calendar->daysInMonth());
    }
    // The parts are painted by the calendar and have no QObject of their own.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_calendar ? m_calendar->window()->windowHandle() : nullptr; }
    // The calendar's own interface, as created by the installed factory.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_calendar); }
    // A part is always a leaf, so these four methods report no children.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Fixed parts give a fixed or calendar-supplied Name. Only the today link also has a
    // Description.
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
        // The day's hint is split at line breaks: its first line becomes the Name and its second
        // the Description. value() yields an empty string for a missing line, so a one-line hint
        // has no description.
        const QStringList hint = m_calendar->dayHint(day()).split(QLatin1Char('\n'));
        if (t == QAccessible::Name)
            return hint.value(0);
        if (t == QAccessible::Description)
            return hint.value(1);
        return QString();
    }
    // The texts are read-only, so writes are ignored.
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
        // The calendar reports rectangles in widget coordinates, but accessibility expects screen
        // coordinates, so only the top-left corner is mapped and the size is kept.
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
        // While the quick mode is not closed, the day entries are reported as invisible.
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
            // A day counts as checked when the calendar's itemIndex equals its day number.
            s.checked = m_calendar->itemIndex() == day();
        }
        // Every valid part is disabled whenever the calendar is disabled.
        s.disabled = !m_calendar->isEnabled();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Offered for every part except the caption, which matches the empty action list that
        // actionNames returns for it.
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
        // Does nothing for a stale part, an unknown action name or a disabled calendar.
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
            // After moving to the current date, todayClicked is emitted on the calendar's behalf.
            emit m_calendar->todayClicked();
            break;
        default:
            // calDate is read only after setItemIndex, so the signal carries whatever calDate
            // returns once this day is selected.
            m_calendar->setItemIndex(day());
            emit m_calendar->itemClicked(zx::dateToDisplay(m_calendar->calDate()));
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

private:
    // Maps a child index to a day number. With ChildFirstDay 4, index 4 gives day 1 and index 10
    // gives day 7. For the fixed parts the result is 0 or less and is never used as a day.
    int day() const { return m_index - ChildFirstDay + 1; }

    // Becomes null when the calendar is destroyed, so isValid turns false and the part returns
    // empty values.
    QPointer<TTavoMonthCalendar> m_calendar;
    int m_index;
};

// Reported with the Grouping role; its children are the painted parts described above.
class MonthCalendarAccessible : public QAccessibleWidget
{
public:
    explicit MonthCalendarAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Grouping) {}
    ~MonthCalendarAccessible() override
    {
        // The child parts were registered by id in child(), so they are freed through the
        // registry.
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // Falls back to "Kalender" when no name is set, and to the calendar's caption when no
        // description is set.
        if (t == QAccessible::Name && s.isEmpty())
            s = QStringLiteral("Kalender");
        else if (t == QAccessible::Description && s.isEmpty())
            s = calendar()->caption();
        return s;
    }

    // The four fixed parts plus one per day: a 30-day month gives 4 + 30 = 34 children.
    int childCount() const override { return ChildFirstDay + calendar()->daysInMonth(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The same index always returns the same interface once it has been created, so identity
        // stays stable between queries.
        const auto it = m_children.constFind(index);
        if (it != m_children.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto *iface = new CalendarPartAccessible(calendar(), index);
        // registerAccessibleInterface takes the part and returns its id, which the destructor
        // later uses to delete it.
        m_children.insert(index, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

    int indexOfChild(const QAccessibleInterface *iface) const override
    {
        // Linear search of the cache. An entry left over from a longer month, such as day 31 after
        // switching to February, yields -1.
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == iface)
                return it.key() < childCount() ? it.key() : -1;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Takes the first visible part, in index order, whose screen rectangle contains the point,
        // creating part interfaces along the way.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *c = child(i);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

private:
    // The factory only creates this interface for TTavoMonthCalendar objects, so the cast matches.
    TTavoMonthCalendar *calendar() const { return static_cast<TTavoMonthCalendar *>(widget()); }

    // Maps a child index to a registry id. It is mutable because child() is const, and it keeps
    // entries past the end of a shorter month.
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface *calendarAccessibleFactory(const QString &className, QObject *object)
{
    // Matches the exact class name and otherwise returns null, so other factories or Qt's default
    // interfaces handle every other object.
    if (className == QLatin1String("TTavoMonthCalendar") && object && object->isWidgetType())
        return new MonthCalendarAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installMonthCalendarAccessibility()
{
    // The function-local static runs the lambda only on the first call, so repeated calls install
    // the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(calendarAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
