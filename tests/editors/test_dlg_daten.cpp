/*
 * Exercises the reading editor TDLG_Daten end to end. Each test function gets a fresh
 * zxtest::EditorEnv with a database, a clock fixed at kNow and a meter in kWh. The test drives the
 * dialog through key and mouse events on controls found by object name, then reads tab_daten back
 * with readReading or row counts. Messages the dialog raises are caught by the environment's
 * presenter, which can also be given queued answers, so plausibility questions are answered
 * without a window. The lower-reading tests instead install the program's own question box and
 * answer it from a timer running inside that box's event loop.
 */
#include "app_core/message_box.h"
#include "controls/button_enter_key.h"
#include "controls/tavo_date_picker_edit.h"
#include "editor_env.h"
#include "editors/dlg_daten.h"
#include "editors/reading_plausibility.h"
#include "screenshot.h"
#include "store/exchanges.h"
#include "store/meter_extras.h"
#include "store/readings.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Fixed "now" handed to the environment: new readings open on 05.03.2024, and the plausibility
// findings are judged against this date.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 30));
// Cursor sentinels for dateTypedIntoFilledField. Both are negative, so they cannot clash with a
// real cursor position.
constexpr int kAsOpened = -1;
constexpr int kSelectAll = -2;
// The error expected when the readings table is gone at save time.
const QString kNotStored =
    QStringLiteral("Die Daten wurden nicht gespeichert, weil die Tabelle dafür in der Datenbank fehlt.\n"
                   "Die Datei wurde möglicherweise außerhalb des Programms geleert oder ersetzt.");

// Stops the run with qFatal when no control has that object name.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("missing control %s", name);
    return widget;
}

// Types text as key presses; QTest::keyClicks handles ASCII only.
void typeText(QWidget *widget, const QString &text)
{
    // A non-ASCII character is sent as a key event whose key code is the upper-case character, as
    // Qt's letter key codes are, while the event text carries the character itself. For example,
    // 'ä' goes as Qt::Key_Adiaeresis with the text "ä".
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// One tab_daten row as text. found stays false when no row has the key. datum is a null QVariant
// when the column is NULL, so a missing date can be told apart from an unconvertible one.
struct ReadingRow
{
    QString zaehlerId;
    QVariant datum;
    QString stand;
    QString bemerkung;
    bool found = false;
};

// Reads the row by Daten_ID, with the key passed as a bound parameter. Fields come back as text,
// so a stored decimal point can be compared literally.
ReadingRow readReading(zx::Database &db, const QString &id)
{
    ReadingRow row;
    zx::QueryResult r =
        db.query(QStringLiteral("SELECT Zaehler_ID, Datum, Stand, Bemerkung FROM tab_daten WHERE Daten_ID = ?"), {id});
    if (r.rowCount() == 0)
        return row;
    row.found = true;
    row.zaehlerId = r.fieldAsText(0);
    row.datum = r.isNull(1) ? QVariant() : QVariant(r.fieldAsText(1));
    row.stand = r.fieldAsText(2);
    row.bemerkung = r.fieldAsText(3);
    return row;
}

} // namespace

class TestDlgDaten : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newReadingOpensWithTodayAndEmptyFields();
    void missingInputListsLinesInOrder_data();
    void missingInputListsLinesInOrder();
    void newReadingIsStoredAndReopensWithPoint();
    void changingKeepsKeyAndRewritesMeter();
    void storedDateThatDoesNotConvertOpensEmpty();
    void unitLabelShowsMeterUnit_data();
    void unitLabelShowsMeterUnit();
    void injectionShapedRemarkIsStoredExactly_data();
    void injectionShapedRemarkIsStoredExactly();
    void remarkIsLimitedTo255StoredCharacters();
    void refusedSaveKeepsDialogOpenAndDatabaseUnchanged_data();
    void refusedSaveKeepsDialogOpenAndDatabaseUnchanged();
    void cancelAndEscapeLeaveDatabaseUntouched();
    void helpButtonOpensReadingTopic();
    void screenshots();
    void plausibilityQuestion_data();
    void plausibilityQuestion();
    void screenshotLowerReadingQuestion();
    void lowerReadingQuestion_data();
    void lowerReadingQuestion();
    void keyboardOnlyEntry();
    void invalidReadingRefused();
    void dateTypedIntoFilledField_data();
    void dateTypedIntoFilledField();
    void saveThatStoresNothingKeepsDialogOpen_data();
    void saveThatStoresNothingKeepsDialogOpen();
    void readingDeletedMeanwhileIsNotReportedSaved();

private:
    // Created afresh in init and dropped in cleanup, so every test function and data row starts
    // from its own database. dateTypedIntoFilledField replaces it mid-test to change the clock.
    std::unique_ptr<zxtest::EditorEnv> m_env;
    // Key of the meter added in init; the default meter for the dialogs.
    QString m_meter;
};

void TestDlgDaten::init()
{
    m_env = std::make_unique<zxtest::EditorEnv>(kNow);
    QVERIFY(m_env->isValid());
    zxtest::MeterValues meter;
    meter.einheit = QStringLiteral("kWh");
    meter.anfangsDatum = QStringLiteral("2024-01-01");
    // The start date 2024-01-01 lies before every reading the tests add.
    m_meter = m_env->fixture().addMeter(meter);
}

namespace {

const QString kLower = QStringLiteral("Der Zählerstand ist niedriger als der vorherige Stand vom 29.02.2024 (200).");
const QString kSameDate = QStringLiteral("Für dieses Datum ist bereits ein Zählerstand erfasst.");
const QString kFarAbove = QStringLiteral(
    "Der Verbrauch seit dem 29.02.2024 ist mehr als zehnmal so hoch wie der bisherige Durchschnitt pro Tag.");

const QString kFarAhead = QStringLiteral("Das Datum liegt mehr als ein Jahr in der Zukunft.");

// Builds the expected question: a fixed heading, one "- " line per finding ended by CRLF, then the
// closing question. The program's own lower-reading box, checked in lowerReadingQuestion, uses
// plain "\n" instead.
QString questionText(const QStringList &lines)
{
    QString text = QStringLiteral("Bitte prüfen Sie die Eingabe:\r\n\r\n");
    for (const QString &line : lines)
        text += QStringLiteral("- ") + line + QStringLiteral("\r\n");
    return text + QStringLiteral("\r\nSollen die Daten trotzdem gespeichert werden?");
}

// Replaces the field's text by typing, as a user does after selecting it.
void retype(QWidget *field, const QString &text)
{
    // Home and then Shift+End select from the start to the end of the line, so the typed text
    // replaces everything.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    typeText(field, text);
}

} // namespace

