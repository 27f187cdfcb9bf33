// The meter editor's "Tarife..." opens the tariff dialog of the stored meter; the price saved there
// is what the editor's price field then shows, so saving the meter keeps it. A new meter is saved first.

#include "billing/dlg_tarife.h"
#include "dialogs/tariff_editor_hook.h"
#include "editor_env.h"
#include "editors/dlg_zaehler.h"
#include "modal_answer.h"
#include "store/database.h"
#include "table_cells.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using zxtest::typeCell;
using zxtest::whileModal;

// Finds a widget of the editor by object name, since these widgets are reached by name rather than
// through members. findChild returns null when either the name or the type does not match.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class TestMeterEditorTariffs : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::EditorEnv> m_env;

private slots:
    void init()
    {
        m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2024, 8, 1), QTime(10, 0)));
        QVERIFY(m_env->isValid());
        // Installs runTariffEditor as the opener that the meter editor's Tarife button calls.
        // cleanup clears it again before the environment is destroyed, so no test leaves the hook
        // set for the next.
        zx::setTariffEditorOpener(&zx::runTariffEditor);
    }
    void cleanup()
    {
        zx::setTariffEditorOpener(nullptr);
        m_env.reset();
    }

    // Today is 01.08.2024, so a price from 01.07.2024 entered in the tariff dialog is the one in
    // force. After that dialog closes, the editor's price field shows it with four decimals as
    // "0,4100", and saving the meter stores "0.41".
    void savedPriceReachesThePriceField()
    {
        zxtest::MeterValues m;
        m.kosten = QStringLiteral("0.25");
        const QString id = m_env->fixture().addMeter(m);
        TDLG_Zaehler dlg(m_env->db(), id);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QVERIFY(child<QPushButton>(&dlg, "Button_Tarife")->isVisible());
        // The first callback clicks the button that opens the modal tariff dialog, and the second
        // drives that dialog while it runs. If the save left the dialog open, the second callback
        // rejects it so the modal loop still ends.
        whileModal([&] { QTest::mouseClick(child<QPushButton>(&dlg, "Button_Tarife"), Qt::LeftButton); },
                   [](QWidget *modal) {
                       auto *tariffs = qobject_cast<TDLG_Tarife *>(modal);
                       QVERIFY(tariffs);
                       // The offscreen platform does not hand the focus to a window opened from another.
                       QApplication::setActiveWindow(tariffs);
                       QVERIFY(QTest::qWaitForWindowActive(tariffs));
                       QTest::mouseClick(tariffs->Button_TarifAdd, Qt::LeftButton);
                       typeCell(tariffs->Grid_Tarife, 0, TDLG_Tarife::ColGueltigAb, QStringLiteral("01.07.2024"));
                       typeCell(tariffs->Grid_Tarife, 0, TDLG_Tarife::ColArbeitspreis, QStringLiteral("0,41"));
                       QTest::mouseClick(tariffs->Button_Save, Qt::LeftButton);
                       if (tariffs->isVisible())
                           tariffs->reject();
                   });
        // On failure, the collected messages are joined with '|' so they appear in the test
        // output.
        QVERIFY2(m_env->messages().texts().isEmpty(), qPrintable(m_env->messages().texts().join(QLatin1Char('|'))));
        QCOMPARE(child<QLineEdit>(&dlg, "Edit_Kosten")->text(), QStringLiteral("0,4100"));
        QTest::mouseClick(child<QPushButton>(&dlg, "Button_Save"), Qt::LeftButton);
        QCOMPARE(m_env->db()
                     .query(QStringLiteral("SELECT Kosten FROM tab_zaehler WHERE Zaehler_ID = ?"), {id})
                     .fieldAsText(0),
                 QStringLiteral("0.41"));
    }

    void newMeterIsSavedFirst()
    {
        // An editor opened with an empty id holds an unsaved meter. The Tarife button then only
        // shows one message asking to save first, and no meter row is written.
        TDLG_Zaehler dlg(m_env->db(), QString());
        QTest::mouseClick(child<QPushButton>(&dlg, "Button_Tarife"), Qt::LeftButton);
        const QStringList texts = m_env->messages().texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first().startsWith(QStringLiteral("Bitte speichern Sie den neuen Zähler zuerst.")));
        QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_zaehler")), 0);
    }
};

QTEST_MAIN(TestMeterEditorTariffs)
#include "test_meter_editor_tariffs.moc"
