/*
 * Runs Qt Test cases for TTavoDatePickerEdit and its TCalendarForm pop-up. They cover the
 * conversion between dates and dd.MM.yyyy text, typed input (short forms, two-digit years,
 * letters, days that do not exist and the messages they raise), dateChanged, opening by F4 or the
 * button, where the pop-up is placed, closing by keys, clicks and replayed presses, the button's
 * geometry, the accessible texts, and screenshots. init fixes "now" at 14 April 2015 09:00 through
 * zx::setNowOverride, and cleanup passes a null QDateTime after each test, so expectations that
 * depend on today are fixed. Most cases use the Form helper, which gives a shown window with a
 * labelled field.
 */
#include "controls/tavo_date_picker_edit.h"
#include "controls/tavo_month_calendar.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "screenshot.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// A dialog-like window holding one labelled date field.
struct Form
{
    // The window owns the layout and, through it, the label and the field, so destroying the Form
    // destroys all of them.
    QWidget window;
    // This is a non-owning pointer; the field is deleted together with the window.
    TTavoDatePickerEdit *edit = nullptr;

    Form()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Datum:")));
        edit = new TTavoDatePickerEdit;
        // A fixed width of 110 gives the button and pop-up placement checks a known field size.
        edit->setFixedWidth(110);
        layout->addWidget(edit);
        layout->addStretch();
        window.resize(320, 60);
        // A fixed position keeps the pop-up placement the same from run to run.
        window.move(200, 100);
        window.show();
    }
};

} // namespace

class TestDatePicker : public QObject
{
    Q_OBJECT

private slots:
    // Every test sees today as 14.04.2015, which is the date the calendar opens on and the base
    // for two-digit years.
    void init() { zx::setNowOverride(QDateTime(QDate(2015, 4, 14), QTime(9, 0))); }
    void cleanup() { zx::setNowOverride(QDateTime()); }