// Each row runs against readings of 100 on 31.01.2024 and 200 on 29.02.2024, with today
// 05.03.2024. findings lists the lines the question must show, and backTo names the field that
// must get the focus after answering Nein. Empty findings mean the reading is saved without a
// question.
void TestDlgDaten::plausibilityQuestion_data()
{
    QTest::addColumn<bool>("editSecond"); // change the reading of 29.02.2024 instead of adding one
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("stand");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QByteArray>("backTo");

    QTest::newRow("plausible") << false << QStringLiteral("05032024") << QStringLiteral("215") << QStringList()
                               << QByteArray();
    // Where a presenter other than the windows answers messages, a lower reading is asked about as
    // before: the yes/no question.
    QTest::newRow("lower than the reading before") << false << QStringLiteral("05032024") << QStringLiteral("150")
                                                   << QStringList{kLower} << QByteArray("Edit_Stand");
    QTest::newRow("same date exists") << false << QStringLiteral("29022024") << QStringLiteral("210")
                                      << QStringList{kSameDate} << QByteArray("Edit_Datum");
    // 400 on 05.03 is 200 more than five days earlier, that is 40 per day. The expected finding is
    // that this exceeds ten times the average per day.
    QTest::newRow("more than ten times the average per day")
        << false << QStringLiteral("05032024") << QStringLiteral("400") << QStringList{kFarAbove}
        << QByteArray("Edit_Stand");
    // 50 on 29.02 is judged against 31.01, the reading before that date, and it also meets the
    // existing 29.02 reading. The focus goes back to Edit_Stand.
    QTest::newRow("every finding of an earlier date")
        << false << QStringLiteral("29022024") << QStringLiteral("50")
        << QStringList{QStringLiteral("Der Zählerstand ist niedriger als der vorherige Stand vom 31.01.2024 (100)."),
                       kSameDate}
        << QByteArray("Edit_Stand");
    // 06.03.2025 is one day more than a year after 05.03.2024 and is flagged. 05.03.2025 in the
    // next row is not flagged, so the limit is strictly more than a year.
    QTest::newRow("more than a year ahead") << false << QStringLiteral("06032025") << QStringLiteral("215")
                                            << QStringList{kFarAhead} << QByteArray("Edit_Datum");
    QTest::newRow("exactly a year ahead")
        << false << QStringLiteral("05032025") << QStringLiteral("215") << QStringList() << QByteArray();
    // Editing the 29.02 reading to 201 keeps its date but raises no same-date finding, because the
    // edited reading is left out of its own comparison.
    QTest::newRow("a reading is not compared with itself")
        << true << QStringLiteral("29022024") << QStringLiteral("201") << QStringList() << QByteArray();
}

void TestDlgDaten::plausibilityQuestion()
{
    QFETCH(bool, editSecond);
    QFETCH(QString, date);
    QFETCH(QString, stand);
    QFETCH(QStringList, findings);
    QFETCH(QByteArray, backTo);

    m_env->fixture().addReading(m_meter, QStringLiteral("2024-01-31"), QStringLiteral("100"));
    const QString second = m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-29"), QStringLiteral("200"));

    // Each row runs twice, answering Nein and then Ja, with a new dialog each time. Before each
    // run the presenter's log is cleared and the single answer is queued.
    for (const zx::MsgButton answer : {zx::BtnNo, zx::BtnYes}) {
        m_env->messages().clear();
        m_env->messages().answers = {answer};
        // An empty key opens a new reading; editSecond opens the 29.02 reading instead.
        TDLG_Daten dialog(m_env->db(), m_meter, 0, editSecond ? second : QString());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *dateEdit = child<TTavoDatePickerEdit>(&dialog, "Edit_Datum");
        // The date field has the focus on opening, so typing can start at once.
        QVERIFY(dateEdit->hasFocus());
        retype(dateEdit, date);
        QTest::keyClick(dateEdit, Qt::Key_Tab);
        retype(child<QLineEdit>(&dialog, "Edit_Stand"), stand);
        // Ctrl+S goes to whatever has the focus, here Edit_Stand.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

        // Editing leaves two rows; adding makes a third.
        const int expectedRows = editSecond ? 2 : 3;
        // Without findings no question is asked and the first pass already saves, so returning
        // skips the Ja pass.
        if (findings.isEmpty()) {
            QCOMPARE(m_env->messages().texts(), QStringList());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), expectedRows);
            return;
        }
        QCOMPARE(m_env->messages().texts(), QStringList{questionText(findings)});
        // Nein must be the default button of the Ja/Nein question.
        QCOMPARE(m_env->messages().messages.first().buttons, zx::MsgButtons(zx::BtnYes | zx::BtnNo));
        QCOMPARE(m_env->messages().messages.first().defaultButton, zx::BtnNo);
        // Nein leaves the dialog open and unsaved, and the focus returns to the field named by
        // backTo. A result of 0 is also the value of Rejected, so visibility shows the dialog was
        // not closed.
        if (answer == zx::BtnNo) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.result(), 0);
            QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 2);
            QVERIFY(child<QWidget>(&dialog, backTo.constData())->hasFocus());
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), expectedRows);
            QCOMPARE(readReading(m_env->db(), dialog.GetDatenID()).stand, stand);
        }
    }
}

namespace {

// Runs `act` on the question box as soon as it is the active window; a box still open five seconds
// later is closed, so a key that does nothing fails the test instead of hanging it.
void whenQuestionShows(QObject *context, std::function<void(QMessageBox *)> act)
{
    // The timer is a child of context, so it is deleted with the dialog if no box ever shows.
    auto *timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        // The box runs its own event loop inside the save call, so this polling gives the test
        // control while the box is open. It waits until the box is also the active window, so that
        // keys reach it.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || QApplication::activeWindow() != box)
            return;
        // Stops at the first match, so act runs only once.
        timer->stop();
        timer->deleteLater();
        // The five-second close is parented to the box and dies with it when act closes the box in
        // time.
        QTimer::singleShot(5000, box, [box] { box->done(0); });
        act(box);
    });
    timer->start();
}

