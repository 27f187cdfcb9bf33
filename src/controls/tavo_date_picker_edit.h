#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class TTavoMonthCalendar;

// Where the drop-down calendar lines up with its date field.
enum TCalenderAlign { caLEFT, caRIGHT };

// What the picker button shows.
enum TPickerSymbol { psyNone, psyPoints, psyArrow };

// Small rounded button that sits inside an edit. Its caption (QAbstractButton::text, "..." by
// default) is drawn only with psyNone.
class TTavoPickerButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TTavoPickerButton(QWidget *parent = nullptr);

    TPickerSymbol symbol() const { return m_symbol; }
    void setSymbol(TPickerSymbol symbol);
    // Gets the focus when the button is clicked (the button itself never takes it).
    QWidget *focusControl() const { return m_focusControl; }
    void setFocusControl(QWidget *widget) { m_focusControl = widget; }

    QSize sizeHint() const override { return QSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TPickerSymbol m_symbol = psyPoints;
    QPointer<QWidget> m_focusControl;
    bool m_hot = false;
};

// Borderless pop-up window that closes when it loses activation (a click anywhere else). A press
// on the owner button closes it without reaching that button, so the button does not reopen it.
class TTavoDropWindow : public QFrame
{
    Q_OBJECT

public:
    explicit TTavoDropWindow(QWidget *owner);

    void setOwnerButton(QWidget *button) { m_ownerButton = button; }

signals:
    void closed();
    // A press on the owner button is closing the pop-up.
    void closedByOwnerPress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QWidget> m_ownerButton;
};

// The drop-down of a date field: one calendar of 180 x 180 pixels. Enter, Esc, Tab and F4 close it.
class TCalendarForm : public TTavoDropWindow
{
    Q_OBJECT

public:
    static constexpr int kFormSize = 180;

    explicit TCalendarForm(QWidget *owner);

    TTavoMonthCalendar *calendar() const { return m_calendar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool isClosingKey(const QKeyEvent *event) const;

    TTavoMonthCalendar *m_calendar = nullptr;
};

// Date field "dd.mm.yyyy" with a picker button that drops down a month calendar. F4 opens the
// calendar, Delete clears the whole date. Typed as people type dates, also over a date already there:
// the first digit typed at the start (or over the whole selected date) starts a new date, a digit at
// the start of the month or year replaces that part, one inside a part overwrites that digit. "." or
// "," ends the day or the month, as does leaving the field (a single digit gets its leading zero); a
// two-digit year is the one of the hundred years around today (see fullYear), and a date that does
// not exist (31.02.2026) is refused with a message.
class TTavoDatePickerEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)

public:
    explicit TTavoDatePickerEdit(QWidget *parent = nullptr);
    ~TTavoDatePickerEdit() override;

    // The date in the field as leaving it would complete it (a single-digit day or month, a two-digit
    // year); invalid while the field is empty or holds no valid date.
    QDate date() const;
    // Writes the date as "dd.mm.yyyy"; an invalid date empties the field.
    void setDate(const QDate &date);
    // The field as the user sees it, blanks as spaces ("05.04.2015", "1 .04.2015"); empty when
    // nothing has been typed. Hides QLineEdit::text(), which drops the blanks of the mask.
    QString text() const;

    TCalenderAlign calenderAlign() const { return m_align; }
    void setCalenderAlign(TCalenderAlign align) { m_align = align; }

    TTavoPickerButton *button() const { return m_button; }

    // Opens the drop-down calendar on the field's date (today when the field holds none).
    void ShowCalendar();
    void HideCalendar();
    bool isCalendarShown() const;
    // The open drop-down, or nullptr.
    TCalendarForm *calendarForm() const { return m_form; }

    QSize minimumSizeHint() const override;

signals:
    // After a click on the picker button.
    void clickBtn();
    // The date in the field changed (invalid when it became empty or incomplete).
    void dateChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeButton();
    void onButtonPressed();
    void onButtonClicked();
    void onTextChanged();
    void takeDate(const QDate &date);
    void separatorTyped();
    void digitAboutToBeTyped();
    // The shown text with a single-digit day or month padded and a two-digit year written out
    // ("1 .8 .26" -> "01.08.2026").
    QString completedText() const;
    void refuseImpossibleDate();
    void updateAccessibleDescription();

    TTavoPickerButton *m_button = nullptr;
    QPointer<TCalendarForm> m_form;
    TCalenderAlign m_align = caRIGHT;
    bool m_pressClosedForm = false;
    bool m_pressReachedForm = false;
    QDate m_lastDate;
    QString m_refusedText; // the impossible date last reported, so it is reported once
    // No digit typed since the date was set or the field got the focus: a digit at the start
    // begins a new date instead of overwriting the first digit of the old one.
    bool m_untyped = true;
};
