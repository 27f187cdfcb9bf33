// The billing commands in the main window: Ctrl+B opens the bill of the selected meter; the ribbon's
// "Tarife Abschläge" edits its prices, and the readings table's costs follow them at once.

#include "../app/main_window_ui.h"
#include "app/form_verbrauch.h"
#include "app/readings_view.h"
#include "app/startup.h"
#include "app_core/printers.h"
#include "billing/dlg_abrechnung.h"
#include "billing/dlg_rechnung_pruefen.h"
#include "billing/dlg_tarife.h"
#include "db_fixture.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "temp_home.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

void whileModal(const std::function<void()> &action, const std::function<void(QWidget *)> &answer)
{
    QTimer poll;
    poll.setInterval(5);
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !answered) {
            answered = true;
            answer(modal);
        }
    });
    poll.start();
    action();
    poll.stop();
    QVERIFY(answered);
}

void typeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestBillingCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    zx::StartupResult m_started;
    QString m_strom;

    TForm_Verbrauch *start()
    {
        {
            zxtest::DbFixture fx(m_home->databasePath());
            zxtest::MeterValues strom;
            strom.bezeichnung = QStringLiteral("Strom");
            strom.kosten = QStringLiteral("0.25");
            strom.anfangsStand = QStringLiteral("0");
            strom.anfangsDatum = QStringLiteral("2024-12-31");
            m_strom = fx.addMeter(strom);
            fx.addReading(m_strom, QStringLiteral("2025-01-31"), QStringLiteral("310"));
        }
        m_started = zx::startMainProgram();
        TForm_Verbrauch *w = m_started.window.get();
        if (!w)
            return nullptr;
        w->meterList()->setItemIndex(0);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("main window not active");
        m_messages->clear();
        return w;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        zx::setNowOverride(QDateTime(QDate(2025, 3, 31), QTime(10, 0)));
        // A printer, so the start-up printer check leaves no note behind whatever the test's pace.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
    }
    void cleanup()
    {
        m_started = {};
        zx::setNowOverride(QDateTime());
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    void ctrlBOpensTheBillOfTheSelectedMeter()
    {
        TForm_Verbrauch *w = start();
        QVERIFY(w);
        QString period;
        whileModal([&] { QTest::keyClick(w->meterList(), Qt::Key_B, Qt::ControlModifier); },
                   [&](QWidget *modal) {
                       auto *bill = qobject_cast<TDLG_Abrechnung *>(modal);
                       QVERIFY(bill);
                       QVERIFY(bill->report());
                       period = bill->ComboBox_Zeitraum->currentText();
                       QCOMPARE(bill->report()->infoLines.value(0), QStringLiteral("Abrechnung Strom"));
                       bill->reject();
                   });
        QCOMPARE(period, QStringLiteral("01.01.2025 – 31.12.2025 (laufend)"));
    }

    void ctrlPOpensTheBillCheckOfTheSelectedMeter()
    {
        TForm_Verbrauch *w = start();
        QVERIFY(w);
        whileModal([&] { QTest::keyClick(w->meterList(), Qt::Key_P, Qt::ControlModifier); },
                   [&](QWidget *modal) {
                       auto *check = qobject_cast<TDLG_RechnungPruefen *>(modal);
                       QVERIFY(check);
                       QCOMPARE(check->Table_Rechnungen->rowCount(), 0);
                       QVERIFY(!check->Button_Brief->isEnabled());
                       check->reject();
                   });
    }

    void tariffsFromTheRibbonChangeTheCosts()
    {
        TForm_Verbrauch *w = start();
        QVERIFY(w);
        // 310 kWh at 0,25.
        QCOMPARE(w->readingsView()->report()->rows.value(0).cells.value(zx::CellKosten), QStringLiteral("77,50"));
        whileModal([&] { zxtest::pressButton(w, "ToolButton_Tarife"); },
                   [](QWidget *modal) {
                       auto *tariffs = qobject_cast<TDLG_Tarife *>(modal);
                       QVERIFY(tariffs);
                       QApplication::setActiveWindow(tariffs);
                       QVERIFY(QTest::qWaitForWindowActive(tariffs));
                       QTest::mouseClick(tariffs->Button_TarifAdd, Qt::LeftButton);
                       typeCell(tariffs->Grid_Tarife, 0, TDLG_Tarife::ColGueltigAb, QStringLiteral("01.01.2020"));
                       typeCell(tariffs->Grid_Tarife, 0, TDLG_Tarife::ColArbeitspreis, QStringLiteral("0,4"));
                       QTest::mouseClick(tariffs->Button_Save, Qt::LeftButton);
                       if (tariffs->isVisible())
                           tariffs->reject();
                   });
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        // 310 kWh at 0,40.
        QCOMPARE(w->readingsView()->report()->rows.value(0).cells.value(zx::CellKosten), QStringLiteral("124,00"));
    }
};

QTEST_MAIN(TestBillingCommands)
#include "test_billing_commands.moc"
