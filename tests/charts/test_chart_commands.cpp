/*
 * Drives the main window's chart commands the way a user would and checks what appears:
 * information messages, the choice dialog and the chart window. Each test builds a fresh database
 * and settings file under a temporary home through start() and launches the program. It then hands
 * a command and a dialog answer to drive(), which polls for modal windows while the command's own
 * event loops run. The Run that drive() returns records what the dialog and the chart showed. The
 * tests compare that record with the reading rules, the table's cells, the proposed and typed
 * periods, and cancellation. init and cleanup fix the clock and the printer list around every
 * test.
 */
#include "app/extras.h"
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/printers.h"
#include "app_core/settings.h"
#include "calc/number_text.h"
#include "charts/auswertung_chart.h"
#include "charts/dlg_chart.h"
#include "charts/dlg_chart_change.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_date_picker_edit.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "db_fixture.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "recording_presenter.h"
#include "store/database.h"
#include "temp_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Readings fall on month ends. addMonths clamps to the last day of the month, so row 1 is
// 29.02.2020 and row 2 is 31.03.2020.
QDate readingDate(int row)
{
    return QDate(2020, 1, 31).addMonths(row);
}
// Formats a date the way the chart's point labels and the dialog's date fields show it, for
// example 29.02.2020.
QString shown(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// What the user met on the way to the chart.
struct Run
{
    // This is set the first time the choice dialog is seen visible. It also keeps choose from
    // being called a second time.
    bool choiceShown = false;
    bool chartShown = false;
    // Holds the message texts recorded up to the moment the choice dialog appeared. This tells
    // warnings given before the choice apart from those given after it.
    QStringList messagesBeforeChoice;
    // These fields are filled from the chart window's chart just before it is closed. They stay
    // empty when no chart opened.
    QStringList labels;
    QList<double> values;
    QStringList titles;
    QColor colour;
    bool kosten = false;
};

// Runs a command as the user does and answers the windows it opens: `choose` acts in the choice
// dialog (it must close it); the chart window is looked at and closed with Esc.
Run drive(zxtest::RecordingPresenter &messages, const std::function<void()> &command,
          const std::function<void(TDLG_Chart_Change *)> &choose)
{
    Run run;
    // The timer must be running before command() is called. The command does not return until its
    // windows close, and the timeout is delivered inside their nested event loops, so only the
    // timer can answer them.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The choice dialog is answered only once. choose must close it; otherwise later ticks
        // skip both branches and the command never returns.
        if (auto *choice = qobject_cast<TDLG_Chart_Change *>(modal);
            choice && choice->isVisible() && !run.choiceShown) {
            run.choiceShown = true;
            run.messagesBeforeChoice = messages.texts();
            choose(choice);
        } else if (auto *chart = qobject_cast<TDLG_Chart *>(modal); chart && chart->isVisible()) {
            // The chart is read before Esc closes it. Closing it ends its modal loop and lets the
            // command finish.
            run.chartShown = true;
            run.labels = chart->chart()->pointLabels();
            run.values = chart->chart()->seriesValues();
            run.titles = chart->chart()->titleLines();
            run.colour = chart->chart()->pointColor();
            run.kosten = chart->chart()->kosten();
            QTest::keyClick(chart, Qt::Key_Escape);
        }
    });
    poll.start();
    command();
    poll.stop();
    return run;
}

// In these tests, T in the choice dialog leads to the actual-values chart and D to the
// monthly-average chart, as the data rows pair them.
void pressKey(TDLG_Chart_Change *dlg, Qt::Key key)
{
    QTest::keyClick(dlg, key);
}

void tick(QCheckBox *box)
{
    // Clicks 8 pixels from the left edge at mid-height instead of at the widget's centre, so the
    // click lands on the left end where the box is.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void typeDate(TTavoDatePickerEdit *edit, const QDate &date)
{
    // Delete clears the content, then the cursor goes to the start and only the digits are typed.
    // For example, 01.04.2020 is typed as 01042020, and the edit must place the separators itself.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, date.toString(QStringLiteral("ddMMyyyy")));
}

} // namespace

class TestChartCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program loads these commands' part on first use; this test links it.
        zx::useLinkedExtras(zx::linkedExtras());
    }

    void init()
    {
        // Every test gets its own temporary home and message recorder. The clock is fixed and one
        // printer is offered, so results do not depend on the machine or the day.
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        zx::setNowOverride(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Büro")}, 0});
    }
    void cleanup()
    {
        // The started program is released first, while its home folder still exists. The overrides
        // then go back to their unset values, and the home is removed last.
        m_started = {};
        zx::setNowOverride(QDateTime());
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // The number of readings decides what the user meets, and on which path.
    void readingRules_data()
    {
        QTest::addColumn<int>("readings");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<int>("firstRow"); // -1: no chart
        QTest::addColumn<int>("points");

        // Under 2 readings, each command gives only this message. Ctrl+G and the ribbon button
        // open the choice dialog, while the Ctrl+Alt shortcuts go straight to a chart. Over 30
        // readings, only the dialog path warns. Over 60, a message says only the last 60 count, so
        // the chart starts at row 1.
        const QString few = QStringLiteral("Eine Auswertung ist erst ab 2 Ablesungen möglich!");
        const QString many = QStringLiteral("Die Auswertung vieler Ablesungen kann zu Überschneidungen in der "
                                            "grafischen Darstellung führen. Wählen Sie bei Bedarf einen kleineren "
                                            "Zeitraum.");
        const QString sixty = QStringLiteral("Es werden nur die letzten 60 Ablesungen ausgewertet!");
        QTest::newRow("no reading, Ctrl+G") << 0 << "Ctrl+G" << QStringList{few} << false << -1 << 0;
        QTest::newRow("one reading, Ctrl+G") << 1 << "Ctrl+G" << QStringList{few} << false << -1 << 0;
        QTest::newRow("one reading, Ctrl+Alt+T") << 1 << "Ctrl+Alt+T" << QStringList{few} << false << -1 << 0;
        QTest::newRow("one reading, Ctrl+Alt+D") << 1 << "Ctrl+Alt+D" << QStringList{few} << false << -1 << 0;
        QTest::newRow("two readings, Ctrl+G") << 2 << "Ctrl+G" << QStringList{} << true << 0 << 2;
        QTest::newRow("two readings, Ctrl+Alt+T") << 2 << "Ctrl+Alt+T" << QStringList{} << false << 0 << 2;
        QTest::newRow("30 readings, Ctrl+G") << 30 << "Ctrl+G" << QStringList{} << true << 0 << 30;
        QTest::newRow("31 readings, Ctrl+G warns") << 31 << "Ctrl+G" << QStringList{many} << true << 0 << 31;
        QTest::newRow("31 readings, Ctrl+Alt+T") << 31 << "Ctrl+Alt+T" << QStringList{} << false << 0 << 31;
        QTest::newRow("31 readings, Ctrl+Alt+D") << 31 << "Ctrl+Alt+D" << QStringList{} << false << 0 << 31;
        QTest::newRow("60 readings, Ctrl+Alt+D") << 60 << "Ctrl+Alt+D" << QStringList{} << false << 0 << 60;
        QTest::newRow("61 readings, Ctrl+Alt+D") << 61 << "Ctrl+Alt+D" << QStringList{sixty} << false << 1 << 60;
        // With 61 readings, the many-readings warning comes before the choice dialog and the
        // sixty-readings message after it.
        QTest::newRow("61 readings, Ctrl+G") << 61 << "Ctrl+G" << QStringList{many, sixty} << true << 1 << 60;
        QTest::newRow("61 readings, ribbon button") << 61 << "button" << QStringList{many, sixty} << true << 1 << 60;
    }
    void readingRules()
    {
        QFETCH(int, readings);
        QFETCH(QString, command);
        QFETCH(QStringList, messages);
        QFETCH(bool, choice);
        QFETCH(int, firstRow);
        QFETCH(int, points);
        TForm_Verbrauch *w = start(readings);
        QCOMPARE(w->readingsList()->rowCount(), readings);

        const Run run = drive(
            *m_messages, [&] { runCommand(w, command); }, [](TDLG_Chart_Change *dlg) { pressKey(dlg, Qt::Key_T); });
        QCOMPARE(m_messages->texts(), messages);
        for (const zx::MessageRequest &m : m_messages->messages)
            QCOMPARE(m.kind, zx::DialogKind::Information);
        QCOMPARE(run.choiceShown, choice);
        if (choice)
            QCOMPARE(run.messagesBeforeChoice, messages.mid(0, readings > 30 ? 1 : 0));
        QCOMPARE(run.chartShown, firstRow >= 0);
        if (firstRow < 0)
            return;
        // Only the ends are checked. With 61 readings, the first label is readingDate(1),
        // 29.02.2020, and the last is readingDate(60).
        QCOMPARE(run.labels.size(), points);
        QCOMPARE(run.labels.first(), shown(readingDate(firstRow)));
        QCOMPARE(run.labels.last(), shown(readingDate(readings - 1)));
    }

    // The chart shows the table's numbers as the user sees them, in the column of the chosen kind.
    void valuesComeFromTheShownTable_data()
    {
        QTest::addColumn<QString>("command");
        // key is 0 for the Ctrl+Alt rows. They open no dialog, so choose is never called.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("costColumns");
        QTest::addColumn<bool>("tickCosts");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("modeLine");
        const QString actual = QStringLiteral("Auswertung der tatsächlichen Ablesewerte und Intervalle");
        const QString average = QStringLiteral("Auswertung des monatlichen Durchschnittsverbrauch");
        QTest::newRow("actual, menu") << "Ctrl+Alt+T" << 0 << true << false << "Verbrauch" << actual;
        QTest::newRow("average, menu") << "Ctrl+Alt+D" << 0 << true << false << "Ø Monat" << average;
        QTest::newRow("actual, dialog") << "Ctrl+G" << int(Qt::Key_T) << true << false << "Verbrauch" << actual;
        QTest::newRow("actual costs") << "Ctrl+G" << int(Qt::Key_T) << true << true << "Kosten" << actual;
        QTest::newRow("average costs") << "Ctrl+G" << int(Qt::Key_D) << true << true << "Ø Kosten" << average;
        // Ticking costs while the settings hide the cost columns charts the quantity column, and
        // the chart is not a cost chart.
        QTest::newRow("costs asked without cost columns")
            << "Ctrl+G" << int(Qt::Key_D) << false << true << "Ø Monat" << average;
    }
    void valuesComeFromTheShownTable()
    {
        QFETCH(QString, command);
        QFETCH(int, key);
        QFETCH(bool, costColumns);
        QFETCH(bool, tickCosts);
        QFETCH(QString, column);
        QFETCH(QString, modeLine);
        TForm_Verbrauch *w = start(5, costColumns);

        // Expected points come from the window's own list snapshot, not from the database. The
        // column is found by caption, and if two columns share a caption, the last one wins.
        const TListSnapshot table = w->readingsList()->snapshot();
        int col = -1;
        for (int c = 0; c < table.columns.size(); ++c) {
            if (table.columns.at(c).caption == column)
                col = c;
        }
        // This also fails when no caption matched, because col then stays -1.
        QVERIFY(col > 0);
        QStringList expectedLabels;
        QList<double> expectedValues;
        // A cell that does not read as a decimal gives no point. A point's label is the row's text
        // in column 1.
        for (const QStringList &row : table.rows) {
            if (const std::optional<double> v = zx::readDecimal(row.at(col))) {
                expectedLabels << row.at(1);
                expectedValues << *v;
            }
        }
        // At least four of the five readings must yield a point, so an empty or near-empty chart
        // cannot pass.
        QVERIFY(expectedValues.size() >= 4);
        // A change in the database that the table does not show yet does not reach the chart.
        m_started.db->execute(QStringLiteral("UPDATE tab_daten SET Stand = '99999'"));

        const Run run = drive(
            *m_messages, [&] { runCommand(w, command); },
            [&](TDLG_Chart_Change *dlg) {
                if (tickCosts)
                    tick(dlg->CheckBox_Kosten);
                pressKey(dlg, Qt::Key(key));
            });
        QVERIFY(run.chartShown);
        QCOMPARE(run.labels, expectedLabels);
        QCOMPARE(run.values, expectedValues);
        // A cost chart needs both the ticked box and cost columns that are shown.
        QCOMPARE(run.kosten, tickCosts && costColumns);
        // The title has three lines: the meter's name, its number after the "Nummer:" prefix, and
        // the line naming the chosen mode.
        QCOMPARE(run.titles,
                 (QStringList{QStringLiteral("Strom Haushalt"), QStringLiteral("Nummer: 1ESY 4711"), modeLine}));
        // Points take the colour that the meter list gives the selected meter.
        QCOMPARE(run.colour, w->meterList()->GetItemDataColor());
        QVERIFY(m_messages->messages.isEmpty());
    }

    void periodFromTheDialog_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        // firstRow and lastRow bound the expected rows inclusively; -1 for both means no reading
        // lies in the period.
        QTest::newRow("readings on both ends included") << readingDate(2) << readingDate(5) << 2 << 5;
        // readingDate(2)+1 is 01.04.2020 and readingDate(5)-1 is 29.06.2020. Only row 3
        // (30.04.2020) and row 4 (31.05.2020) lie between them.
        QTest::newRow("ends between readings") << readingDate(2).addDays(1) << readingDate(5).addDays(-1) << 3 << 4;
        QTest::newRow("no reading in the period") << QDate(2030, 1, 1) << QDate(2030, 2, 1) << -1 << -1;
    }
    void periodFromTheDialog()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        // Rows 0 to 7 are created, and the dialog proposes their first and last dates as the
        // period.
        TForm_Verbrauch *w = start(8);
        const Run run = drive(
            *m_messages, [&] { runCommand(w, QStringLiteral("Ctrl+G")); },
            [&](TDLG_Chart_Change *dlg) {
                QCOMPARE(dlg->GetStartDatum(), readingDate(0));
                QCOMPARE(dlg->GetEndDatum(), readingDate(7));
                tick(dlg->CheckBox_Zeitraum);
                dlg->Timer1Timer();
                typeDate(dlg->Edit_StartDatum, from);
                typeDate(dlg->Edit_EndDatum, to);
                pressKey(dlg, Qt::Key_T);
            });
        QVERIFY(run.chartShown);
        QStringList expected;
        // With firstRow -1, the loop stops at once because r >= 0 fails.
        for (int r = firstRow; r >= 0 && r <= lastRow; ++r)
            expected << shown(readingDate(r));
        // No reading in the period: its first and last day stand at the ends of the date axis.
        if (expected.isEmpty())
            expected << shown(from) << shown(to);
        QCOMPARE(run.labels, expected);
        // A period without readings still has its two end labels but no values.
        QCOMPARE(run.values.size(), firstRow < 0 ? 0 : lastRow - firstRow + 1);
    }

    // A first reading without a date: the proposal runs from the first to the last dated reading.
    void proposalFromTheDatedReadings()
    {
        // No readings are generated. The callback adds one undated reading and two dated ones, and
        // all three become rows of the table.
        TForm_Verbrauch *w = start(0, true, [](zxtest::DbFixture &fx, const QString &meter) {
            fx.addReading(meter, QVariant(), QStringLiteral("1010"));
            fx.addReading(meter, QStringLiteral("2020-03-01"), QStringLiteral("1020"));
            fx.addReading(meter, QStringLiteral("2020-06-01"), QStringLiteral("1050"));
        });
        QCOMPARE(w->readingsList()->rowCount(), 3);
        QString start, end;
        drive(
            *m_messages, [&] { runCommand(w, QStringLiteral("Ctrl+G")); },
            [&](TDLG_Chart_Change *dlg) {
                start = dlg->Edit_StartDatum->text();
                end = dlg->Edit_EndDatum->text();
                // Escape closes the dialog once its proposal is read, so no chart opens and the
                // returned Run is not needed.
                QTest::keyClick(dlg, Qt::Key_Escape);
            });
        QCOMPARE(start, QStringLiteral("01.03.2020"));
        QCOMPARE(end, QStringLiteral("01.06.2020"));
    }

    void cancelledChoiceDrawsNothing()
    {
        TForm_Verbrauch *w = start(3);
        const Run run = drive(
            *m_messages, [&] { runCommand(w, QStringLiteral("Ctrl+G")); },
            [](TDLG_Chart_Change *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
        QVERIFY(run.choiceShown);
        QVERIFY(!run.chartShown);
    }

private:
    // A meter "Strom Haushalt" with monthly readings; costs shown or hidden.
    TForm_Verbrauch *start(int readings, bool costColumns = true,
                           const std::function<void(zxtest::DbFixture &, const QString &)> &more = {})
    {
        {
            // The fixture lives in its own block so it is destroyed before the program opens the
            // same database.
            zxtest::DbFixture fx(m_home->databasePath());
            zxtest::MeterValues meter;
            meter.bezeichnung = QStringLiteral("Strom Haushalt");
            meter.nummer = QStringLiteral("1ESY 4711");
            meter.farbe = 2;
            meter.kosten = QStringLiteral("0.3120");
            meter.anfangsStand = QStringLiteral("1000");
            meter.anfangsDatum = QStringLiteral("2019-12-31");
            const QString id = fx.addMeter(meter);
            // Each reading adds 150 plus 23.4 times (r mod 7), so the steps repeat every seven
            // rows. Row 0 stands at 1150.0 and row 1 at 1323.4.
            double stand = 1000;
            for (int r = 0; r < readings; ++r) {
                stand += 150 + (r % 7) * 23.4;
                fx.addReading(id, zx::dateToStored(readingDate(r)), QString::number(stand, 'f', 1));
            }
            // Extra readings from the caller are added after the generated ones, to the same
            // meter.
            if (more)
                more(fx, id);
        }
        QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
        {
            // The settings are written in their own block so the file is complete before start-up
            // reads it. CONFIG/Kosten decides whether the table shows cost columns.
            QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("CONFIG/Kosten"), costColumns ? 1 : 0);
        }
        m_started = zx::startMainProgram();
        TForm_Verbrauch *w = m_started.window.get();
        if (!w)
            return nullptr;
        // Selects the only meter, so the readings list shows its rows.
        w->meterList()->setItemIndex(0);
        w->show();
        w->activateWindow();
        // The keyboard shortcuts need the main window to be active. Failing to get there only logs
        // a warning.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("main window not active");
        // What start-up said (the help file of a test build is missing) is not the chart's.
        m_messages->clear();
        return w;
    }

    void runCommand(TForm_Verbrauch *w, const QString &command)
    {
        // Shortcuts are sent to the meter list. Any other command string means the ribbon's
        // ToolButton_Auswertung, which is clicked once QTRY_VERIFY sees it enabled.
        if (command == QLatin1String("Ctrl+G"))
            QTest::keyClick(w->meterList(), Qt::Key_G, Qt::ControlModifier);
        else if (command == QLatin1String("Ctrl+Alt+T"))
            QTest::keyClick(w->meterList(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
        else if (command == QLatin1String("Ctrl+Alt+D"))
            QTest::keyClick(w->meterList(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        else {
            auto *button = w->findChild<QAbstractButton *>(QStringLiteral("ToolButton_Auswertung"));
            QVERIFY(button);
            QTRY_VERIFY(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // The temporary home that holds one test's database and settings.
    std::unique_ptr<zxtest::TempHome> m_home;
    // Collects the messages the program gives; texts() returns their texts and messages their
    // kinds.
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // Keeps the started program, with its window and database, alive until cleanup resets it.
    zx::StartupResult m_started;
};

// QTEST_MAIN creates the application object that the windows need.
QTEST_MAIN(TestChartCommands)
#include "test_chart_commands.moc"