// The lower-reading question as the program shows it, instead of through the test's presenter.
struct LowerReadingDialog
{
    // Installs the program's question box as the lower-reading asker for this object's lifetime.
    // The destructor puts nullptr back, so later tests use the presenter again. Copying is deleted
    // so the reset happens only once.
    LowerReadingDialog() { zx::setLowerReadingAsker(&zx::askLowerReading); }
    ~LowerReadingDialog() { zx::setLowerReadingAsker(nullptr); }
    LowerReadingDialog(const LowerReadingDialog &) = delete;
    LowerReadingDialog &operator=(const LowerReadingDialog &) = delete;
};

// Object names of the box's buttons, in the order QMessageBox::buttons returns them.
QStringList buttonNames(QMessageBox *box)
{
    QStringList names;
    for (QAbstractButton *b : box->buttons())
        names << b->objectName();
    return names;
}

} // namespace

// A lower reading gets a question of its own; it is answered from the keyboard. The editor opens on
// the reading of 29.02.2024 with its 200 in the field; the user types 50, below the 100 of 31.01.
void TestDlgDaten::lowerReadingQuestion_data()
{
    QTest::addColumn<int>("digits"); // 0: unknown
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("stored"); // the reading afterwards
    QTest::addColumn<bool>("rollover");

    // Without a known digit count the box offers Trotzdem speichern and Abbrechen; with one,
    // Überlauf comes first.
    const QStringList plain{QStringLiteral("Button_TrotzdemSpeichern"), QStringLiteral("Button_Abbrechen")};
    const QStringList withRollover = QStringList{QStringLiteral("Button_Ueberlauf")} + plain;
    using Keys = QList<QKeyCombination>;
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the combination is built
    // that way.
    const QKeyCombination shiftTab = Qt::SHIFT | Qt::Key_Backtab;
    const QKeyCombination space(Qt::Key_Space);
    QTest::newRow("Escape cancels") << 0 << Keys{Qt::Key_Escape} << plain << QStringLiteral("200") << false;
    QTest::newRow("Enter presses the default Abbrechen")
        << 0 << Keys{Qt::Key_Return} << plain << QStringLiteral("200") << false;
    QTest::newRow("Alt+T stores the lower reading")
        << 0 << Keys{Qt::ALT | Qt::Key_T} << plain << QStringLiteral("50") << false;
    // The focus starts on Abbrechen, so one Shift+Tab reaches Trotzdem speichern and two reach
    // Überlauf.
    QTest::newRow("Shift+Tab to Trotzdem speichern, Space")
        << 0 << Keys{shiftTab, space} << plain << QStringLiteral("50") << false;
    QTest::newRow("known digits: Alt+L stores it as a rollover")
        << 5 << Keys{Qt::ALT | Qt::Key_L} << withRollover << QStringLiteral("50") << true;
    QTest::newRow("known digits: two Shift+Tab to Überlauf, Space")
        << 5 << Keys{shiftTab, shiftTab, space} << withRollover << QStringLiteral("50") << true;
    // Trotzdem speichern stores 50 but records no rollover, even when the digit count is known.
    QTest::newRow("known digits: Alt+T stores it without declaring a rollover")
        << 5 << Keys{Qt::ALT | Qt::Key_T} << withRollover << QStringLiteral("50") << false;
}

