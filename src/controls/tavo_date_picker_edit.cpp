#include "controls/tavo_date_picker_edit.h"

#include "controls/locale_names.h"
#include "controls/tavo_month_calendar.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/message_seam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

// Digits only: a sign (which the original mask also let through) can never be part of a date.
const QString kDateMask = QStringLiteral("99.99.9999;_");
constexpr QChar kMaskBlank = u'_';

// A two-digit year is the year of the hundred from 80 years before today to 19 after it: readings
// and start dates reach back decades, but hardly ever far ahead (in 2026: 25 -> 2025, 45 -> 2045,
// 99 -> 1999).
int fullYear(int twoDigits)
{
    const int now = zx::today().year();
    const int year = now - now % 100 + twoDigits;
    if (year > now + 19)
        return year - 100;
    if (year < now - 80)
        return year + 100;
    return year;
}

struct ButtonLook
{
    QColor top1, top2, bottom1, bottom2, border, symbol;
};

ButtonLook lookFor(bool enabled, bool down, bool hot)
{
    if (!enabled)
        return {{246, 246, 246}, {240, 240, 240}, {234, 234, 234}, {238, 238, 238}, {190, 194, 197}, {160, 160, 160}};
    if (down)
        return {{224, 238, 247}, {196, 224, 242}, {152, 205, 236}, {120, 184, 222}, {44, 98, 139}, {20, 40, 60}};
    if (hot)
        return {{242, 249, 254}, {222, 241, 252}, {196, 229, 248}, {178, 218, 242}, {60, 127, 177}, {20, 40, 60}};
    return {{252, 252, 252}, {240, 241, 243}, {221, 225, 229}, {233, 236, 240}, {132, 140, 148}, {40, 50, 60}};
}

} // namespace

// ---------------------------------------------------------------------------------------------

TTavoPickerButton::TTavoPickerButton(QWidget *parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("..."));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor); // the edit's text cursor would otherwise show over the button
}

void TTavoPickerButton::setSymbol(TPickerSymbol symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void TTavoPickerButton::mousePressEvent(QMouseEvent *event)
{
    if (m_focusControl && m_focusControl->isEnabled())
        m_focusControl->setFocus(Qt::MouseFocusReason);
    QAbstractButton::mousePressEvent(event);
}

void TTavoPickerButton::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TTavoPickerButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TTavoPickerButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ButtonLook look = lookFor(isEnabled(), isDown(), m_hot);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, look.top1);
    g.setColorAt(0.5, look.top2);
    g.setColorAt(0.5001, look.bottom1);
    g.setColorAt(1, look.bottom2);
    QPainterPath path;
    path.addRoundedRect(r, 4, 4);
    p.fillPath(path, g);
    p.setPen(look.border);
    p.drawPath(path);

    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint c = rect().center();
    switch (m_symbol) {
    case psyPoints:
        for (int dx : {-4, -1, 2})
            p.fillRect(QRect(c.x() + dx, c.y() + 1, 2, 2), look.symbol);
        break;
    case psyArrow: {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(look.symbol);
        const QPointF pts[3] = {QPointF(c.x() - 3.5, c.y() - 1.5), QPointF(c.x() + 4.5, c.y() - 1.5),
                                QPointF(c.x() + 0.5, c.y() + 2.5)};
        p.drawPolygon(pts, 3);
        break;
    }
    case psyNone:
        p.setPen(look.symbol);
        p.drawText(rect(), Qt::AlignCenter, text());
        break;
    }
}

// ---------------------------------------------------------------------------------------------

TTavoDropWindow::TTavoDropWindow(QWidget *owner) : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void TTavoDropWindow::mousePressEvent(QMouseEvent *event)
{
    // While the pop-up is open it receives every press. One on the owner button only closes it:
    // without suppressing the replay the button would see the press and open a new pop-up.
    if (!rect().contains(event->position().toPoint()) && m_ownerButton && m_ownerButton->isVisible()) {
        const QRect button(m_ownerButton->mapToGlobal(QPoint(0, 0)), m_ownerButton->size());
        if (button.contains(event->globalPosition().toPoint())) {
            setAttribute(Qt::WA_NoMouseReplay);
            emit closedByOwnerPress();
        }
    }
    QFrame::mousePressEvent(event);
}

void TTavoDropWindow::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit closed();
}

// ---------------------------------------------------------------------------------------------

TCalendarForm::TCalendarForm(QWidget *owner) : TTavoDropWindow(owner)
{
    setFixedSize(kFormSize, kFormSize);
    m_calendar = new TTavoMonthCalendar(this);
    m_calendar->move(0, 0);
    m_calendar->setShowFocusFrame(false);
    m_calendar->installEventFilter(this);
    setFocusProxy(m_calendar);
    setAccessibleName(QStringLiteral("Kalender"));
}

bool TCalendarForm::isClosingKey(const QKeyEvent *event) const
{
    // Enter is the calendar's own: it takes the focused day, which closes the drop-down.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F4:
        return true;
    case Qt::Key_Escape:
        // Esc first closes an open quick choice of month or year.
        return m_calendar->quickMode() == TTavoMonthCalendar::QuickClosed;
    default:
        return false;
    }
}

