/*
 * Tests the meter exchange as the main window offers it, with the real program started from a
 * temporary home. init writes a database holding meter 4711 (start reading 1000), readings of 1030
 * and 40, and an exchange on 15 Feb from 1050 to 10 with the new number Z-2. It then starts the
 * program and selects that meter, and cleanup releases everything in reverse order. Exchange
 * dialogs are driven by whenExchangeDialogShows. Questions are answered from the recording
 * presenter's queued answers, and their texts are checked afterwards.
 */
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/printers.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "db_fixture.h"
#include "exchange/dlg_zaehlerwechsel.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "store/exchanges.h"
#include "temp_home.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs `act` on the exchange dialog as soon as it is the active window; one still open five
// seconds later is closed, so a key that does nothing fails the test instead of hanging it.
void whenExchangeDialogShows(QObject *context, std::function<void(TDLG_Zaehlerwechsel *)> act)
{
    // Parented to context, so a timer that never finds the dialog is deleted with the main window.
    auto *timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        auto *dialog = qobject_cast<TDLG_Zaehlerwechsel *>(QApplication::activeModalWidget());
        // The dialog must be both the modal widget and the active window before keys are sent to
        // it.
        if (!dialog || QApplication::activeWindow() != dialog)
            return;
        timer->stop();
        timer->deleteLater();
        // The guard is dropped when the dialog is destroyed first. done(0) closes the dialog with
        // result 0.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(0); });
        act(dialog);
    });
    timer->start();
}

// Returns "<missing>" for a wrong name, so the mismatch shows up in the compared list instead of
// as a null access.
QString field(QWidget *dialog, const char *name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}

} // namespace

