// Ctrl+J and Ctrl+M in the main window: the year overview follows the meter selection and reads
// anew after a save; a key-date reading taken over appears in the readings table and the overview.

#include "app/form_verbrauch.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_date_picker_edit.h"
#include "controls/tavo_dsg_list_view.h"
#include "db_fixture.h"
#include "main_program_env.h"
#include "modal_answer.h"
#include "yearview/dlg_jahresuebersicht.h"
#include "yearview/dlg_stichtag.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

class TestYearViewCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::MainProgramEnv> m_env;
    QString m_strom;
    QString m_gas;

    TForm_Verbrauch *start()
    {
        {
            zxtest::DbFixture fx(m_env->home().databasePath());
            zxtest::MeterValues strom;
            strom.bezeichnung = QStringLiteral("Strom");
            strom.anfangsStand = QStringLiteral("0");
            strom.anfangsDatum = QStringLiteral("2024-12-31");
            m_strom = fx.addMeter(strom);
            fx.addReading(m_strom, QStringLiteral("2025-01-31"), QStringLiteral("310"));
            fx.addReading(m_strom, QStringLiteral("2025-02-28"), QStringLiteral("590"));
            zxtest::MeterValues gas;
            gas.bezeichnung = QStringLiteral("Gas");
            gas.zaehlerTyp = 1;
            gas.einheit = QStringLiteral("m³");
            gas.zusatzzahl = QStringLiteral("0.95");
            gas.brennwert = QStringLiteral("10");
            gas.anfangsStand = QStringLiteral("100");
            gas.anfangsDatum = QStringLiteral("2024-12-31");
            m_gas = fx.addMeter(gas);
            fx.addReading(m_gas, QStringLiteral("2025-01-31"), QStringLiteral("200"));
        }
        return m_env->start();
    }

private slots:
    void init() { m_env = std::make_unique<zxtest::MainProgramEnv>(QDateTime(QDate(2025, 3, 31), QTime(10, 0))); }
    void cleanup() { m_env.reset(); }

    void overviewFollowsSelectionAndSaves()
    {
        TForm_Verbrauch *w = start();
        QVERIFY(w);
        QCOMPARE(w->selectedMeterId(), m_strom);
        QTest::keyClick(w->meterList(), Qt::Key_J, Qt::ControlModifier);
        auto *overview = w->findChild<TDLG_Jahresuebersicht *>();
        QVERIFY(overview);
        QVERIFY(overview->isVisible());
        QCOMPARE(overview->meterId(), m_strom);
        QCOMPARE(overview->Table_Jahre->item(0, 2)->text(), QStringLiteral("280,0"));
        QVERIFY(overview->Table_Jahre->item(0, 3)->text().isEmpty());

        // The next meter in the list: the overview shows it, in kWh (95 m³ x 0,95 x 10).
        w->activateWindow();
        QTest::keyClick(w->meterList(), Qt::Key_Down);
        QCOMPARE(w->selectedMeterId(), m_gas);
        QTRY_COMPARE(overview->meterId(), m_gas);
        QCOMPARE(overview->Table_Jahre->item(0, 1)->text(), QStringLiteral("950,00"));
        QCOMPARE(overview->Table_Jahre->item(0, 14)->text(), QStringLiteral("kWh"));

        // Back to the first meter; Ctrl+M takes over the projected stand at today's date (31.03.):
        // the readings table and the overview show March now.
        QTest::keyClick(w->meterList(), Qt::Key_Up);
        QTRY_COMPARE(overview->meterId(), m_strom);
        zxtest::whileModal([&] { QTest::keyClick(w->meterList(), Qt::Key_M, Qt::ControlModifier); },
                           [](QWidget *modal) {
                               auto *dlg = qobject_cast<TDLG_Stichtag *>(modal);
                               QVERIFY(dlg);
                               QCOMPARE(dlg->Edit_Datum->date(), QDate(2025, 3, 31));
                               QTest::mouseClick(dlg->Button_Uebernehmen, Qt::LeftButton);
                           });
        QCOMPARE(w->readingsList()->rowCount(), 3);
        // 590 in 59 days, projected over 31 more: 590 + 590 x 31 / 59 = 900
        QTRY_COMPARE(overview->Table_Jahre->item(0, 3)->text(), QStringLiteral("310,0"));
        QVERIFY2(m_env->messages().messages.isEmpty(), qPrintable(m_env->messages().texts().join(QLatin1Char('|'))));
        overview->close();
    }
};

QTEST_MAIN(TestYearViewCommands)
#include "test_yearview_commands.moc"
