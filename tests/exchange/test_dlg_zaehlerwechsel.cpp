/*
 * Tests the meter-exchange dialog on its own and as reached from the readings editor when a new
 * reading is lower than the last one. Before each test, init builds a fresh editor environment
 * whose current time is kNow, with meter "4711" and readings of 100 on 31 Jan and 200 on 29 Feb.
 * cleanup tears that environment down again. Modal windows are driven by whenActive, and one wait
 * can be armed inside another so that a message box leads on to the exchange dialog. Results are
 * read from the recorded messages, the stored exchange records, the meter's number in tab_zaehler
 * and the computed report rows.
 */
#include "app_core/help_engine.h"
#include "app_core/help_engine_qt.h"
#include "calc/reading_report.h"
#include "controls/tavo_date_picker_edit.h"
#include "editor_env.h"
#include "editors/dlg_daten.h"
#include "editors/reading_plausibility.h"
#include "exchange/dlg_zaehlerwechsel.h"
#include "screenshot.h"
#include "store/exchanges.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The environment's current time. The exchange dialog proposes its date, so the first test expects
// "05.03.2024" as the proposal and "2024-03-05" as the stored date.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 30));

// Aborts the whole run with qFatal when the named control is absent, so a renamed control stops
// the run with its name instead of returning null to the caller.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("missing control %s", name);
    return widget;
}

// Replaces a field's text by typing, as a user does after selecting it.
void retype(QWidget *field, const QString &text)
{
    // Home and then Shift+End select the whole line, so the typed text replaces the old value
    // instead of being added to it.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(field, text);
}

// Runs `act` on the next modal window of type T as soon as it is the active window; one still open
// five seconds later is closed, so a key that does nothing fails the test instead of hanging it.
template <typename T> void whenActive(QObject *context, std::function<void(T *)> act)
{
    // Parented to context, so a timer that never finds its window is deleted together with the
    // editor.
    auto *timer = new QTimer(context);
    timer->setInterval(10);
    // Polling is needed because each modal window runs its own event loop inside the call that
    // opens it, so the test can only act on it from a timer.
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        // Both checks are needed: the window must be the modal one of type T and must also be
        // active, otherwise keystrokes could reach a window that is still appearing.
        if (!window || QApplication::activeWindow() != window)
            return;
        // Stopping before act runs keeps act from being entered twice, because act may itself open
        // further modal loops. deleteLater is used because this code runs inside the timer's own
        // timeout.
        timer->stop();
        timer->deleteLater();
        // The guard takes the window as its context, so it is dropped when the window is destroyed
        // first. done(0) closes the window with result 0.
        QTimer::singleShot(5000, window, [window] { window->done(0); });
        act(window);
    });
    timer->start();
}

// Builds the report for the meter and keeps the date and consumption cells of each row, joined by
// a space, e.g. "05.03.2024 30,0".
QStringList shownRows(zx::Database &db, const QString &meter)
{
    QStringList out;
    for (const zx::ReadingRow &r : zx::buildReadingReport(db, meter, false, QStringLiteral("€")).rows)
        out << r.cells.value(zx::CellDatum) + QLatin1Char(' ') + r.cells.value(zx::CellVerbrauch);
    return out;
}

} // namespace

