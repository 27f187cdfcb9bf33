/*
 * Drives the chart choice dialog TDLG_Chart_Change as a user would, with real mouse clicks and key
 * presses. It checks the dialog's texts, size and enabled states, and the chart mode, result and
 * dates it reports back. Each test function gets fresh state from init: a temporary home, a
 * presenter whose recorded messages the tests read back, default settings, and a help handler that
 * collects topic numbers. cleanup tears all of this down again. Tests that type into the period
 * fields first tick the period box, then call Timer1Timer directly so the fields are enabled
 * without waiting for the timer.
 */
#include "app/app_icons.h"
#include "app_core/help_window.h"
#include "app_core/settings.h"
#include "charts/dlg_chart.h"
#include "charts/dlg_chart_change.h"
#include "controls/tavo_command_link.h"
#include "controls/tavo_date_picker_edit.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Period handed to every dialog here; the fields show it as 01.02.2024 and 30.11.2024 until typed
// over, and GetEndDatum still returns kEnd when only the start is retyped.
const QDate kStart(2024, 2, 1);
const QDate kEnd(2024, 11, 30);

// Rows pass bare digits such as 31022024, which the field later reports as 31.02.2024, so the
// field places the dots itself.
void typeDate(TTavoDatePickerEdit *edit, const QString &digits)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Typing begins only after the cursor is put at position 0, so the digits fill the field from
    // its start whatever Delete left behind.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, digits);
}

// A click on the box itself, as a user aims it.
void tick(QCheckBox *box)
{
    // The point lies 8 pixels from the left at half height; a plain mouseClick would aim at the
    // widget's centre, which on a wide check box lies on its text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

} // namespace

