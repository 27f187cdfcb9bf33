// The billing commands in the main window: Ctrl+B opens the bill of the selected meter; the ribbon's
// "Tarife Abschläge" edits its prices, and the readings table's costs follow them at once.

#include "../app/main_window_ui.h"
#include "app/form_verbrauch.h"
#include "app/readings_view.h"
#include "billing/dlg_abrechnung.h"
#include "billing/dlg_rechnung_pruefen.h"
#include "billing/dlg_tarife.h"
#include "db_fixture.h"
#include "main_program_env.h"
#include "modal_answer.h"
#include "table_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using zxtest::typeCell;
using zxtest::whileModal;

class TestBillingCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::MainProgramEnv> m_env;
    QString m_strom;

    // Seeds one meter and one reading into the test home's database, then starts the main window
    // on that database; each test calls it once after init has built a fresh environment.
    TForm_Verbrauch *start()
    {
        {
            // The fixture is scoped to this inner block, so its lifetime ends before the program
            // is started on the same database file.
            zxtest::DbFixture fx(m_env->home().databasePath());
            zxtest::MeterValues strom;
            strom.bezeichnung = QStringLiteral("Strom");
            // With no price period stored, this Kosten prices the readings: the reading of 310
            // against the start of 0 gives 310 × 0,25 = 77,50.
            strom.kosten = QStringLiteral("0.25");
            strom.anfangsStand = QStringLiteral("0");
            strom.anfangsDatum = QStringLiteral("2024-12-31");
            // The id returned here is the key that addReading needs; it is kept in m_strom.
            m_strom = fx.addMeter(strom);
            fx.addReading(m_strom, QStringLiteral("2025-01-31"), QStringLiteral("310"));
        }
        return m_env->start();
    }

private slots:
    // The clock is fixed at 31.03.2025, so the running billing period is the calendar year 2025,
    // which the Ctrl+B test expects to find preselected.
    void init() { m_env = std::make_unique<zxtest::MainProgramEnv>(QDateTime(QDate(2025, 3, 31), QTime(10, 0))); }
    void cleanup() { m_env.reset(); }

    void ctrlBOpensTheBillOfTheSelectedMeter()
    {
        TForm_Verbrauch *w = start();
        QVERIFY(w);
        QString period;
        // The key click opens the bill modally, and the second callable gets that dialog. It has
        // to close the dialog, or the click would not return.
        whileModal([&] { QTest::keyClick(w->meterList(), Qt::Key_B, Qt::ControlModifier); },
                   [&](QWidget *modal) {
                       auto *bill = qobject_cast<TDLG_Abrechnung *>(modal);
                       QVERIFY(bill);
                       QVERIFY(bill->report());
                       // The period is copied out and compared after the dialog has closed. A
                       // QCOMPARE inside the lambda would only return from the lambda when it
                       // fails.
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
                       // This meter has no stored bills, so the bill list is empty and the letter
                       // button stays disabled.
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
                       // The tariff dialog is made the active window, and the test waits for that,
                       // so the clicks and typed cells reach it and not the main window.
                       QApplication::setActiveWindow(tariffs);
                       QVERIFY(QTest::qWaitForWindowActive(tariffs));
                       QTest::mouseClick(tariffs->Button_TarifAdd, Qt::LeftButton);
                       // Row 0 was just added by Button_TarifAdd. Its valid-from date of
                       // 01.01.2020 lies before the reading period, so 0,40 prices all 310 kWh.
                       typeCell(tariffs->Grid_Tarife, 0, TDLG_Tarife::ColGueltigAb, QStringLiteral("01.01.2020"));
                       typeCell(tariffs->Grid_Tarife, 0, TDLG_Tarife::ColArbeitspreis, QStringLiteral("0,4"));
                       QTest::mouseClick(tariffs->Button_Save, Qt::LeftButton);
                       // If Save refused and left the dialog open, reject closes it so whileModal
                       // can return; the message check below then shows why the save failed.
                       if (tariffs->isVisible())
                           tariffs->reject();
                   });
        // No message box was raised. On failure every message text is printed, joined by '|'.
        QVERIFY2(m_env->messages().texts().isEmpty(), qPrintable(m_env->messages().texts().join(QLatin1Char('|'))));
        // 310 kWh at 0,40.
        QCOMPARE(w->readingsView()->report()->rows.value(0).cells.value(zx::CellKosten), QStringLiteral("124,00"));
    }
};

QTEST_MAIN(TestBillingCommands)
#include "test_billing_commands.moc"