class TestDlgZaehlerwechsel : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests.
    void initTestCase()
    {
        // The help file is read through Qt Help, linked here.
        zx::useLinkedHelpFileReader();
    }

    // Runs before each test function, so every test starts from only the two readings 100 and 200.
    // That is why typing 15 in the editor is a lower reading.
    void init()
    {
        m_env = std::make_unique<zxtest::EditorEnv>(kNow);
        QVERIFY(m_env->isValid());
        zxtest::MeterValues meter;
        meter.nummer = QStringLiteral("4711");
        meter.anfangsDatum = QStringLiteral("2024-01-01");
        m_meter = m_env->fixture().addMeter(meter);
        m_env->fixture().addReading(m_meter, QStringLiteral("2024-01-31"), QStringLiteral("100"));
        m_env->fixture().addReading(m_meter, QStringLiteral("2024-02-29"), QStringLiteral("200"));
        // The lower-reading question as the program shows it, not through the test's presenter.
        zx::setLowerReadingAsker(&zx::askLowerReading);
    }
    void cleanup()
    {
        // Undoes the asker installed in init before the environment is destroyed.
        zx::setLowerReadingAsker(nullptr);
        m_env.reset();
    }

    // A new reading of 15 after 200: the user takes the exchange from the question, corrects the
    // proposed values in the exchange dialog and saves; then the reading is stored too.
    void lowerReadingRecordsTheExchangeFirst()
    {
        // An editor for a new reading of the meter.
        TDLG_Daten editor(m_env->db(), m_meter, 0, QString());
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // Tab from the initially focused control moves focus to Edit_Stand, as the next check
        // confirms.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *stand = child<QLineEdit>(&editor, "Edit_Stand");
        QVERIFY(stand->hasFocus());
        QTest::keyClicks(stand, QStringLiteral("15"));

        QStringList buttons;
        QStringList proposed;
        bool exchangeShown = false;
        // The wait for the exchange dialog is armed inside the handler for the question, before
        // Alt+Z, because Alt+Z opens that dialog modally and returns only after it closes.
        whenActive<QMessageBox>(&editor, [&](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons())
                buttons << b->objectName();
            whenActive<TDLG_Zaehlerwechsel>(&editor, [&](TDLG_Zaehlerwechsel *dialog) {
                exchangeShown = dialog->objectName() == QStringLiteral("DLG_Zaehlerwechsel");
                if (!exchangeShown)
                    return;
                auto *date = child<TTavoDatePickerEdit>(dialog, "Edit_Datum");
                // Records the four proposals in order: date, old final reading, new start reading
                // and old number.
                proposed << date->text() << child<QLineEdit>(dialog, "Edit_AltEndstand")->text()
                         << child<QLineEdit>(dialog, "Edit_NeuAnfangsstand")->text()
                         << child<QLineEdit>(dialog, "Edit_AltNummer")->text();
                // The dialog opens with focus on the date. Each following Tab moves to the next
                // field, which retype then overwrites.
                QVERIFY(date->hasFocus());
                QTest::keyClick(date, Qt::Key_Tab);
                retype(QApplication::focusWidget(), QStringLiteral("230"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                retype(QApplication::focusWidget(), QStringLiteral("5"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // These two Tabs pass one control between the new start reading and
                // Edit_NeuNummer, as the check below confirms.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit_NeuNummer"));
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9000"));
                // Ctrl+S saves the exchange. The editor then stores the reading too, which the
                // accepted result and the report rows below confirm.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            });
            // Alt+Z is expected to choose the exchange from the question, because exchangeShown
            // must end up true.
            QTest::keyClick(box, Qt::Key_Z, Qt::AltModifier);
        });
        // This Ctrl+S returns only after the whole chain of modal windows has closed, so every
        // check below sees the final state.
        QTest::keyClick(stand, Qt::Key_S, Qt::ControlModifier);

        QCOMPARE(buttons, QStringList({"Button_Zaehlerwechsel", "Button_TrotzdemSpeichern", "Button_Abbrechen"}));
        QVERIFY(exchangeShown);
        // The proposals are today's date, the last reading 200 as the old final reading, 0 as the
        // new start reading and the current number.
        QCOMPARE(proposed, QStringList({"05.03.2024", "200", "0", "4711"}));
        QCOMPARE(m_env->messages().texts(), QStringList());
        QCOMPARE(editor.result(), int(QDialog::Accepted));

        const QList<zx::ExchangeRecord> exchanges = zx::queryExchanges(m_env->db(), m_meter);
        QCOMPARE(exchanges.size(), 1);
        QCOMPARE(exchanges[0].Datum, QStringLiteral("2024-03-05"));
        QCOMPARE(exchanges[0].AltEndstand, QStringLiteral("230"));
        QCOMPARE(exchanges[0].NeuAnfangsstand, QStringLiteral("5"));
        QCOMPARE(exchanges[0].AltNummer, QStringLiteral("4711"));
        QCOMPARE(exchanges[0].NeuNummer, QStringLiteral("9000"));
        // Saving the exchange also gave the meter the new number 9000.
        QCOMPARE(m_env->db()
                     .query(QStringLiteral("SELECT Nummer FROM tab_zaehler WHERE Zaehler_ID = ?"), {m_meter})
                     .fieldAsText(0),
                 QStringLiteral("9000"));
        // 230 - 200 = 30 up to the exchange, 15 - 5 = 10 after it.
        QCOMPARE(shownRows(m_env->db(), m_meter),
                 QStringList({"31.01.2024 100,0", "29.02.2024 100,0", "05.03.2024 30,0", "05.03.2024 10,0"}));
    }

    // Escape in the exchange dialog goes back to the reading, which is not stored either.
    void cancelledExchangeKeepsTheReadingOpen()
    {
        TDLG_Daten editor(m_env->db(), m_meter, 0, QString());
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *stand = child<QLineEdit>(&editor, "Edit_Stand");
        stand->setFocus();
        QTest::keyClicks(stand, QStringLiteral("15"));
        bool exchangeShown = false;
        whenActive<QMessageBox>(&editor, [&](QMessageBox *box) {
            whenActive<TDLG_Zaehlerwechsel>(&editor, [&](TDLG_Zaehlerwechsel *dialog) {
                exchangeShown = dialog->objectName() == QStringLiteral("DLG_Zaehlerwechsel");
                // Escape is sent to the focused control of the exchange dialog, so it closes that
                // dialog without saving.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            QTest::keyClick(box, Qt::Key_Z, Qt::AltModifier);
        });
        QTest::keyClick(stand, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(exchangeShown);
        // Cancelling the exchange leaves the editor open, with result 0 and focus back on the
        // reading field.
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.result(), 0);
        QCOMPARE(editor.focusWidget(), stand);
        // The table still holds only the two readings from init, and no exchange was stored.
        QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 2);
        QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_wechsel")), 0);
    }

    // Once the exchange is recorded, a reading of the new counter is compared with its start
    // reading: 15 after an exchange to 5 is no lower reading, also on the exchange's own day.
    void readingAfterAnExchangeIsComparedWithTheNewCounter_data()
    {
        // The exchange date is either before the reading's date, 05.03.2024 from kNow, or on that
        // same day.
        QTest::addColumn<QString>("exchangeDate");
        QTest::newRow("exchange before the reading") << QStringLiteral("2024-03-01");
        QTest::newRow("exchange on the reading's day") << QStringLiteral("2024-03-05");
    }
    void readingAfterAnExchangeIsComparedWithTheNewCounter()
    {
        QFETCH(QString, exchangeDate);
        zx::ExchangeRecord e;
        e.Zaehler_ID = m_meter;
        e.Datum = exchangeDate;
        e.AltEndstand = QStringLiteral("230");
        e.NeuAnfangsstand = QStringLiteral("5");
        // The exchange is stored directly, without the dialog, so only the editor's comparison is
        // under test.
        QCOMPARE(zx::saveExchange(m_env->db(), e), zx::SaveResult::Saved);

        TDLG_Daten editor(m_env->db(), m_meter, 0, QString());
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *stand = child<QLineEdit>(&editor, "Edit_Stand");
        stand->setFocus();
        QTest::keyClicks(stand, QStringLiteral("15"));
        bool asked = false;
        // Any question box here fails the test through asked. Escape closes it so the test does
        // not hang.
        whenActive<QMessageBox>(&editor, [&](QMessageBox *box) {
            asked = true;
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QTest::keyClick(stand, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!asked);
        QCOMPARE(m_env->messages().texts(), QStringList());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    void missingInputIsNamed()
    {
        // An empty id opens the dialog for a new exchange.
        TDLG_Zaehlerwechsel dialog(m_env->db(), m_meter, QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The old number is filled in from the meter.
        QCOMPARE(child<QLineEdit>(&dialog, "Edit_AltNummer")->text(), QStringLiteral("4711"));
        // "1,2,3" is no number, and the old final reading is left empty. Both problems are listed
        // in one message, each line ending in "\r\n".
        child<QLineEdit>(&dialog, "Edit_NeuAnfangsstand")->setText(QStringLiteral("1,2,3"));
        QTest::mouseClick(child<QPushButton>(&dialog, "Button_Save"), Qt::LeftButton);
        QCOMPARE(m_env->messages().texts(),
                 QStringList{QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                            "Der Endstand des alten Zählers muss angegeben werden!\r\n"
                                            "Im Feld \"Anfangsstand neuer Zähler\" steht keine gültige Zahl!\r\n")});
        // After the message the dialog stays open, and nothing is stored.
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_wechsel")), 0);
    }

    // A stored exchange opens with its values and keeps its key when changed.
    void changingAStoredExchange()
    {
        zx::ExchangeRecord e;
        e.Zaehler_ID = m_meter;
        e.Datum = QStringLiteral("2024-02-15");
        // Stored with a decimal point. The dialog shows it with a decimal comma ("150,5") and
        // stores the changed value back with a point ("160.5").
        e.AltEndstand = QStringLiteral("150.5");
        e.NeuAnfangsstand = QStringLiteral("0");
        e.AltNummer = QStringLiteral("4711");
        QCOMPARE(zx::saveExchange(m_env->db(), e), zx::SaveResult::Saved);

        // Opens the exchange by the key that saveExchange left in e.
        TDLG_Zaehlerwechsel dialog(m_env->db(), m_meter, e.Wechsel_ID);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(child<TTavoDatePickerEdit>(&dialog, "Edit_Datum")->text(), QStringLiteral("15.02.2024"));
        auto *oldFinal = child<QLineEdit>(&dialog, "Edit_AltEndstand");
        QCOMPARE(oldFinal->text(), QStringLiteral("150,5"));
        retype(oldFinal, QStringLiteral("160,5"));
        QTest::keyClick(oldFinal, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The changed record keeps its key instead of becoming a new exchange, which the single
        // stored row also shows.
        QCOMPARE(dialog.GetWechselID(), e.Wechsel_ID);
        const QList<zx::ExchangeRecord> stored = zx::queryExchanges(m_env->db(), m_meter);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].AltEndstand, QStringLiteral("160.5"));
    }

    void helpButtonOpensTheExchangePage()
    {
        TDLG_Zaehlerwechsel dialog(m_env->db(), m_meter, QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(child<QPushButton>(&dialog, "Button_Help"), Qt::LeftButton);
        // The click requests exactly one help topic, and that topic maps to the page
        // zaehlerwechsel.html.
        QCOMPARE(m_env->helpTopics(), QList<int>{zx::HelpExchange});
        QCOMPARE(zx::helpTopicUrl(zx::HelpExchange).fileName(), QStringLiteral("zaehlerwechsel.html"));
    }

    void screenshots()
    {
        TDLG_Zaehlerwechsel dialog(m_env->db(), m_meter, QString());
        // Fills in the same proposals as the lower-reading path (date, "200", "0") before the
        // picture is taken.
        dialog.propose(QDate(2024, 3, 5), QStringLiteral("200"), QStringLiteral("0"));
        zxtest::saveScreenshot(&dialog, QStringLiteral("dlg_zaehlerwechsel"));
    }

private:
    std::unique_ptr<zxtest::EditorEnv> m_env;
    QString m_meter;
};

// Runs the test functions with a QApplication, which the widgets need.
QTEST_MAIN(TestDlgZaehlerwechsel)
#include "test_dlg_zaehlerwechsel.moc"