void TestDlgDaten::lowerReadingQuestion()
{
    QFETCH(int, digits);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QStringList, buttons);
    QFETCH(QString, stored);
    QFETCH(bool, rollover);
    const LowerReadingDialog asShown;

    // A digit count, here 5, is stored in the meter extras only for the rows that test the
    // rollover choice.
    if (digits > 0) {
        zx::MeterExtrasRecord extras;
        extras.Zaehler_ID = m_meter;
        extras.Stellen = digits;
        QCOMPARE(zx::saveMeterExtras(m_env->db(), extras), zx::SaveResult::Saved);
    }
    m_env->fixture().addReading(m_meter, QStringLiteral("2024-01-31"), QStringLiteral("100"));
    const QString second = m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-29"), QStringLiteral("200"));

    TDLG_Daten dialog(m_env->db(), m_meter, 0, second);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
    QCOMPARE(stand->text(), QStringLiteral("200"));
    // The date field has the focus on opening; Tab moves it to the reading.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(stand->hasFocus());
    retype(stand, QStringLiteral("50"));

    QString text;
    QStringList shown;
    QString focused;
    bool asked = false;
    // The question is answered inside the Ctrl+S below. Everything the box shows is recorded there
    // and checked once the save call returns.
    whenQuestionShows(&dialog, [&](QMessageBox *box) {
        asked = true;
        text = box->text();
        shown = buttonNames(box);
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // Each key goes to the widget focused at that moment, so a Shift+Tab moves the focus and
        // the following Space presses the newly focused button.
        for (const QKeyCombination key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    });
    QTest::keyClick(stand, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(asked);
    // The comparison is with 31.01 (100), not 29.02, because the edited reading is the 29.02 one.
    // The last line is the rollover question only when the digit count is known.
    QCOMPARE(text, QStringLiteral("Bitte prüfen Sie die Eingabe:\n\n- Der Zählerstand ist niedriger als der vorherige "
                                  "Stand vom 31.01.2024 (100).\n\n") +
                       (digits > 0 ? QStringLiteral("Ist das Zählwerk übergelaufen?")
                                   : QStringLiteral("Sollen die Daten trotzdem gespeichert werden?")));
    QCOMPARE(shown, buttons);
    QCOMPARE(focused, QStringLiteral("Button_Abbrechen"));
    // The question went through the program's box, so the presenter's log stays empty.
    QCOMPARE(m_env->messages().texts(), QStringList());
    QCOMPARE(readReading(m_env->db(), second).stand, stored);
    // A cancelled question leaves 200 in the database and the dialog open with result 0.
    if (stored == QStringLiteral("200")) {
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        // The reading gets the keys once the editor is active again (the test platform does not
        // give the activation back by itself).
        QCOMPARE(dialog.focusWidget(), stand);
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Only the Überlauf choice records the reading among the meter's rollover readings.
    QCOMPARE(zx::queryRolloverReadingIds(m_env->db(), m_meter).contains(second), rollover);
}

// With five digits known, a new reading of 15 on 05.03.2024 lies below the 200 of 29.02, so the
// box shows the rollover variant. It is saved as an image and closed with Escape, which stores
// nothing.
void TestDlgDaten::screenshotLowerReadingQuestion()
{
    const LowerReadingDialog asShown;
    zx::MeterExtrasRecord extras;
    extras.Zaehler_ID = m_meter;
    extras.Stellen = 5;
    QCOMPARE(zx::saveMeterExtras(m_env->db(), extras), zx::SaveResult::Saved);
    m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-29"), QStringLiteral("200"));
    TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
    stand->setText(QStringLiteral("15"));
    QString file;
    whenQuestionShows(&dialog, [&](QMessageBox *box) {
        file = zxtest::saveScreenshot(box, QStringLiteral("lower_reading_question"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::keyClick(stand, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!file.isEmpty());
}

void TestDlgDaten::keyboardOnlyEntry()
{
    // Installs the application-wide Enter handling; the later Enter on a focused Speichern or
    // Abbrechen presses that button.
    zx::installButtonEnterKey(QCoreApplication::instance());
    TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *dateEdit = child<TTavoDatePickerEdit>(&dialog, "Edit_Datum");
    QTest::keyClick(dateEdit, Qt::Key_Home);
    QTest::keyClick(dateEdit, Qt::Key_End, Qt::ShiftModifier);
    // The date as people type it, then the reading; Enter in a field does not save.
    typeText(dateEdit, QStringLiteral("4.3.24"));
    QTest::keyClick(dateEdit, Qt::Key_Tab);
    // Leaving the field expands "4.3.24" to the full 04.03.2024.
    QCOMPARE(dateEdit->text(), QStringLiteral("04.03.2024"));
    auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
    QVERIFY(stand->hasFocus());
    typeText(stand, QStringLiteral("812.5"));
    QTest::keyClick(stand, Qt::Key_Return);
    // A result of 0 shows that Enter in the reading field did not close the dialog.
    QCOMPARE(dialog.result(), 0);
    // Tab to "Speichern", Enter presses it.
    QTest::keyClick(stand, Qt::Key_Tab);
    // The second Tab, sent to whichever widget now has the focus, lands on Speichern.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *save = child<QPushButton>(&dialog, "Button_Save");
    QVERIFY(save->hasFocus());
    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(m_env->messages().texts(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const ReadingRow row = readReading(m_env->db(), dialog.GetDatenID());
    // Dates are stored as ISO text, and the reading is stored with a decimal point.
    QCOMPARE(row.datum, QVariant(QStringLiteral("2024-03-04")));
    QCOMPARE(row.stand, QStringLiteral("812.5"));

    // Enter on a focused "Abbrechen" cancels.
    TDLG_Daten other(m_env->db(), m_meter, 0, QString());
    other.show();
    auto *cancel = child<QPushButton>(&other, "Button_Cancel");
    cancel->setFocus();
    // Keypad Enter carries KeypadModifier and must also press the focused Abbrechen.
    QTest::keyClick(cancel, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(other.result(), int(QDialog::Rejected));
}

// Two commas make no number. Saving shows the missing-input message naming the Zählerstand field
// and stores nothing.
void TestDlgDaten::invalidReadingRefused()
{
    TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
    stand->setFocus();
    typeText(stand, QStringLiteral("12,,5"));
    QTest::keyClick(stand, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_env->messages().texts(),
             QStringList{QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\nIm Feld \"Zählerstand\" "
                                        "steht keine gültige Zahl!\r\n")});
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 0);
}

// The field as the dialog fills it (today for a new reading, else the stored date), the cursor placed
// (or the whole date selected, or left where the dialog puts it), keys typed from there ("\t" is
// Tab), then saved; the stored date is read back.
void TestDlgDaten::dateTypedIntoFilledField_data()
{
    QTest::addColumn<QString>("stored"); // empty: a new reading, the field shows today
    QTest::addColumn<int>("cursor");     // kAsOpened, kSelectAll or a position
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("saveButton"); // else Ctrl+S
    QTest::addColumn<QString>("expected");

    const QString none;
    // Today is 16.12.2026 here. Typing from where the dialog leaves the cursor replaces the whole
    // date. Two-digit years fall in this century, so 25 is 2025 and 26 is 2026.
    QTest::newRow("as opened: 1.1.25") << none << kAsOpened << u"1.1.25\t100"_qs << false << u"2025-01-01"_qs;
    QTest::newRow("as opened: 1.8.26") << none << kAsOpened << u"1.8.26\t100"_qs << false << u"2026-08-01"_qs;
    QTest::newRow("as opened: 01.01.2025") << none << kAsOpened << u"01.01.2025\t100"_qs << true << u"2025-01-01"_qs;
    QTest::newRow("start: commas 1,1,25") << none << 0 << u"1,1,25\t100"_qs << false << u"2025-01-01"_qs;
    QTest::newRow("start: digits only") << none << 0 << u"03112026\t100"_qs << false << u"2026-11-03"_qs;
    QTest::newRow("start: 99 is the last century") << none << 0 << u"1.1.99\t100"_qs << false << u"1999-01-01"_qs;
    QTest::newRow("all selected: 3.11.26") << none << kSelectAll << u"3.11.26\t100"_qs << false << u"2026-11-03"_qs;
    // Cursor 3 sits after "16.", so typing 8 overwrites only the month: 16.12.2026 becomes
    // 16.08.2026, whether a Tab or a point follows.
    QTest::newRow("month start: 8 and Tab") << none << 3 << u"8\t100"_qs << false << u"2026-08-16"_qs;
    QTest::newRow("month start: 8 and point") << none << 3 << u"8.\t100"_qs << true << u"2026-08-16"_qs;
    // Cursor 6 is the start of the year, so typing 25 gives 16.12.2025.
    QTest::newRow("year start: 25") << none << 6 << u"25\t100"_qs << false << u"2025-12-16"_qs;
    // Cursor 1 is inside the day, so typing 5 overwrites the 6 of 16 and gives 15.
    QTest::newRow("inside the day: one digit overwritten") << none << 1 << u"5\t100"_qs << false << u"2026-12-15"_qs;
    // No Tab follows, so Ctrl+S is pressed in the date field and the save must take the text still
    // being typed. The stored reading 7 stays.
    QTest::newRow("stored date, as opened: 1.3.24, saved in the field")
        << u"2024-02-29"_qs << kAsOpened << u"1.3.24"_qs << false << u"2024-03-01"_qs;
    QTest::newRow("stored date, start: 3.2.24") << u"2024-02-29"_qs << 0 << u"3.2.24\t"_qs << true << u"2024-02-03"_qs;
    // On 29.02.2024 with the cursor at the month, typing 1 gives 29.01.2024.
    QTest::newRow("stored date, month start: 1, saved in the field")
        << u"2024-02-29"_qs << 3 << u"1"_qs << false << u"2024-01-29"_qs;
}

void TestDlgDaten::dateTypedIntoFilledField()
{
    QFETCH(QString, stored);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    QFETCH(bool, saveButton);
    QFETCH(QString, expected);

    // The day the fault was seen on, late in the year, so that a year typed short lies behind it.
    m_env.reset();
    m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    QVERIFY(m_env->isValid());
    const QString meter = m_env->fixture().addMeter();
    // Stored rows get a reading of 7 on that date, so their keys type no reading.
    const QString key = stored.isEmpty() ? QString() : m_env->fixture().addReading(meter, stored, QStringLiteral("7"));

    TDLG_Daten dialog(m_env->db(), meter, 0, key);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *dateEdit = child<TTavoDatePickerEdit>(&dialog, "Edit_Datum");
    QVERIFY(dateEdit->hasFocus());
    // The field opens with a valid date in every row: today or the stored date.
    QVERIFY(dateEdit->date().isValid());
    if (cursor == kSelectAll)
        dateEdit->selectAll();
    else if (cursor != kAsOpened)
        dateEdit->setCursorPosition(cursor);
    // Each character goes to the widget focused at that moment, so digits after a Tab land in
    // Edit_Stand.
    for (const QChar c : keys) {
        QWidget *focused = QApplication::focusWidget();
        if (c == u'\t')
            QTest::keyClick(focused, Qt::Key_Tab);
        else
            QTest::keyClick(focused, char(c.unicode()));
    }
    if (saveButton)
        QTest::mouseClick(child<QPushButton>(&dialog, "Button_Save"), Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(m_env->messages().texts(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Exactly one row: the new one, or the stored one rewritten.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 1);
    QCOMPARE(readReading(m_env->db(), dialog.GetDatenID()).datum, QVariant(expected));
}

void TestDlgDaten::saveThatStoresNothingKeepsDialogOpen_data()
{
    QTest::addColumn<bool>("truncate"); // else the readings table is dropped
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("saveButton");
    QTest::newRow("file cut to 0 bytes, new reading, Ctrl+S") << true << false << false;
    QTest::newRow("file cut to 0 bytes, changed reading, button") << true << true << true;
    QTest::newRow("table dropped, new reading, button") << false << false << true;
}

void TestDlgDaten::saveThatStoresNothingKeepsDialogOpen()
{
    QFETCH(bool, truncate);
    QFETCH(bool, existing);
    QFETCH(bool, saveButton);

    const QString key =
        existing ? m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("7")) : QString();
    TDLG_Daten dialog(m_env->db(), m_meter, 0, key);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // The file is emptied (or the table removed) behind the open program's back.
    if (truncate)
        QVERIFY(QFile::resize(m_env->fixture().path(), 0));
    else
        m_env->db().execute(QStringLiteral("DROP TABLE tab_daten"));

    // Tab from the date field to the reading, then a changed value, so there is something to save.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    retype(child<QLineEdit>(&dialog, "Edit_Stand"), QStringLiteral("8"));
    if (saveButton)
        QTest::mouseClick(child<QPushButton>(&dialog, "Button_Save"), Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    // Exactly one error. The dialog stays open and keeps its key, which is empty for a new
    // reading, and the readings table is not created again.
    QCOMPARE(m_env->messages().messages.size(), 1);
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Error);
    QCOMPARE(m_env->messages().messages.at(0).text, kNotStored);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.GetDatenID(), key);
    QVERIFY(!m_env->db().tableExists(QStringLiteral("tab_daten")));
}

void TestDlgDaten::readingDeletedMeanwhileIsNotReportedSaved()
{
    const QString key = m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("7"));
    TDLG_Daten dialog(m_env->db(), m_meter, 0, key);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Another window (or the schedule) deletes the reading while its editor is open.
    QVERIFY(zx::deleteReading(m_env->db(), key).deleted);

    // Tab to the reading and change it, then save by shortcut.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    retype(child<QLineEdit>(&dialog, "Edit_Stand"), QStringLiteral("8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    // The update finds no row to change and reports this instead of success. loadReading
    // afterwards confirms the reading was not inserted again.
    QCOMPARE(m_env->messages().messages.size(), 1);
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Error);
    QCOMPARE(m_env->messages().messages.at(0).text,
             QStringLiteral("Die Änderungen wurden nicht gespeichert, weil der Datensatz nicht mehr in der Datenbank "
                            "vorhanden ist.\nEr wurde vermutlich inzwischen gelöscht."));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    zx::ReadingRecord gone;
    QCOMPARE(zx::loadReading(m_env->db(), key, &gone), zx::LoadResult::NotFound);
}

// Drops the environment after each test function and data row; init builds the next one.
void TestDlgDaten::cleanup()
{
    m_env.reset();
}

void TestDlgDaten::newReadingOpensWithTodayAndEmptyFields()
{
    TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ablesung"));
    QCOMPARE(child<QLabel>(&dialog, "Label_Daten")->text(), QStringLiteral("Neue Ablesedaten aufnehmen"));
    // The image label must carry a pixmap.
    QVERIFY(!child<QLabel>(&dialog, "Image_Daten")->pixmap().isNull());
    // The date comes from the fixed clock kNow.
    QCOMPARE(child<TTavoDatePickerEdit>(&dialog, "Edit_Datum")->text(), QStringLiteral("05.03.2024"));
    QVERIFY(child<QLineEdit>(&dialog, "Edit_Stand")->text().isEmpty());
    QVERIFY(child<QPlainTextEdit>(&dialog, "Memo_Bemerkung")->toPlainText().isEmpty());

    // Saving with an empty reading shows one message of kind Information, not Error. No row is
    // written and no key is assigned.
    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(m_env->messages().messages.size(), 1);
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Information);
    QCOMPARE(m_env->messages().messages.at(0).text,
             QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                            "Der Zählerstand muss angegeben werden!\r\n"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 0);
    QVERIFY(dialog.GetDatenID().isEmpty());
}

// Each row ends in the missing-input message at save, whose body is lines, with the date line
// first when both apply. before lists messages the date field raises while typing, such as the one
// for 31.02.2024.
void TestDlgDaten::missingInputListsLinesInOrder_data()
{
    QTest::addColumn<bool>("clearDate");
    QTest::addColumn<QString>("typeDate");
    QTest::addColumn<QString>("stand");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("before"); // messages while typing, before Save

    const QString date = QStringLiteral("Ein Datum muss angegeben werden!\r\n");
    const QString stand = QStringLiteral("Der Zählerstand muss angegeben werden!\r\n");
    QTest::newRow("date and reading empty: date first")
        << true << QString() << QString() << date + stand << QStringList();
    QTest::newRow("date emptied, reading given") << true << QString() << QStringLiteral("12") << date << QStringList();
    QTest::newRow("impossible date") << true << QStringLiteral("31022024") << QStringLiteral("12") << date
                                     << QStringList{QStringLiteral("Das Datum 31.02.2024 existiert nicht!")};
    // With only day and month typed, the date stays incomplete and is reported as missing, with no
    // earlier message.
    QTest::newRow("half a date") << true << QStringLiteral("0503") << QStringLiteral("12") << date << QStringList();
}

void TestDlgDaten::missingInputListsLinesInOrder()
{
    QFETCH(bool, clearDate);
    QFETCH(QString, typeDate);
    QFETCH(QString, stand);
    QFETCH(QString, lines);
    QFETCH(QStringList, before);

    TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
    dialog.show();
    auto *datum = child<TTavoDatePickerEdit>(&dialog, "Edit_Datum");
    if (clearDate) {
        datum->setFocus();
        // Delete in the focused date field empties it entirely, leaving no valid date.
        QTest::keyClick(datum, Qt::Key_Delete);
        QVERIFY(!datum->date().isValid());
    }
    if (!typeDate.isEmpty()) {
        datum->setCursorPosition(0);
        // keyClicks is enough here because these dates and readings are ASCII.
        QTest::keyClicks(datum, typeDate);
    }
    QTest::keyClicks(child<QLineEdit>(&dialog, "Edit_Stand"), stand);

    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(m_env->messages().texts(),
             before + QStringList{QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n") + lines});
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 0);
}

void TestDlgDaten::newReadingIsStoredAndReopensWithPoint()
{
    QString key;
    {
        TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
        dialog.show();
        auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
        // The field shows a typed point as a comma, 812,5, but the value is stored with a point.
        QTest::keyClicks(stand, QStringLiteral("812.5"));
        QCOMPARE(stand->text(), QStringLiteral("812,5"));
        auto *memo = child<QPlainTextEdit>(&dialog, "Memo_Bemerkung");
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("Zeile eins"));
        // Return puts a line break into the remark; it is stored as CRLF and shown as LF on
        // reopening.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("Zeile zwei"));

        child<QPushButton>(&dialog, "Button_Save")->click();
        QVERIFY(m_env->messages().messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        key = dialog.GetDatenID();
    }
    // New keys begin with "DT".
    QVERIFY(key.startsWith(QStringLiteral("DT")));
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 1);
    const ReadingRow row = readReading(m_env->db(), key);
    QVERIFY(row.found);
    QCOMPARE(row.zaehlerId, m_meter);
    QCOMPARE(row.datum, QVariant(QStringLiteral("2024-03-05")));
    QCOMPARE(row.stand, QStringLiteral("812.5"));
    QCOMPARE(row.bemerkung, QStringLiteral("Zeile eins\r\nZeile zwei"));

    // Reopened for the key, the heading switches to editing and the reading is shown with a point.
    TDLG_Daten dialog(m_env->db(), m_meter, 0, key);
    QCOMPARE(child<QLabel>(&dialog, "Label_Daten")->text(), QStringLiteral("Ablesedaten bearbeiten"));
    QCOMPARE(child<TTavoDatePickerEdit>(&dialog, "Edit_Datum")->text(), QStringLiteral("05.03.2024"));
    QCOMPARE(child<QLineEdit>(&dialog, "Edit_Stand")->text(), QStringLiteral("812.5"));
    QCOMPARE(child<QPlainTextEdit>(&dialog, "Memo_Bemerkung")->toPlainText(), QStringLiteral("Zeile eins\nZeile zwei"));
    QCOMPARE(dialog.GetDatenID(), key);
}

void TestDlgDaten::changingKeepsKeyAndRewritesMeter()
{
    const QString other = m_env->fixture().addMeter();
    const QString key = m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("100.5"),
                                                    QStringLiteral("alt"));
    const QString untouched = m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-10"), QStringLiteral("120"));

    // Opened for another meter: the row moves to the meter passed in.
    TDLG_Daten dialog(m_env->db(), other, 0, key);
    dialog.show();
    auto *datum = child<TTavoDatePickerEdit>(&dialog, "Edit_Datum");
    QCOMPARE(datum->text(), QStringLiteral("01.02.2024"));
    datum->setDate(QDate(2024, 2, 3));
    auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
    stand->selectAll();
    // A comma is accepted as the decimal separator and stored as "99.75".
    QTest::keyClicks(stand, QStringLiteral("99,75"));
    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetDatenID(), key);

    // Still two rows: the save rewrote the row in place, kept its remark "alt" and left the other
    // reading alone.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 2);
    const ReadingRow row = readReading(m_env->db(), key);
    QCOMPARE(row.zaehlerId, other);
    QCOMPARE(row.datum, QVariant(QStringLiteral("2024-02-03")));
    QCOMPARE(row.stand, QStringLiteral("99.75"));
    QCOMPARE(row.bemerkung, QStringLiteral("alt"));
    const ReadingRow second = readReading(m_env->db(), untouched);
    QCOMPARE(second.zaehlerId, m_meter);
    QCOMPARE(second.stand, QStringLiteral("120"));
}

void TestDlgDaten::storedDateThatDoesNotConvertOpensEmpty()
{
    // A Datum that does not convert, here "gestern", opens with an empty date field while the
    // reading is still filled.
    const QString key = m_env->fixture().addReading(m_meter, QStringLiteral("gestern"), QStringLiteral("5"));
    TDLG_Daten dialog(m_env->db(), m_meter, 0, key);
    dialog.show();
    QVERIFY(child<TTavoDatePickerEdit>(&dialog, "Edit_Datum")->text().isEmpty());
    QCOMPARE(child<QLineEdit>(&dialog, "Edit_Stand")->text(), QStringLiteral("5"));
    // Saving asks for a date instead of writing a date that is no date.
    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(m_env->messages().texts(),
             QStringList{QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                        "Ein Datum muss angegeben werden!\r\n")});
    // The unconvertible value stays in the database.
    QCOMPARE(readReading(m_env->db(), key).datum, QVariant(QStringLiteral("gestern")));
}

void TestDlgDaten::unitLabelShowsMeterUnit_data()
{
    // typ is passed to the dialog along with the meter. The label shows the meter's stored unit
    // and is empty for an empty or NULL unit, or for a meter key with no row.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("einheit");
    QTest::addColumn<bool>("meterExists");
    QTest::addColumn<QString>("shown");

    QTest::newRow("gas meter") << 1 << QVariant(QStringLiteral("m³")) << true << QStringLiteral("m³");
    QTest::newRow("general meter") << 0 << QVariant(QStringLiteral("kWh")) << true << QStringLiteral("kWh");
    QTest::newRow("meter without unit") << 0 << QVariant(QString()) << true << QString();
    QTest::newRow("unit NULL") << 0 << QVariant() << true << QString();
    QTest::newRow("meter not found") << 0 << QVariant(QStringLiteral("kWh")) << false << QString();
}

void TestDlgDaten::unitLabelShowsMeterUnit()
{
    QFETCH(int, typ);
    QFETCH(QVariant, einheit);
    QFETCH(bool, meterExists);
    QFETCH(QString, shown);

    zxtest::MeterValues values;
    values.zaehlerTyp = typ;
    values.einheit = einheit;
    QString meter = m_env->fixture().addMeter(values);
    if (!meterExists)
        meter = QStringLiteral("ZH99999999");

    TDLG_Daten dialog(m_env->db(), meter, typ, QString());
    dialog.show();
    auto *unit = child<QLabel>(&dialog, "Label_Einheit");
    QCOMPARE(unit->text(), shown);

    // The unit closes the line at the remark's right edge; the reading ends 4 pixels before it.
    auto *memo = child<QPlainTextEdit>(&dialog, "Memo_Bemerkung");
    auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
    // Right edges in dialog coordinates: the unit label's edge must match the remark's in every
    // row.
    const int memoRight = memo->mapTo(&dialog, QPoint(memo->width(), 0)).x();
    const int unitRight = unit->mapTo(&dialog, QPoint(unit->width(), 0)).x();
    QCOMPARE(unitRight, memoRight);
    // The 4-pixel gap to the reading is checked only when a unit is shown.
    if (!shown.isEmpty()) {
        const int standRight = stand->mapTo(&dialog, QPoint(stand->width(), 0)).x();
        QCOMPARE(unit->mapTo(&dialog, QPoint(0, 0)).x() - standRight, 4);
    }
}

void TestDlgDaten::injectionShapedRemarkIsStoredExactly_data()
{
    // Remarks made of quotes, semicolons, SQL comment marks and placeholders must be stored and
    // reloaded character for character.
    QTest::addColumn<QString>("text");
    QTest::newRow("single quotes") << QStringLiteral("it's 'quoted'");
    QTest::newRow("double quotes") << QStringLiteral("Zähler \"Keller\"");
    QTest::newRow("semicolons") << QStringLiteral("a; b;; c;");
    QTest::newRow("drop table") << QStringLiteral("'); DROP TABLE tab_daten; --");
    QTest::newRow("comment and percent") << QStringLiteral("/* 100% */ -- ? ?1 :name");
}

void TestDlgDaten::injectionShapedRemarkIsStoredExactly()
{
    QFETCH(QString, text);

    QString key;
    {
        TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "Edit_Stand"), QStringLiteral("1"));
        auto *memo = child<QPlainTextEdit>(&dialog, "Memo_Bemerkung");
        memo->setFocus();
        // typeText is used because one row contains "ä".
        typeText(memo, text);
        child<QPushButton>(&dialog, "Button_Save")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        key = dialog.GetDatenID();
    }
    // The table still exists and the remark reads back unchanged.
    QVERIFY(m_env->db().tableExists(QStringLiteral("tab_daten")));
    QCOMPARE(readReading(m_env->db(), key).bemerkung, text);

    TDLG_Daten dialog(m_env->db(), m_meter, 0, key);
    QCOMPARE(child<QPlainTextEdit>(&dialog, "Memo_Bemerkung")->toPlainText(), text);
}