    void dateAndText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("valid date") << QDate(2015, 4, 5) << u"05.04.2015"_qs;
        QTest::newRow("leap day") << QDate(2016, 2, 29) << u"29.02.2016"_qs;
        // An invalid date must give an empty text.
        QTest::newRow("invalid date empties") << QDate() << QString();
    }
    void dateAndText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        TTavoDatePickerEdit edit;
        // A date is set first, so the invalid row proves that setDate(QDate()) clears an existing
        // text and does not just leave an empty field empty.
        edit.setDate(QDate(2000, 1, 1));
        edit.setDate(date);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.date(), date);
    }

    // Dates as people type them; the field is left with Tab, which writes out a two-digit year.
    void typedDateForms_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        const QDate august(2026, 8, 1);
        // The columns are the keys typed, the text after Tab, the resulting date, and the one
        // message the presenter must show (empty means none).
        QTest::newRow("1.8.2026") << u"1.8.2026"_qs << u"01.08.2026"_qs << august << QString();
        QTest::newRow("01.08.2026") << u"01.08.2026"_qs << u"01.08.2026"_qs << august << QString();
        // With today in 2015, the two-digit year 26 is written out as 2026 when the field is left.
        QTest::newRow("1.8.26") << u"1.8.26"_qs << u"01.08.2026"_qs << august << QString();
        // Commas are accepted as separators and shown as dots.
        QTest::newRow("1,8,26 with commas") << u"1,8,26"_qs << u"01.08.2026"_qs << august << QString();
        QTest::newRow("10.12.26") << u"10.12.26"_qs << u"10.12.2026"_qs << QDate(2026, 12, 10) << QString();
        // A day that does not exist keeps its text, gives an invalid date and raises one message
        // naming the date.
        QTest::newRow("31.02.2026 does not exist")
            << u"31.02.2026"_qs << u"31.02.2026"_qs << QDate() << u"Das Datum 31.02.2026 existiert nicht!"_qs;
        // The year 25 is first written out as 2025; since 2025 is not a leap year, the message
        // quotes the four-digit year.
        QTest::newRow("29.2.25 does not exist")
            << u"29.2.25"_qs << u"29.02.2025"_qs << QDate() << u"Das Datum 29.02.2025 existiert nicht!"_qs;
        // 2024 is a leap year, so 29 February is accepted and no message appears.
        QTest::newRow("29.2.24 exists") << u"29.2.24"_qs << u"29.02.2024"_qs << QDate(2024, 2, 29) << QString();
    }
    void typedDateForms()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        // The presenter records every message shown during this test, so it can be compared with
        // the expected list.
        zxtest::RecordingPresenter presenter;
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *edit = new TTavoDatePickerEdit;
        auto *next = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // The window must be active for Tab to move focus to the next line edit; leaving the field
        // is what completes the year and validates the date.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->date(), date);
        QCOMPARE(presenter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Typing over the date a field already holds, from where the cursor is (-1: the whole date
    // selected); "^" stands for Home. The field is left with Tab.
    void typedOverADate_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("start: a new date") << 0 << u"1.8.26"_qs << u"01.08.2026"_qs << QDate(2026, 8, 1);
        QTest::newRow("all selected: a new date") << -1 << u"24122015"_qs << u"24.12.2015"_qs << QDate(2015, 12, 24);
        // Cursor 3 sits at the start of the month in "05.04.2015", so typing 1 replaces the month
        // and gives 05.01.2015.
        QTest::newRow("start of the month: the month") << 3 << u"1"_qs << u"05.01.2015"_qs << QDate(2015, 1, 5);
        // Cursor 1 sits between the day's digits, so 7 overwrites the 5 and the day becomes 07.
        QTest::newRow("inside the day: one digit") << 1 << u"7"_qs << u"07.04.2015"_qs << QDate(2015, 4, 7);
        QTest::newRow("start of the year: the year") << 6 << u"16"_qs << u"05.04.2016"_qs << QDate(2016, 4, 5);
        // Cursor 8 is inside "2015" before the "1", so typing 2 overwrites that digit and gives
        // 2025.
        QTest::newRow("inside the year: one digit") << 8 << u"2"_qs << u"05.04.2025"_qs << QDate(2025, 4, 5);
        // With today in 2015, two-digit years run from 35 back (1935, 80 years back) to 34 ahead
        // (2034, 19 years ahead), so 34 and 35 are the two edges.
        QTest::newRow("34 is 19 years ahead") << 6 << u"34"_qs << u"05.04.2034"_qs << QDate(2034, 4, 5);
        QTest::newRow("35 is 80 years back") << 6 << u"35"_qs << u"05.04.1935"_qs << QDate(1935, 4, 5);
        // After 1.8.26 is typed, "^" returns to the start, and 3 then replaces the day: 01.08.2026
        // becomes 03.08.2026.
        QTest::newRow("back at the start after typing: the day")
            << 0 << u"1.8.26^3"_qs << u"03.08.2026"_qs << QDate(2026, 8, 3);
        // Cursor 10 is past the last digit, so typing changes nothing.
        QTest::newRow("at the end: nothing") << 10 << u"7"_qs << u"05.04.2015"_qs << QDate(2015, 4, 5);
    }
    void typedOverADate()
    {
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        zxtest::RecordingPresenter presenter;
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *edit = new TTavoDatePickerEdit;
        layout->addWidget(edit);
        layout->addWidget(new QLineEdit);
        edit->setDate(QDate(2015, 4, 5));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        if (cursor < 0)
            edit->selectAll();
        else
            edit->setCursorPosition(cursor);
        // Each character is sent as its own key click so that "^" can become Home.
        for (const QChar c : keys) {
            if (c == u'^')
                QTest::keyClick(edit, Qt::Key_Home);
            else
                QTest::keyClick(edit, char(c.unicode()));
        }
        // The date is checked before Tab too, so the typed change must already show in date()
        // while the field still has focus.
        QCOMPARE(edit->date(), date);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->date(), date);
        // None of these rows may raise a message.
        QCOMPARE(presenter.texts(), QStringList());
    }

    void typedText_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Only digits are typed; the separators are filled in by the field.
        QTest::newRow("complete date") << u"24122015"_qs << u"24.12.2015"_qs << QDate(2015, 12, 24);
        // Letters are dropped, and the remaining digits fill the day, month and year in order.
        QTest::newRow("letters are refused") << u"0a1b02c2016"_qs << u"01.02.2016"_qs << QDate(2016, 2, 1);
        // Seven digits leave the year one digit short; the gap shows as a trailing space and the
        // date stays invalid.
        QTest::newRow("incomplete year") << u"0104201"_qs << u"01.04.201 "_qs << QDate();
        // The text of a day that does not exist stays as typed while the date is invalid; the
        // field is not left here, so no message is checked.
        QTest::newRow("day that does not exist") << u"31022015"_qs << u"31.02.2015"_qs << QDate();
    }
    void typedText()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setFocus();
        // The cursor starts at 0, so the digits fill the field from the day onwards.
        f.edit->setCursorPosition(0);
        QTest::keyClicks(f.edit, keys);
        QCOMPARE(f.edit->text(), text);
        QCOMPARE(f.edit->date(), date);
    }

    void dateChangedFollowsTheDate()
    {
        TTavoDatePickerEdit edit;
        QSignalSpy spy(&edit, &TTavoDatePickerEdit::dateChanged);
        edit.setDate(QDate(2015, 4, 5));
        // Setting the same date again must not emit, so the two signals are the date and then the
        // invalid date.
        edit.setDate(QDate(2015, 4, 5));
        edit.setDate(QDate());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toDate(), QDate(2015, 4, 5));
        QVERIFY(!spy.at(1).at(0).toDate().isValid());
    }

    void deleteClearsTheWholeDate()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setDate(QDate(2015, 4, 5));
        f.edit->setFocus();
        // The cursor is placed in the month, yet Delete must clear the whole date and emit
        // dateChanged once.
        f.edit->setCursorPosition(3);
        QSignalSpy spy(f.edit, &TTavoDatePickerEdit::dateChanged);
        QTest::keyClick(f.edit, Qt::Key_Delete);
        QCOMPARE(f.edit->text(), QString());
        QVERIFY(!f.edit->date().isValid());
        QCOMPARE(spy.count(), 1);
    }

    // Each row lacks a full valid date (empty, incomplete, or a day that does not exist), and each
    // must open the calendar on the fixed today.
    void f4OpensOnTodayWhenEmpty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("incomplete") << u"12.0"_qs;
        QTest::newRow("no such day") << u"31.04.2015"_qs;
    }
    void f4OpensOnTodayWhenEmpty()
    {
        QFETCH(QString, text);
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setText(text);
        f.edit->setFocus();
        QTest::keyClick(f.edit, Qt::Key_F4);
        QVERIFY(f.edit->isCalendarShown());
        TTavoMonthCalendar *cal = f.edit->calendarForm()->calendar();
        // The calendar opens on the overridden now, not on the real current date.
        QCOMPARE(cal->calDate(), QDate(2015, 4, 14));
        QCOMPARE(cal->caption(), u"April 2015"_qs);
        QCOMPARE(cal->itemIndex(), 14);
        QVERIFY(!cal->showFocusFrame());
    }

    void opensOnTheFieldsDate()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setDate(QDate(2013, 11, 20));
        f.edit->ShowCalendar();
        QVERIFY(f.edit->isCalendarShown());
        // A valid date in the field is the date the calendar opens on.
        QCOMPARE(f.edit->calendarForm()->calendar()->calDate(), QDate(2013, 11, 20));
    }

    void placement_data()
    {
        QTest::addColumn<int>("align");
        // The alignment travels as an int in the data table and is cast back to TCalenderAlign
        // below.
        QTest::newRow("right edges line up") << int(caRIGHT);
        QTest::newRow("left edges line up") << int(caLEFT);
    }
    void placement()
    {
        QFETCH(int, align);
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setCalenderAlign(TCalenderAlign(align));
        f.edit->ShowCalendar();
        TCalendarForm *form = f.edit->calendarForm();
        QVERIFY(form);
        // The pop-up always has the size 180×180 in this test.
        QCOMPARE(form->size(), QSize(180, 180));
        const QRect field(f.edit->mapToGlobal(QPoint(0, 0)), f.edit->size());
        const QRect popup = form->frameGeometry();
        // QRect::bottom() is top + height - 1, so the +1 means the pop-up starts on the first row
        // below the field.
        QCOMPARE(popup.top(), field.bottom() + 1);
        // The pop-up (180 wide) is wider than the field (110), so with caRIGHT it reaches 70
        // pixels to the left of the field.
        if (align == caRIGHT)
            QCOMPARE(popup.right(), field.right());
        else
            QCOMPARE(popup.left(), field.left());
    }

    void opensAboveNearTheScreenBottom()
    {
        Form f;
        const QRect screen = f.window.screen()->geometry();
        // The window is placed 120 pixels above the screen bottom, which leaves no room for the
        // 180-pixel pop-up below the field.
        f.window.move(screen.left() + 10, screen.bottom() - 120);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setCalenderAlign(caLEFT);
        f.edit->ShowCalendar();
        const QRect field(f.edit->mapToGlobal(QPoint(0, 0)), f.edit->size());
        // The bottom edge is one row above the field's top, so the pop-up sits directly above the
        // field without overlapping it.
        QCOMPARE(f.edit->calendarForm()->frameGeometry().bottom(), field.top() - 1);
        // Never left of the screen.
        QVERIFY(f.edit->calendarForm()->frameGeometry().left() >= screen.left());
    }

    void clickingADayWritesItAndCloses()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QTest::mouseClick(f.edit->button(), Qt::LeftButton);
        QVERIFY(f.edit->isCalendarShown());
        // QPointer turns null when the form is deleted, which lets the test check the deletion
        // without a dangling pointer.
        QPointer<TCalendarForm> form = f.edit->calendarForm();
        TTavoMonthCalendar *cal = form->calendar();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        QSignalSpy changed(f.edit, &TTavoDatePickerEdit::dateChanged);
        // The field is empty, so the calendar shows April 2015, and day 3 gives 03.04.2015.
        QTest::mouseClick(cal, Qt::LeftButton, {}, cal->dayRect(3).center());
        QCOMPARE(f.edit->text(), u"03.04.2015"_qs);
        QCOMPARE(f.edit->date(), QDate(2015, 4, 3));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!f.edit->isCalendarShown());
        // QTRY_VERIFY keeps processing events until the form is gone, so a deletion that happens
        // later in the event loop also passes.
        QTRY_VERIFY(form.isNull()); // discarded, not kept hidden
    }

    void todayLinkWritesTodayAndCloses()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setDate(QDate(2010, 6, 1));
        f.edit->ShowCalendar();
        TTavoMonthCalendar *cal = f.edit->calendarForm()->calendar();
        // The Today link writes the fixed today even though the field held a 2010 date.
        QTest::mouseClick(cal, Qt::LeftButton, {}, cal->todayLinkRect().center());
        QCOMPARE(f.edit->text(), u"14.04.2015"_qs);
        QVERIFY(!f.edit->isCalendarShown());
    }

    void navigatingDoesNotWriteTheField()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setDate(QDate(2015, 1, 31));
        f.edit->ShowCalendar();
        TTavoMonthCalendar *cal = f.edit->calendarForm()->calendar();
        // PageDown moves one month ahead; 31 January becomes 28 February 2015, the last day of
        // that month, and the field text keeps the old date.
        QTest::keyClick(cal, Qt::Key_PageDown);
        QCOMPARE(cal->calDate(), QDate(2015, 2, 28));
        QVERIFY(f.edit->isCalendarShown());
        QCOMPARE(f.edit->text(), u"31.01.2015"_qs);
    }

    void keysCloseTheDropDown_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("F4") << int(Qt::Key_F4);
    }
    void keysCloseTheDropDown()
    {
        QFETCH(int, key);
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setDate(QDate(2015, 4, 5));
        f.edit->ShowCalendar();
        TTavoMonthCalendar *cal = f.edit->calendarForm()->calendar();
        QVERIFY(cal->hasFocus());
        // Each key must close the pop-up and leave the field's 05.04.2015 as it was.
        QTest::keyClick(cal, Qt::Key(key));
        QVERIFY(!f.edit->isCalendarShown());
        QCOMPARE(f.edit->text(), u"05.04.2015"_qs);
    }

    void escFirstClosesTheQuickChoice()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->ShowCalendar();
        TTavoMonthCalendar *cal = f.edit->calendarForm()->calendar();
        // stepQuickMode opens the quick choice; the first Esc closes only that choice, and the
        // second Esc closes the pop-up.
        cal->stepQuickMode();
        QTest::keyClick(cal, Qt::Key_Escape);
        QCOMPARE(cal->quickMode(), TTavoMonthCalendar::QuickClosed);
        QVERIFY(f.edit->isCalendarShown());
        QTest::keyClick(cal, Qt::Key_Escape);
        QVERIFY(!f.edit->isCalendarShown());
    }

    // The press on the button reaches the open pop-up first (it grabs the mouse) and closes it;
    // the button must not then open a new one.
    void buttonWhileOpenClosesAndStaysClosed()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QSignalSpy clicks(f.edit, &TTavoDatePickerEdit::clickBtn);
        QTest::mouseClick(f.edit->button(), Qt::LeftButton);
        QVERIFY(f.edit->isCalendarShown());
        // clickBtn is counted so that the opening click is known to have reached the button
        // exactly once.
        QCOMPARE(clicks.count(), 1);
        TCalendarForm *form = f.edit->calendarForm();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        // Through the window system, as a real click arrives while the pop-up is open.
        const QPoint onButton = form->mapFromGlobal(f.edit->button()->mapToGlobal(f.edit->button()->rect().center()));
        // The button lies outside the pop-up's rect, so the press below counts as a click outside
        // the pop-up.
        QVERIFY(!form->rect().contains(onButton));
        // The press goes to the pop-up's window handle, as a press does while the pop-up grabs the
        // mouse.
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, onButton);
        QVERIFY(!f.edit->isCalendarShown());
        // The release arrives at the window under the mouse once the pop-up is gone.
        QWidget *top = f.edit->window();
        const QPoint inTop = top->mapFromGlobal(f.edit->button()->mapToGlobal(f.edit->button()->rect().center()));
        // The release goes to the main window under the mouse, and it must not reopen the pop-up.
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, inTop);
        QCoreApplication::processEvents();
        QVERIFY(!f.edit->isCalendarShown());
        // The processEvents call and the 50 ms wait catch a reopen that comes from a queued event
        // or a timer.
        QTest::qWait(50);
        QVERIFY(!f.edit->isCalendarShown());

        // The next click opens it again.
        QTest::mouseClick(f.edit->button(), Qt::LeftButton);
        QVERIFY(f.edit->isCalendarShown());
    }

    // Platforms may hand the press that closed the pop-up on to the widget under the mouse; that
    // press must not reopen it either.
    void replayedPressDoesNotReopen()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->ShowCalendar();
        TCalendarForm *form = f.edit->calendarForm();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        TTavoPickerButton *button = f.edit->button();
        const QPoint centre = button->rect().center();
        const QPoint global = button->mapToGlobal(centre);

        // The pop-up gets the press first and closes; the replay follows before the event loop runs.
        const QPoint inForm = form->mapFromGlobal(global);
        // The outside press carries positions in form coordinates together with the global point
        // over the button.
        QMouseEvent outside(QEvent::MouseButtonPress, inForm, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(form, &outside);
        QVERIFY(!f.edit->isCalendarShown());
        // sendEvent delivers at once, so this replayed press reaches the button before the event
        // loop runs, right after the pop-up closed.
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(button, &release);
        QVERIFY(!f.edit->isCalendarShown());
        QTest::qWait(20);
        QVERIFY(!f.edit->isCalendarShown());

        // A later ordinary click opens the pop-up again, so only the replayed press is ignored.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(f.edit->isCalendarShown());
    }

    // A press that reaches the button directly (no pop-up grab in between) toggles it closed too.
    void directPressWhileOpenClosesAndStaysClosed()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->ShowCalendar();
        QVERIFY(f.edit->isCalendarShown());
        // QTest::mouseClick goes straight to the button widget, without the pop-up's grab.
        QTest::mouseClick(f.edit->button(), Qt::LeftButton);
        QVERIFY(!f.edit->isCalendarShown());
        QTest::mouseClick(f.edit->button(), Qt::LeftButton);
        QVERIFY(f.edit->isCalendarShown());
    }

    void clickElsewhereCloses()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setDate(QDate(2015, 4, 5));
        f.edit->ShowCalendar();
        TCalendarForm *form = f.edit->calendarForm();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Point (5, 5) of the main window is converted into pop-up coordinates, which places it
        // outside the pop-up.
        const QPoint outside = form->mapFromGlobal(f.window.mapToGlobal(QPoint(5, 5)));
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, outside);
        QVERIFY(!f.edit->isCalendarShown());
        // A click outside closes the pop-up without changing the field.
        QCOMPARE(f.edit->text(), u"05.04.2015"_qs);
    }

    void disabledFieldDoesNotOpen()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setEnabled(false);
        // ShowCalendar does nothing on a disabled field, and the button is disabled along with the
        // field.
        f.edit->ShowCalendar();
        QVERIFY(!f.edit->isCalendarShown());
        QVERIFY(!f.edit->button()->isEnabled());
    }

    void buttonGeometryAndHint()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        TTavoPickerButton *b = f.edit->button();
        // The button is a square of side height - 3. For a field 24 high, the side is 21 and the
        // button sits at x = 110 - 1 - 21 = 88, y = 2.
        const int side = f.edit->height() - 3;
        QCOMPARE(b->geometry(), QRect(f.edit->width() - 1 - side, 2, side, side));
        QCOMPARE(b->toolTip(), u"Datum wählen..."_qs);
        QCOMPARE(b->symbol(), psyPoints);
        // The right text margin is side + 3 (24 in that example), so the text does not run under
        // the button.
        QCOMPARE(f.edit->textMargins().right(), side + 3);
        QCOMPARE(f.edit->calenderAlign(), caRIGHT);
        // The field is at least 5/4 of the font's line height; with a 16-pixel line, that is 20.
        QVERIFY(f.edit->height() >= f.edit->fontMetrics().height() * 5 / 4);
    }

    void accessibleText()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.edit->setDate(QDate(2015, 4, 5));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(f.edit);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Value), u"05.04.2015"_qs);
        // The description gives the weekday and the long form of the date; 5 April 2015 is a
        // Sunday.
        QCOMPARE(iface->text(QAccessible::Description), u"Sonntag, 05. April 2015"_qs);
        f.edit->setDate(QDate());
        QCOMPARE(iface->text(QAccessible::Description), u"Kein Datum"_qs);
        f.edit->setText(u"12.0"_qs);
        // An empty field and an incomplete text give different descriptions.
        QCOMPARE(iface->text(QAccessible::Description), u"Unvollständiges Datum"_qs);
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(f.edit->button());
        // The button's accessible name is the same text as its tooltip.
        QCOMPARE(button->text(QAccessible::Name), u"Datum wählen..."_qs);
    }

    void screenshots()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QVERIFY(!zxtest::saveScreenshot(&f.window, u"date_picker_empty"_qs).isEmpty());
        f.edit->setDate(QDate(2015, 4, 22));
        QVERIFY(!zxtest::saveScreenshot(&f.window, u"date_picker_closed"_qs).isEmpty());

        f.edit->ShowCalendar();
        TCalendarForm *form = f.edit->calendarForm();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        // The pop-up is a window of its own: compose both as they sit on the screen.
        const QRect winRect(f.window.mapToGlobal(QPoint(0, 0)), f.window.size());
        // The pop-up is a top-level window of its own, so both rectangles are taken in global
        // coordinates.
        const QRect popRect = form->frameGeometry();
        // The united rectangle bounds both windows; each is drawn offset from its top-left corner,
        // and dark gray fills the gaps.
        const QRect all = winRect.united(popRect);
        QPixmap shot(all.size());
        shot.fill(Qt::darkGray);
        {
            // The painter sits in its own scope, so it has finished with the pixmap before the
            // label uses it.
            QPainter p(&shot);
            p.drawPixmap(winRect.topLeft() - all.topLeft(), f.window.grab());
            p.drawPixmap(popRect.topLeft() - all.topLeft(), form->grab());
        }
        // A label showing the composed pixmap gives saveScreenshot a widget to capture.
        QLabel composed;
        composed.setPixmap(shot);
        composed.resize(shot.size());
        QVERIFY(!zxtest::saveScreenshot(&composed, u"date_picker_open"_qs).isEmpty());
    }
};

QTEST_MAIN(TestDatePicker)
#include "test_date_picker.moc"
