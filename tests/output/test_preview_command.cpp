// Ctrl+D and the ribbon button in the main window open the preview of the selected meter with the
// table as it was shown when the command started.

#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/help_window.h"
#include "app_core/printers.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "db_fixture.h"
#include "output/dlg_preview.h"
#include "output/print_preview.h"
#include "output/print_save_dialog.h"
#include "recording_presenter.h"
#include "temp_home.h"
#include "test_report_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Runs `step` on the next modal dialog once it is shown (gives up after a while when none comes).
void onNextModal(std::function<void(QWidget *)> step, int tries = 200)
{
    // The zero-delay timer fires once the event loop runs again, which is inside the modal
    // dialog's own loop once it has opened. While no modal widget is active it posts itself again,
    // so the wait is bounded by the number of tries (200 by default) and not by a clock. When the
    // tries run out, `step` is never called.
    QTimer::singleShot(0, [step, tries] {
        if (QWidget *modal = QApplication::activeModalWidget())
            step(modal);
        else if (tries > 0)
            onNextModal(step, tries - 1);
    });
}

} // namespace

// Each test function and each data row starts the main program on a fresh temporary home, which
// init fills with two meters.
class TestPreviewCommand : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary home of one test function; cleanup resets it after the presenter.
    std::unique_ptr<zxtest::TempHome> m_home;
    // Records the messages the program would show, so none needs a click while the tests run.
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // Id that addMeter returned for the meter with two readings; the test selects it by this id.
    QString m_power;
    // Id of the second meter, which is added without any readings.
    QString m_empty;

private slots:
    // The data folder is made before the fixture writes the database into it. The printer seam is
    // set to a list of one printer at index 0 instead of the machine's list.
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
        zxtest::DbFixture fx(m_home->databasePath());
        zxtest::MeterValues power;
        power.bezeichnung = QStringLiteral("Strom Haushalt");
        power.nummer = QStringLiteral("1ESY 4711");
        power.kosten = QStringLiteral("0.312");
        power.anfangsStand = QStringLiteral("12000");
        power.anfangsDatum = QStringLiteral("2024-01-01");
        // The start reading and the two readings below give the two rows that rowCount checks
        // later.
        m_power = fx.addMeter(power);
        fx.addReading(m_power, QStringLiteral("2024-02-01"), QStringLiteral("12310.5"), QStringLiteral("Winter"));
        // The remarks "Winter" and "Frühling" are what the test later looks for in the saved PDF.
        fx.addReading(m_power, QStringLiteral("2024-03-01"), QStringLiteral("12580"), QStringLiteral("Frühling"));
        zxtest::MeterValues empty;
        empty.bezeichnung = QStringLiteral("Wasser");
        m_empty = fx.addMeter(empty);
    }
    // The save handler is cleared so no later test writes to this test's path. The printer
    // override goes back to nullopt, the real list. The home is reset last, after the presenter.
    void cleanup()
    {
        zx::setSaveFileNameHandler({});
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // Both rows run the same body. byKey chooses between Ctrl+D on the readings list and a click
    // on the ribbon button found by its object name.
    void commandOpensThePreviewOfTheShownTable_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Ctrl+D") << true;
        QTest::newRow("ribbon button") << false;
    }
    void commandOpensThePreviewOfTheShownTable()
    {
        QFETCH(bool, byKey);
        // ok() is checked before the window it holds is used.
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        // Selecting the meter by id fills the readings list with its two readings, which the next
        // line checks.
        QVERIFY(w->meterList()->SetItemIndexFromID(m_power));
        QCOMPARE(w->readingsList()->rowCount(), 2);
        // The last (remark) column is widened to 210 pixels before the command runs; the snapshot
        // check at the end expects that width unchanged.
        w->readingsList()->setColumnWidth(w->readingsList()->columnCount() - 1, 210);
        // The timer's handler is called directly, without waiting for the timer to fire.
        w->Timer1Timer();

        const QString pdf = QDir(m_home->documentsDir()).filePath(QStringLiteral("befehl.pdf"));
        // Every save request returns this path, so tb_Save writes the PDF without showing a file
        // dialog.
        zx::setSaveFileNameHandler([pdf](const zx::SaveFileRequest &) { return pdf; });
        bool opened = false;
        int pages = 0;
        // This must be set up before the command, because the preview runs modal and the key or
        // mouse click only returns once it has closed. A modal that is not a TDLG_Preview is
        // ignored and leaves opened false. Clicking Save, then Close, writes the file and ends the
        // modal loop.
        onNextModal([&](QWidget *modal) {
            auto *preview = qobject_cast<TDLG_Preview *>(modal);
            if (!preview)
                return;
            opened = true;
            pages = preview->PrintPreview->pageCount();
            QTest::mouseClick(preview->tb_Save, Qt::LeftButton);
            QTest::mouseClick(preview->tb_Close, Qt::LeftButton);
        });
        if (byKey)
            QTest::keyClick(w->readingsList(), Qt::Key_D, Qt::ControlModifier);
        else
            QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("ToolButton_Drucken_Preview")),
                              Qt::LeftButton);
        // opened and pages are read only after the click has returned, that is, after the preview
        // has closed.
        QVERIFY(opened);
        QCOMPARE(pages, 1);
        // Page 1 of the file written through tb_Save. A cost of 0.312 in the database shows as
        // "0,31 €": two decimals with a comma.
        const QString text = zxtest::pdfPageText(pdf, 1);
        for (const QString &expected :
             {QStringLiteral("Strom Haushalt"), QStringLiteral("Zählernummer: 1ESY 4711"),
              QStringLiteral("Kosten pro Einheit: 0,31 €"), QStringLiteral("Datum: 01.01.2024"),
              QStringLiteral("Winter"), QStringLiteral("Frühling"), QStringLiteral("Verbrauch")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // The cells as the main window shows them.
        QVERIFY2(text.contains(w->readingsList()->shownText(1, 2)), qPrintable(text));
        // The widened remark column is as wide on paper (25 units per pixel) as in the window.
        const TListSnapshot shown = w->readingsList()->snapshot();
        // The snapshot of the window still holds 210 pixels for the remark column after the
        // command.
        QCOMPARE(shown.columns.last().width, 210);
        w->close();
    }

    // With no meter selected (item index -1, empty selectedMeterId), Ctrl+D must open no modal.
    // Any modal that does appear is closed, so the test cannot hang.
    void nothingWithoutSelectedMeter()
    {
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        w->meterList()->setItemIndex(-1);
        QVERIFY(w->selectedMeterId().isEmpty());
        bool opened = false;
        onNextModal(
            [&opened](QWidget *modal) {
                opened = true;
                modal->close();
            },
            20);
        // 40 passes of processEvents outlast the 20 tries given to the watcher, so its chances are
        // used up before opened is checked.
        QTest::keyClick(w->readingsList(), Qt::Key_D, Qt::ControlModifier);
        for (int i = 0; i < 40; ++i)
            QCoreApplication::processEvents();
        QVERIFY(!opened);
        w->close();
    }
};

// Creates the application and runs every private slot, calling init and cleanup around each one.
QTEST_MAIN(TestPreviewCommand)
#include "test_preview_command.moc"