void TestDlgDaten::remarkIsLimitedTo255StoredCharacters()
{
    // A longer remark from elsewhere is shown and kept whole.
    const QString longRemark(300, QLatin1Char('x'));
    const QString key =
        m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("1"), longRemark);
    {
        TDLG_Daten dialog(m_env->db(), m_meter, 0, key);
        QCOMPARE(child<QPlainTextEdit>(&dialog, "Memo_Bemerkung")->toPlainText(), longRemark);
        // The dialog is not shown, yet Save still stores, and the 300-character remark is not cut.
        child<QPushButton>(&dialog, "Button_Save")->click();
        QCOMPARE(readReading(m_env->db(), key).bemerkung, longRemark);
    }

    // Typing stops at 255 stored characters; a line break counts as two.
    TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
    dialog.show();
    auto *memo = child<QPlainTextEdit>(&dialog, "Memo_Bemerkung");
    memo->setFocus();
    // 250 characters plus a line break counted as two make 252. Of "bcdefgh" only three more fit,
    // so the memo ends in "bcd".
    QTest::keyClicks(memo, QString(250, QLatin1Char('a')));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("bcdefgh"));
    QCOMPARE(memo->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("\nbcd"));
}

void TestDlgDaten::refusedSaveKeepsDialogOpenAndDatabaseUnchanged_data()
{
    // A new reading meets the insert trigger; a changed reading meets the update trigger.
    QTest::addColumn<bool>("existing");
    QTest::newRow("new reading") << false;
    QTest::newRow("changed reading") << true;
}