bool TCalendarForm::eventFilter(QObject *watched, QEvent *event)
{
    // Tab would otherwise move the focus inside the pop-up before any key handler sees it.
    if (watched == m_calendar && event->type() == QEvent::KeyPress && isClosingKey(static_cast<QKeyEvent *>(event))) {
        close();
        return true;
    }
    return TTavoDropWindow::eventFilter(watched, event);
}

void TCalendarForm::keyPressEvent(QKeyEvent *event)
{
    if (isClosingKey(event)) {
        close();
        return;
    }
    TTavoDropWindow::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

TTavoDatePickerEdit::TTavoDatePickerEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(kDateMask);
    m_button = new TTavoPickerButton(this);
    m_button->setSymbol(psyPoints);
    m_button->setFocusControl(this);
    m_button->setToolTip(QStringLiteral("Datum wählen..."));
    m_button->setAccessibleName(QStringLiteral("Datum wählen..."));
    connect(m_button, &QAbstractButton::pressed, this, &TTavoDatePickerEdit::onButtonPressed);
    connect(m_button, &QAbstractButton::clicked, this, &TTavoDatePickerEdit::onButtonClicked);
    connect(this, &QLineEdit::textChanged, this, &TTavoDatePickerEdit::onTextChanged);
    placeButton();
    updateAccessibleDescription();
}

TTavoDatePickerEdit::~TTavoDatePickerEdit() = default;

QString TTavoDatePickerEdit::text() const
{
    QString shown = displayText();
    bool anyDigit = false;
    for (QChar &c : shown) {
        if (c == kMaskBlank)
            c = u' ';
        else if (c.isDigit())
            anyDigit = true;
    }
    return anyDigit ? shown : QString();
}

QString TTavoDatePickerEdit::completedText() const
{
    QString shown = text();
    if (shown.size() != 10)
        return shown;
    // A day or month of one digit followed by a blank: that digit was its last.
    for (const int part : {0, 3}) {
        if (shown.at(part).isDigit() && shown.at(part + 1) == u' ') {
            shown[part + 1] = shown.at(part);
            shown[part] = u'0';
        }
    }
    // "dd.mm.yy" followed by the two blanks of the year's unused places.
    if (shown.at(6).isDigit() && shown.at(7).isDigit() && shown.at(8) == u' ' && shown.at(9) == u' ')
        shown = shown.left(6) + QString::number(fullYear(shown.mid(6, 2).toInt()));
    return shown;
}

QDate TTavoDatePickerEdit::date() const
{
    return zx::parseDisplayDate(completedText());
}

void TTavoDatePickerEdit::separatorTyped()
{
    // Parts: day at 0-1, month at 3-4, year from 6; the separators sit at 2 and 5.
    const QString shown = displayText();
    const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    const auto isDigitAt = [&shown](int i) { return i < shown.size() && shown.at(i).isDigit(); };
    int partStart = -1;
    if (pos == 1 || pos == 2)
        partStart = 0;
    else if (pos == 4 || pos == 5)
        partStart = 3;
    if (partStart < 0)
        return; // at the start of a part or in the year: the separator is already there
    deselect();
    if (isDigitAt(partStart) && !isDigitAt(partStart + 1)) {
        // One digit typed: it is the part's last digit.
        const QString part = QStringLiteral("0") + shown.at(partStart);
        setSelection(partStart, 2);
        insert(part);
    }
    setCursorPosition(partStart + 3);
}

void TTavoDatePickerEdit::digitAboutToBeTyped()
{
    if (hasSelectedText()) {
        // Over the whole date a digit begins a new one; a part selected is blanked by the mask itself.
        if (selectionStart() == 0 && selectionEnd() >= displayText().size())
            clear();
        return;
    }
    // Parts: day at 0-1, month at 3-4, year from 6. Right after a part the mask writes into the next.
    const int pos = cursorPosition();
    if (pos == 0 && m_untyped) {
        clear();
        return;
    }
    int partStart = -1;
    int partLength = 2;
    if (pos == 0)
        partStart = 0;
    else if (pos == 2 || pos == 3)
        partStart = 3;
    else if (pos == 5 || pos == 6) {
        partStart = 6;
        partLength = 4;
    }
    if (partStart < 0)
        return; // inside a part the digit overwrites the one under the cursor
    setSelection(partStart, partLength);
    del(); // the mask leaves blanks and the cursor at the part's start
}

void TTavoDatePickerEdit::refuseImpossibleDate()
{
    // Only a finished date is judged: while typing, "31.02.20" may still become a year of four digits.
    const QString full = text();
    if (full.size() != 10 || full.contains(u' ') || date().isValid()) {
        m_refusedText.clear();
        return;
    }
    if (full == m_refusedText)
        return;
    m_refusedText = full;
    zx::showWarning(QStringLiteral("Das Datum ") + full + QStringLiteral(" existiert nicht!"));
    selectAll();
}

void TTavoDatePickerEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        m_untyped = true;
}

void TTavoDatePickerEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the drop-down, a context menu) takes the focus only for a moment.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    const QString full = completedText();
    if (full != text())
        setText(full);
    refuseImpossibleDate();
}

void TTavoDatePickerEdit::setDate(const QDate &date)
{
    setText(zx::dateToDisplay(date)); // empty text for an invalid date
    m_untyped = true;
}

void TTavoDatePickerEdit::onTextChanged()
{
    const QDate now = date();
    updateAccessibleDescription();
    if (now == m_lastDate)
        return;
    m_lastDate = now;
    emit dateChanged(now);
}

// The mask makes an empty field read as "..": say in words what the field holds instead.
void TTavoDatePickerEdit::updateAccessibleDescription()
{
    const QDate d = date();
    if (d.isValid()) {
        const QLocale loc = zx::displayLocale();
        setAccessibleDescription(loc.dayName(d.dayOfWeek()) + u", "_qs + d.toString(u"dd. "_qs) +
                                 loc.monthName(d.month()) + u' ' + QString::number(d.year()));
    } else {
        setAccessibleDescription(text().isEmpty() ? u"Kein Datum"_qs : u"Unvollständiges Datum"_qs);
    }
}

bool TTavoDatePickerEdit::isCalendarShown() const
{
    return m_form && m_form->isVisible();
}

void TTavoDatePickerEdit::ShowCalendar()
{
    if (isCalendarShown() || !isEnabled() || !isVisible())
        return;
    if (m_form)
        m_form->deleteLater(); // a hidden one on its way out

    auto *form = new TCalendarForm(this);
    m_form = form;
    form->setOwnerButton(m_button);
    connect(form, &TTavoDropWindow::closedByOwnerPress, this, [this] {
        // Should the platform still hand this press on to the button, it belongs to the closing.
        // A replayed press arrives before control returns to the event loop.
        m_pressReachedForm = true;
        QTimer::singleShot(0, this, [this] { m_pressReachedForm = false; });
    });
    TTavoMonthCalendar *cal = form->calendar();
    const QDate shown = date();
    cal->setCalDate(shown.isValid() ? shown : zx::today());
    connect(cal, &TTavoMonthCalendar::itemClicked, this,
            [this](const QString &dateText) { takeDate(zx::parseDisplayDate(dateText)); });
    connect(cal, &TTavoMonthCalendar::todayClicked, this, [this] { takeDate(zx::today()); });

    const int size = TCalendarForm::kFormSize;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const QRect area = screen() ? screen()->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    int x = m_align == caLEFT ? topLeft.x() : topLeft.x() + width() - size;
    x = qMax(qMin(x, area.right() + 1 - size), area.left());
    // Below the field when the whole calendar fits there, else above it.
    int y = topLeft.y() + height();
    if (y + size > area.bottom() + 1)
        y = topLeft.y() - size;
    form->move(x, y);
    form->show();
    cal->setFocus(Qt::PopupFocusReason);
}

void TTavoDatePickerEdit::HideCalendar()
{
    if (m_form)
        m_form->close();
}

void TTavoDatePickerEdit::takeDate(const QDate &date)
{
    setDate(date);
    HideCalendar();
}

void TTavoDatePickerEdit::onButtonPressed()
{
    // Reached only when the press did not come through an open pop-up (e.g. keyboard or a
    // platform that delivers the press directly): then this press closes it and the click
    // that follows must not open it again.
    m_pressClosedForm = isCalendarShown() || m_pressReachedForm;
    m_pressReachedForm = false;
    if (isCalendarShown())
        HideCalendar();
}

void TTavoDatePickerEdit::onButtonClicked()
{
    if (m_pressClosedForm)
        m_pressClosedForm = false;
    else
        ShowCalendar();
    emit clickBtn();
}

void TTavoDatePickerEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        ShowCalendar();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        clear(); // the whole date, not one digit
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !isReadOnly() && (typed == u"." || typed == u",")) {
        separatorTyped();
        event->accept();
        return;
    }
    const bool digit = plain && !isReadOnly() && typed.size() == 1 && typed.at(0).isDigit();
    if (digit)
        digitAboutToBeTyped();
    QLineEdit::keyPressEvent(event);
    if (digit) {
        m_untyped = false;
        refuseImpossibleDate();
    }
}

void TTavoDatePickerEdit::placeButton()
{
    const int side = qMax(0, height() - 3);
    m_button->setGeometry(width() - 1 - side, 2, side, side);
    setTextMargins(2, 0, side + 3, 0);
}

void TTavoDatePickerEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void TTavoDatePickerEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QLineEdit::changeEvent(event);
}

QSize TTavoDatePickerEdit::minimumSizeHint() const
{
    // Never lower than the font needs: a quarter of the smaller font height as room, plus the font.
    const int fieldFont = fontMetrics().height();
    const int systemFont = QFontMetrics(QApplication::font()).height();
    QSize s = QLineEdit::minimumSizeHint();
    s.setHeight(qMax(s.height(), qMin(systemFont, fieldFont) / 4 + fieldFont));
    return s;
}