// QTest calls init before and cleanup after each private slot, so settings, the help handler and
// recorded messages never carry over from one test to the next.
class TestDlgChartChange : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // Reset every time because textsWhole and costChoiceFollowsTheCostColumns change
        // settings().kosten, which would otherwise leak into later tests.
        zx::settings().reset(zx::SettingsEnvironment{});
        // The handler captures this and appends each requested topic; cleanup removes it while the
        // test object is still alive.
        zx::setHelpTopicHandler([this](int topic) { m_topics << topic; });
        m_topics.clear();
        TDLG_Chart::setIconProvider([](const QString &name) { return zx::appIcon(name); });
    }
    void cleanup()
    {
        // The handler goes first because it captures this; the presenter and the temporary home
        // are then dropped in the reverse order of their creation.
        zx::setHelpTopicHandler({});
        m_messages.reset();
        m_home.reset();
    }

    // Checks the dialog as it first appears: German texts, a fixed size, both option boxes
    // unticked, the period fields filled with kStart and kEnd but disabled, the timer running
    // every 300 ms, and chart mode 0, the mode a dialog reports when no chart was chosen.
    void opening()
    {
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Auswertung wählen"));
        // 425 x 369 unless the texts need more (see textsWhole).
        QVERIFY(dlg.width() >= 425 && dlg.width() <= 480);
        QCOMPARE(dlg.height(), 369);
        // Equal minimum and maximum size means the user cannot resize the dialog.
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        QCOMPARE(dlg.VCommLink_Chart1->text(), QStringLiteral("Tatsächlicher Verbrauch"));
        QCOMPARE(dlg.VCommLink_Chart1->description(),
                 QStringLiteral("Auswertung der tatsächlichen Ablesewerte und Intervalle"));
        QCOMPARE(dlg.VCommLink_Chart2->text(), QStringLiteral("Durchschnittlicher Verbrauch"));
        QCOMPARE(dlg.VCommLink_Chart2->description(),
                 QStringLiteral("Auswertung des monatlichen Durchschnittsverbrauch"));
        QCOMPARE(dlg.CheckBox_Kosten->text(), QStringLiteral("Auswertung nach Kosten"));
        QCOMPARE(dlg.CheckBox_Zeitraum->text(), QStringLiteral("Zeitraum wählen"));
        QVERIFY(!dlg.CheckBox_Kosten->isChecked());
        QVERIFY(!dlg.CheckBox_Zeitraum->isChecked());
        QCOMPARE(dlg.Edit_StartDatum->text(), QStringLiteral("01.02.2024"));
        QCOMPARE(dlg.Edit_EndDatum->text(), QStringLiteral("30.11.2024"));
        QCOMPARE(dlg.Label_Vom->text(), QStringLiteral("vom"));
        QCOMPARE(dlg.Label_Bis->text(), QStringLiteral("bis"));
        QVERIFY(!dlg.Edit_StartDatum->isEnabled());
        QVERIFY(!dlg.Edit_EndDatum->isEnabled());
        QCOMPARE(dlg.Button_Cancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(dlg.Timer1->interval(), 300);
        QVERIFY(dlg.Timer1->isActive());
        QCOMPARE(dlg.GetChartMode(), 0);
        // Every control lies inside the dialog.
        for (QWidget *w : dlg.findChildren<QWidget *>()) {
            // Only visible direct children are compared, because a grandchild's geometry is
            // relative to its own parent and cannot be compared with dlg.rect().
            if (w->isVisibleTo(&dlg) && w->parentWidget() == &dlg)
                QVERIFY2(dlg.rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
    }

    // Every text of the dialog is shown whole, also with the program's font enlarged by a quarter.
    void textsWhole_data()
    {
        // The four rows cross font scale 1.0 and 1.25 with the kosten setting off and on; the
        // setting decides whether Label_KostenHinweis is shown.
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("costColumns");
        QTest::newRow("normal font") << 1.0 << false;
        QTest::newRow("normal font, cost columns") << 1.0 << true;
        QTest::newRow("font at 125 %") << 1.25 << false;
        QTest::newRow("font at 125 %, cost columns") << 1.25 << true;
    }
    void textsWhole()
    {
        QFETCH(qreal, scale);
        QFETCH(bool, costColumns);
        zx::settings().kosten = costColumns;
        const QFont normal = QApplication::font();
        // The scope guard puts the application font back even when a failing QVERIFY returns
        // early, so later tests start with the normal font.
        const auto restore = qScopeGuard([&normal] { QApplication::setFont(normal); });
        QFont enlarged = normal;
        // For example, a 9 pt font becomes 11.25 pt at scale 1.25.
        enlarged.setPointSizeF(normal.pointSizeF() * scale);
        QApplication::setFont(enlarged);

        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The dialog may grow beyond 425 x 369 for larger text, but never shrink below it.
        QVERIFY(dlg.width() >= 425);
        QVERIFY(dlg.height() >= 369);
        for (TTavoCommandLink *link : {dlg.VCommLink_Chart1, dlg.VCommLink_Chart2}) {
            // Caption and description start right of the icon and end before the link's margin.
            const int available = link->width() - 8 - link->iconSize().width() - 8 - 8;
            QVERIFY2(link->fontMetrics().horizontalAdvance(link->description()) <= available,
                     qPrintable(link->description()));
            // A size hint wider than the link would mean its caption is cut.
            QVERIFY2(link->sizeHint().width() <= link->width(), qPrintable(link->text()));
            QVERIFY(dlg.rect().contains(link->geometry()));
        }
        for (QWidget *w : std::initializer_list<QWidget *>{dlg.CheckBox_Kosten, dlg.CheckBox_Zeitraum,
                                                           dlg.Label_KostenHinweis, dlg.Button_Cancel}) {
            // Label_KostenHinweis is hidden while the cost columns are on, so hidden widgets are
            // skipped rather than measured.
            if (!w->isVisible())
                continue;
            QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->objectName()));
            QVERIFY2(dlg.rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        for (TTavoDatePickerEdit *e : {dlg.Edit_StartDatum, dlg.Edit_EndDatum}) {
            const QMargins m = e->textMargins();
            const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
            // Example: a 100 pixel field with no text margins and a frame of 2 leaves 100 - 2 * 2
            // - 4 = 92 pixels for the date text.
            const int available = e->width() - m.left() - m.right() - 2 * frame - 4;
            QVERIFY2(e->fontMetrics().horizontalAdvance(e->text()) <= available, qPrintable(e->text()));
        }
        // The file name carries the percentage and, for the cost rows, a _costs suffix, as in
        // chart_change_font_125_costs; an empty return value fails the test.
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("chart_change_font_%1%2")
                                                  .arg(qRound(scale * 100))
                                                  .arg(costColumns ? QStringLiteral("_costs") : QString()))
                     .isEmpty());
    }

    void costChoiceFollowsTheCostColumns_data()
    {
        QTest::addColumn<bool>("costColumns");
        QTest::newRow("cost columns shown") << true;
        QTest::newRow("cost columns hidden") << false;
    }
    // With the cost columns off, the cost box is disabled and an italic hint explains why, so a
    // click leaves GetKostenCheck false; with them on, the same click ticks it.
    void costChoiceFollowsTheCostColumns()
    {
        QFETCH(bool, costColumns);
        zx::settings().kosten = costColumns;
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.CheckBox_Kosten->isEnabled(), costColumns);
        QCOMPARE(dlg.Label_KostenHinweis->isVisible(), !costColumns);
        QCOMPARE(dlg.Label_KostenHinweis->text(),
                 QStringLiteral("Hinweis: \"Zeige Kosten-Spalten\" muss aktiviert sein!"));
        QCOMPARE(dlg.Label_KostenHinweis->toolTip(),
                 QStringLiteral("Aktivieren Sie diese Option in den Einstellungen"));
        QVERIFY(dlg.Label_KostenHinweis->font().italic());
        tick(dlg.CheckBox_Kosten);
        QCOMPARE(dlg.GetKostenCheck(), costColumns);
        QVERIFY(!zxtest::saveScreenshot(&dlg, costColumns ? QStringLiteral("chart_change_costs")
                                                          : QStringLiteral("chart_change_no_costs"))
                     .isEmpty());
    }

    void periodFieldsFollowTheTick()
    {
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        tick(dlg.CheckBox_Zeitraum);
        // GetZeitraumCheck follows the box at once, unlike the fields' enabled state.
        QVERIFY(dlg.GetZeitraumCheck());
        // The timer enables the fields.
        QTRY_VERIFY(dlg.Edit_StartDatum->isEnabled());
        QVERIFY(dlg.Edit_EndDatum->isEnabled());
        tick(dlg.CheckBox_Zeitraum);
        // QTRY_VERIFY keeps running the event loop until the fields are disabled again or its
        // timeout passes.
        QTRY_VERIFY(!dlg.Edit_StartDatum->isEnabled());
        QVERIFY(!dlg.Edit_EndDatum->isEnabled());
    }

    // T and D choose chart 1 and 2 with or without Shift or Ctrl, and from any control that has
    // focus, including the start date field and the cancel button. F5, keypad 4 and E choose
    // nothing and leave mode 0.
    void keysChooseTheChart_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("mode");
        // Keys and modifiers are stored as int columns and cast back to Qt::Key and
        // Qt::KeyboardModifiers in the test.
        const int none = int(Qt::NoModifier);
        QTest::newRow("T") << QString() << int(Qt::Key_T) << none << 1;
        QTest::newRow("D") << QString() << int(Qt::Key_D) << none << 2;
        QTest::newRow("Shift+D") << QString() << int(Qt::Key_D) << int(Qt::ShiftModifier) << 2;
        QTest::newRow("Ctrl+T") << QString() << int(Qt::Key_T) << int(Qt::ControlModifier) << 1;
        QTest::newRow("D in the start date") << QStringLiteral("Edit_StartDatum") << int(Qt::Key_D) << none << 2;
        QTest::newRow("T on the cost box") << QStringLiteral("CheckBox_Kosten") << int(Qt::Key_T) << none << 1;
        QTest::newRow("T on the second link") << QStringLiteral("VCommLink_Chart2") << int(Qt::Key_T) << none << 1;
        QTest::newRow("D on Abbrechen") << QStringLiteral("Button_Cancel") << int(Qt::Key_D) << none << 2;
        QTest::newRow("F5") << QString() << int(Qt::Key_F5) << none << 0;
        QTest::newRow("keypad 4") << QString() << int(Qt::Key_4) << int(Qt::KeypadModifier) << 0;
        QTest::newRow("E") << QString() << int(Qt::Key_E) << none << 0;
    }
    // A chosen chart accepts and hides the dialog; with mode 0 the dialog stays open, and in
    // neither case may a key produce a message.
    void keysChooseTheChart()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, mode);
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The period fields take keys only while the period is ticked.
        tick(dlg.CheckBox_Zeitraum);
        // Calling the timer slot directly enables the period fields now instead of after up to 300
        // ms.
        dlg.Timer1Timer();
        // An empty focus name sends the key to the dialog itself.
        QWidget *target = focus.isEmpty() ? static_cast<QWidget *>(&dlg) : dlg.findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dlg.GetChartMode(), mode);
        // Rejected is also the result when nothing happened, since QDialog starts with a result of
        // 0, which equals Rejected.
        QCOMPARE(dlg.result(), mode ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dlg.isVisible(), mode == 0);
        QVERIFY(m_messages->messages.isEmpty());
    }

    void linksChooseTheChart_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("mode");
        QTest::newRow("actual") << QStringLiteral("VCommLink_Chart1") << 1;
        QTest::newRow("average") << QStringLiteral("VCommLink_Chart2") << 2;
    }
    // A plain click on either command link sets its mode and accepts, with the period left
    // unticked.
    void linksChooseTheChart()
    {
        QFETCH(QString, link);
        QFETCH(int, mode);
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.findChild<QWidget *>(link), Qt::LeftButton);
        QCOMPARE(dlg.GetChartMode(), mode);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // With the period ticked, the end must lie strictly after the start, so equal dates fail, as
    // do an impossible or incomplete date. In the last row the same wrong dates pass because the
    // box is unticked before the click.
    void periodChecked_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("end after start") << true << QStringLiteral("01032024") << QStringLiteral("02032024") << true;
        QTest::newRow("equal start and end")
            << true << QStringLiteral("01032024") << QStringLiteral("01032024") << false;
        QTest::newRow("end before start") << true << QStringLiteral("05032024") << QStringLiteral("01032024") << false;
        QTest::newRow("start unreadable") << true << QStringLiteral("31022024") << QStringLiteral("01032024") << false;
        QTest::newRow("end incomplete") << true << QStringLiteral("01032024") << QStringLiteral("0103") << false;
        QTest::newRow("not ticked, fields ignored")
            << false << QStringLiteral("05032024") << QStringLiteral("01032024") << true;
    }
    // The dates are typed while the fields are enabled; for the unticked row the box is cleared
    // afterwards, so the typed text stays in the fields but is ignored.
    void periodChecked()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, accepted);
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        tick(dlg.CheckBox_Zeitraum);
        dlg.Timer1Timer();
        typeDate(dlg.Edit_StartDatum, start);
        typeDate(dlg.Edit_EndDatum, end);
        if (!ticked) {
            tick(dlg.CheckBox_Zeitraum);
            dlg.Timer1Timer();
        }
        // Link 1 runs the period check; a refusal leaves the dialog open, rejected and at mode 0.
        QTest::mouseClick(dlg.VCommLink_Chart1, Qt::LeftButton);
        QCOMPARE(dlg.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dlg.isVisible(), !accepted);
        QCOMPARE(dlg.GetChartMode(), accepted ? 1 : 0);
        if (accepted) {
            QVERIFY(m_messages->messages.isEmpty());
        } else if (start == QStringLiteral("31022024")) {
            // An impossible date is refused by the date field itself: the period check adds nothing
            // and gives the field back its date to correct.
            QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Das Datum 31.02.2024 existiert nicht!")});
            QVERIFY(dlg.Edit_StartDatum->hasFocus());
        } else {
            // The period error is recorded as an error message with an information sound and a
            // single OK button.
            QCOMPARE(m_messages->texts(),
                     QStringList{QStringLiteral("Das Enddatum muss nach dem Anfangsdatum liegen!")});
            QCOMPARE(m_messages->messages.last().kind, zx::DialogKind::Error);
            QCOMPARE(m_messages->messages.last().sound, zx::SoundKind::Information);
            QCOMPARE(m_messages->messages.last().buttons, zx::BtnOk);
        }
    }

    // GetStartDatum reads the retyped field while GetEndDatum still returns the untouched kEnd;
    // the key D then chooses mode 2 and keeps the period tick.
    void periodRead()
    {
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        tick(dlg.CheckBox_Zeitraum);
        dlg.Timer1Timer();
        typeDate(dlg.Edit_StartDatum, QStringLiteral("15012023"));
        QCOMPARE(dlg.GetStartDatum(), QDate(2023, 1, 15));
        QCOMPARE(dlg.GetEndDatum(), kEnd);
        QTest::keyClick(&dlg, Qt::Key_D);
        QCOMPARE(dlg.GetChartMode(), 2);
        QVERIFY(dlg.GetZeitraumCheck());
    }

    // F1 on a control and the help button each request topic 1010, and neither closes the dialog.
    // Escape rejects with mode 0; once shown again, Abbrechen closes it rejected as well.
    void cancelAndHelp()
    {
        TDLG_Chart_Change dlg(nullptr, kStart, kEnd);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(dlg.CheckBox_Kosten, Qt::Key_F1);
        QTest::mouseClick(dlg.Button_Help, Qt::LeftButton);
        QCOMPARE(m_topics, (QList<int>{1010, 1010}));
        QVERIFY(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.GetChartMode(), 0);
        // The same dialog object is shown again after Escape to test the cancel button on it.
        dlg.show();
        QTest::mouseClick(dlg.Button_Cancel, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

private:
    // Replaced in init and reset in cleanup, so each test has its own home directory and its own
    // record of messages.
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // Help topics in the order they were requested; cleared in init.
    QList<int> m_topics;
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestDlgChartChange)
#include "test_dlg_chart_change.moc"