void TestDlgDaten::refusedSaveKeepsDialogOpenAndDatabaseUnchanged()
{
    QFETCH(bool, existing);

    zx::Database &db = m_env->db();
    const QString key =
        existing ? m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("7")) : QString();
    // SQLite triggers make every insert and update abort with the message "Ablesung gesperrt".
    db.execute(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON tab_daten "
                              "BEGIN SELECT RAISE(ABORT, 'Ablesung gesperrt'); END"));
    db.execute(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON tab_daten "
                              "BEGIN SELECT RAISE(ABORT, 'Ablesung gesperrt'); END"));

    TDLG_Daten dialog(db, m_meter, 0, key);
    dialog.show();
    auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
    stand->selectAll();
    QTest::keyClicks(stand, QStringLiteral("8"));
    child<QPushButton>(&dialog, "Button_Save")->click();

    // The refusal shows one error containing the database's message. It leaves the dialog open
    // with its key unchanged, no transaction open and the table as before.
    QCOMPARE(m_env->messages().messages.size(), 1);
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Error);
    QVERIFY(m_env->messages().messages.at(0).text.contains(QStringLiteral("Ablesung gesperrt")));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(dialog.GetDatenID(), key);
    QVERIFY(!db.inTransaction());
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), existing ? 1 : 0);
    if (existing)
        QCOMPARE(readReading(db, key).stand, QStringLiteral("7"));

    // Once the database accepts again, the same dialog saves.
    db.execute(QStringLiteral("DROP TRIGGER refuse_insert"));
    db.execute(QStringLiteral("DROP TRIGGER refuse_update"));
    // The same dialog now saves, so the failed attempt left it usable.
    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 1);
    QCOMPARE(readReading(db, dialog.GetDatenID()).stand, QStringLiteral("8"));
}

