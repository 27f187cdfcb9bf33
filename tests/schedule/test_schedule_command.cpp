/*
 * Drives the schedule command end to end through the main window. Each test pins the clock and
 * builds a temporary home whose database holds three meters, then starts the real program with
 * startMainProgram. Ctrl+T opens the schedule dialog modally, and a NextModal callback acts inside
 * it; a nested NextModal handles the meter editor that Enter opens from the schedule list. One
 * test saves an interval and location change and checks that the main window reloaded its cards
 * and selection. The other closes with Escape and checks that the cards were left untouched. A
 * RecordingPresenter collects any messages, so a test can show that none was raised.
 */
#include "app/form_verbrauch.h"
#include "app/readings_view.h"
#include "app/startup.h"
#include "app_core/printers.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "db_fixture.h"
#include "editors/dlg_zaehler.h"
#include "modal_helper.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "schedule/dlg_termine.h"
#include "temp_home.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The schedule as the user reaches it from the main window: Ctrl+T, Enter on a meter, save.
class TestScheduleCommand : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Dates shown in the schedule follow from start dates and intervals, so "now" is fixed to
        // keep the expected texts independent of the day the test runs; cleanup clears it with an
        // invalid QDateTime.
        zx::setNowOverride(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        // The fixture lives only until init returns; the program started in each test opens the
        // same database path afterwards.
        zxtest::DbFixture fx(m_home->databasePath());
        QVERIFY(fx.isValid());
        for (const char *name : {"Strom", "Gas", "Wasser"}) {
            zxtest::MeterValues m;
            m.bezeichnung = QString::fromUtf8(name);
            m.kosten = QStringLiteral("0.30");
            m.anfangsDatum = QStringLiteral("2026-01-01");
            m.standort = QStringLiteral("Keller");
            // Every meter starts with the same interval, so before any edit the schedule's
            // interval column reads the same text in every row.
            m.intervall = 3;
            // Ids are kept in insertion order, so index 1 is the gas meter that the first test
            // edits and checks.
            m_meters << fx.addMeter(m);
        }
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // The printer list is overridden with a single entry for the test; cleanup removes the
        // override by passing nullopt.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Büro")}, 0});
    }
    void cleanup()
    {
        // Overrides and owned objects are released in reverse order of init.
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_meters.clear();
        m_home.reset();
        zx::setNowOverride(QDateTime());
    }

    void savedMeterReloadsMainWindow_data()
    {
        QTest::addColumn<int>("selectedInMain"); // -1: none
        QTest::addColumn<int>("expectedSelection");
        QTest::newRow("selection kept") << 0 << 0;
        // With no meter selected before the command, the reloaded list ends on its last meter,
        // index 2.
        QTest::newRow("no selection: last meter") << -1 << 2;
    }
    void savedMeterReloadsMainWindow()
    {
        QFETCH(int, selectedInMain);
        QFETCH(int, expectedSelection);
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->meterList()->setItemIndex(selectedInMain);
        // An index of -1 must leave no meter selected, so an empty id is expected.
        QCOMPARE(w->selectedMeterId(), selectedInMain < 0 ? QString() : m_meters.at(selectedInMain));

        QStringList shownBefore, shownAfter;
        bool sawSchedule = false;
        // The callback runs on the next modal dialog opened from w; anything other than the
        // schedule dialog is rejected so its exec returns and the test can fail instead of
        // hanging.
        NextModal schedule(w, [&](QDialog *d) {
            auto *dlg = qobject_cast<TDLG_Termine *>(d);
            sawSchedule = dlg != nullptr;
            if (!dlg) {
                d->reject();
                return;
            }
            TTavoDsgListView *list = dlg->ListView_Termine;
            for (int r = 0; r < list->rowCount(); ++r)
                shownBefore << list->cellText(r, 4);
            // The row is looked up by the gas meter's id instead of by position.
            list->selectRow(list->rowOfKey(m_meters.at(1)));
            NextModal editor(dlg, [](QDialog *e) {
                e->findChild<QComboBox *>(QStringLiteral("ComboBox_Intervall"))->setCurrentIndex(4);
                auto *standort = e->findChild<QLineEdit *>(QStringLiteral("Edit_Standort"));
                standort->selectAll();
                QTest::keyClicks(standort, QStringLiteral("Dachboden"));
                QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("Button_Save")), Qt::LeftButton);
            });
            // Return opens the editor for the selected row; the nested callback changes it and
            // clicks Save, and the key click returns once the editor is closed.
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(editor.seen());
            for (int r = 0; r < list->rowCount(); ++r)
                shownAfter << list->cellText(r, 4);
            // Escape closes the schedule dialog, so the Ctrl+T key click below returns.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(schedule.seen());
        QVERIFY(sawSchedule);
        QCOMPARE(shownBefore, (QStringList{"monatlich", "monatlich", "monatlich"}));
        QCOMPARE(shownAfter, (QStringList{"monatlich", "monatlich", "vierteljährlich"}));

        // The main window read its meter list again: the new location is on the gas meter's card.
        QCOMPARE(w->meterList()->count(), 3);
        // The expected selection comes from the data row: kept when one existed, otherwise the
        // last meter.
        QCOMPARE(w->selectedMeterId(), m_meters.at(expectedSelection));
        const int gasRow = 1;
        w->meterList()->setItemIndex(gasRow);
        // The new location can only reach the gas meter's card if the main window read its meter
        // list again.
        QVERIFY(w->meterList()->GetItemDataLines().contains(QStringLiteral("Dachboden")));
        // On failure the recorded message texts, joined with '|', show what was raised.
        QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    }

    void closingWithoutSaveLeavesMainWindowAlone()
    {
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->meterList()->setItemIndex(1);
        // Called directly so the readings view shows meter 1's status before the command, giving a
        // baseline to compare.
        w->meterSelected();
        const QString before = w->readingsView()->statusText();
        QAbstractItemModel *cardsModel = w->meterList()->model();
        int resets = 0;
        // Either a model reset or a row removal would mean the cards were reloaded, so both count.
        connect(cardsModel, &QAbstractItemModel::modelReset, this, [&resets] { ++resets; });
        connect(cardsModel, &QAbstractItemModel::rowsRemoved, this, [&resets] { ++resets; });
        // Escape closes the schedule without any save.
        NextModal schedule(w, [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(schedule.seen());
        QCOMPARE(resets, 0);
        QCOMPARE(w->selectedMeterId(), m_meters.at(1));
        QCOMPARE(w->readingsView()->statusText(), before);
    }

private:
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    QStringList m_meters;
};

QTEST_MAIN(TestScheduleCommand)
#include "test_schedule_command.moc"