// The exchange from the main window: its command and its row in the readings table.
class TestExchangeCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        // The data and configuration folders must exist before the program starts in this home.
        QDir().mkpath(m_home->dataFolder());
        QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
        {
            zxtest::DbFixture fx(m_home->databasePath());
            zxtest::MeterValues m;
            m.nummer = QStringLiteral("4711");
            m.anfangsStand = QStringLiteral("1000");
            m.anfangsDatum = QStringLiteral("2024-01-01");
            m_meter = fx.addMeter(m);
            fx.addReading(m_meter, QStringLiteral("2024-01-31"), QStringLiteral("1030"));
            // After the exchange, the reading 40 is counted from the new start reading 10.
            fx.addReading(m_meter, QStringLiteral("2024-03-01"), QStringLiteral("40"));
            zx::ExchangeRecord e;
            e.Zaehler_ID = m_meter;
            e.Datum = QStringLiteral("2024-02-15");
            e.AltEndstand = QStringLiteral("1050");
            e.NeuAnfangsstand = QStringLiteral("10");
            e.AltNummer = QStringLiteral("4711");
            e.NeuNummer = QStringLiteral("Z-2");
            QCOMPARE(zx::saveExchange(fx.db(), e), zx::SaveResult::Saved);
            m_exchange = e.Wechsel_ID;
        }
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // One fixed printer for the program's start-up, removed again in cleanup.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
        m_started = zx::startMainProgram();
        TForm_Verbrauch *w = m_started.window.get();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Selecting the meter fills the readings list, which the tests read.
        QVERIFY(w->meterList()->SetItemIndexFromID(m_meter));
    }
    void cleanup()
    {
        if (m_started.window)
            m_started.window->close();
        m_started.window.reset();
        m_started.db.reset();
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // Enter on the exchange's row opens the exchange; Delete asks and removes it, and the readings
    // are computed without it again, under the meter's old number.
    void exchangeRowOpensAndDeletesTheExchange()
    {
        TForm_Verbrauch *w = m_started.window.get();
        TTavoDsgListView *list = w->readingsList();
        // Three rows: the two readings plus the exchange's own row at index 1.
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->shownText(1, 7), QStringLiteral("Zählerwechsel: alt 1050 → neu 10, neue Zählernummer: Z-2"));
        // 40 - 10 = 30: the reading after the exchange is counted from the new start reading.
        QCOMPARE(list->shownText(2, 3), QStringLiteral("30,0"));
        list->setFocus();
        list->selectRow(1);

        QStringList opened;
        whenExchangeDialogShows(w, [&](TDLG_Zaehlerwechsel *dialog) {
            opened << field(dialog, "Edit_AltEndstand") << field(dialog, "Edit_NeuAnfangsstand")
                   << field(dialog, "Edit_NeuNummer");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Return on the selected exchange row opens the exchange dialog with the stored values,
        // and no message is shown.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened, QStringList({"1050", "10", "Z-2"}));
        QCOMPARE(m_messages->texts(), QStringList());

        // "Nein" keeps it.
        m_messages->answers = {zx::BtnNo};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(m_messages->messages.size(), 1);
        // No is the default button of the delete question.
        QCOMPARE(m_messages->messages.first().defaultButton, zx::BtnNo);
        QCOMPARE(list->rowCount(), 3);

        m_messages->answers = {zx::BtnYes};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(m_messages->texts().last(),
                 QStringLiteral("Sind Sie sicher, dass der gewählte Zählerwechsel gelöscht werden soll?\n"
                                "Die Ablesedaten werden danach wieder ohne den Wechsel berechnet."));
        QCOMPARE(list->rowCount(), 2);
        // Without the exchange, 40 follows 1030 directly: 40 - 1030 = -990.
        QCOMPARE(list->shownText(1, 3), QStringLiteral("-990,0"));
        // Deleting the exchange gives the meter its old number 4711 again.
        QCOMPARE(w->database()
                     .query(QStringLiteral("SELECT Nummer FROM tab_zaehler WHERE Zaehler_ID = ?"), {m_meter})
                     .fieldAsText(0),
                 QStringLiteral("4711"));
        // Only the exchange is removed; both readings stay.
        QCOMPARE(w->database().query(QStringLiteral("SELECT COUNT(*) FROM tab_daten")).fieldAsText(0),
                 QStringLiteral("2"));
    }

    // Ctrl+K records a further exchange; the table shows and selects its row.
    void ctrlKRecordsAnExchange()
    {
        TForm_Verbrauch *w = m_started.window.get();
        QString oldNumber;
        whenExchangeDialogShows(w, [&](TDLG_Zaehlerwechsel *dialog) {
            oldNumber = field(dialog, "Edit_AltNummer");
            QWidget *date = QApplication::focusWidget();
            QTest::keyClick(date, Qt::Key_Home);
            QTest::keyClick(date, Qt::Key_End, Qt::ShiftModifier);
            // The typed digits replace the proposed date, and the table shows them as 01.04.2024.
            QTest::keyClicks(date, QStringLiteral("01042024"));
            QTest::keyClick(date, Qt::Key_Tab);
            // The old final reading is 70, and after the next Tab the new start reading is 0.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("70"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        });
        QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
        // The proposed old number is Z-2, the number left by the earlier exchange.
        QCOMPARE(oldNumber, QStringLiteral("Z-2"));
        QCOMPARE(m_messages->texts(), QStringList());
        TTavoDsgListView *list = w->readingsList();
        // The new exchange adds a fourth row, at index 3, and the table selects it.
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->selectedRow(), 3);
        QCOMPARE(list->shownText(3, 1), QStringLiteral("01.04.2024"));
        QCOMPARE(list->shownText(3, 3), QStringLiteral("30,0")); // 70 - 40
    }

    void screenshotReadingsWithExchange()
    {
        TForm_Verbrauch *w = m_started.window.get();
        // A fixed size, so the picture is the same on every run.
        w->resize(1100, 500);
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("readings_with_exchange")).isEmpty());
    }

private:
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    zx::StartupResult m_started;
    QString m_meter;
    QString m_exchange;
};

QTEST_MAIN(TestExchangeCommands)
#include "test_exchange_commands.moc"