void TestDlgDaten::cancelAndEscapeLeaveDatabaseUntouched()
{
    const QString key = m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-01"), QStringLiteral("7"));
    // Both Abbrechen and Escape in the reading field reject and hide the dialog; the typed 9 is
    // never stored.
    for (bool escape : {false, true}) {
        TDLG_Daten dialog(m_env->db(), m_meter, 0, key);
        dialog.show();
        auto *stand = child<QLineEdit>(&dialog, "Edit_Stand");
        stand->selectAll();
        QTest::keyClicks(stand, QStringLiteral("9"));
        if (escape)
            QTest::keyClick(stand, Qt::Key_Escape);
        else
            child<QPushButton>(&dialog, "Button_Cancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(readReading(m_env->db(), key).stand, QStringLiteral("7"));
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 1);
}

void TestDlgDaten::helpButtonOpensReadingTopic()
{
    TDLG_Daten dialog(m_env->db(), m_meter, 0, QString());
    // The dialog need not be shown; the click records topic 1003.
    child<QPushButton>(&dialog, "Button_Help")->click();
    QCOMPARE(m_env->helpTopics(), QList<int>{1003});
}

void TestDlgDaten::screenshots()
{
    zxtest::MeterValues gas;
    gas.zaehlerTyp = 1;
    gas.einheit = QStringLiteral("m³");
    const QString gasMeter = m_env->fixture().addMeter(gas);
    const QString key = m_env->fixture().addReading(gasMeter, QStringLiteral("2024-02-29"), QStringLiteral("1234.567"),
                                                    QStringLiteral("Abgelesen vom Hausmeister\r\nZweite Zeile"));

    // A new-reading dialog and one editing a gas reading with a two-line remark are saved as
    // images.
    TDLG_Daten created(m_env->db(), m_meter, 0, QString());
    created.show();
    QVERIFY(!zxtest::saveScreenshot(&created, QStringLiteral("dlg_daten_neu")).isEmpty());

    TDLG_Daten edited(m_env->db(), gasMeter, 1, key);
    edited.show();
    QVERIFY(!zxtest::saveScreenshot(&edited, QStringLiteral("dlg_daten_bearbeiten")).isEmpty());

    // The plausibility question as the real message box shows it; Escape answers Nein.
    m_env->fixture().addReading(m_meter, QStringLiteral("2024-01-31"), QStringLiteral("100"));
    m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-29"), QStringLiteral("200"));
    // The widget presenter shows real message boxes. The test presenter is put back right after
    // the save.
    zx::WidgetMessagePresenter real;
    zx::setMessagePresenter(&real);
    TDLG_Daten implausible(m_env->db(), m_meter, 0, QString());
    implausible.show();
    // 50 on 29.02.2024 is below the 100 of 31.01 and meets the existing 29.02 reading, so the
    // question appears.
    auto *stand = child<QLineEdit>(&implausible, "Edit_Stand");
    typeText(stand, QStringLiteral("50"));
    child<TTavoDatePickerEdit>(&implausible, "Edit_Datum")->setDate(QDate(2024, 2, 29));
    QString shot;
    // Queued with zero delay, the callback runs inside the message box's event loop once the save
    // has opened it.
    QTimer::singleShot(0, this, [&shot] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        shot = zxtest::saveScreenshot(box, QStringLiteral("dlg_daten_plausibilitaet"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    child<QPushButton>(&implausible, "Button_Save")->click();
    zx::setMessagePresenter(&m_env->messages());
    QVERIFY(!shot.isEmpty());
    // Three rows: the gas reading and the two added here. The Nein answer stored nothing.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 3);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT test class is
// declared in this .cpp file.
QTEST_MAIN(TestDlgDaten)
#include "test_dlg_daten.moc"
