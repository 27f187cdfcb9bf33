// The printer choice: list from the printer seam, stored index, enabling, and what OK stores.

#include "app_core/printers.h"
#include "app_core/settings.h"
#include "output/dlg_printer.h"
#include "output/print_printer.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Tests of TDLG_Printer and printerNameForIndex. Each test gets its printer list from the printer
// seam and its stored index from settings.
class TestPrinter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;

    // The override's second value is 0, or -1 when the list is empty. The stored index is written
    // straight into settings().printerIndex, where the selection rows show the dialog reads it.
    void usePrinters(const QStringList &names, int stored)
    {
        zx::setPrinterListOverride(zx::PrinterList{names, names.isEmpty() ? -1 : 0});
        zx::settings().printerIndex = stored;
    }

private slots:
    // A fresh home and message recorder for each test function and each data row.
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
    }
    // The override goes back to nullopt so later tests see the real printer list.
    void cleanup()
    {
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // minimumSize equal to maximumSize means the size cannot be changed. The constructor's title
    // text goes into Label_Title, while the window title stays "Drucken".
    void form()
    {
        usePrinters({QStringLiteral("Büro"), QStringLiteral("Keller")}, 1);
        TDLG_Printer dlg(nullptr, QStringLiteral("Ablesedaten drucken"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Drucken"));
        QCOMPARE(dlg.size(), QSize(345, 177));
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        QCOMPARE(dlg.Label_Title->text(), QStringLiteral("Ablesedaten drucken"));
        QCOMPARE(dlg.Label_Printer->text(), QStringLiteral("Drucker wählen:"));
        QCOMPARE(dlg.Button_Setup->text(), QStringLiteral("Einstellungen"));
        QCOMPARE(dlg.Button_Print->text(), QStringLiteral("Drucken"));
        QCOMPARE(dlg.Button_Cancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(dlg.Timer1->interval(), 300);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Saves an image of the shown dialog under the name "dlg_printer".
        zxtest::saveScreenshot(&dlg, QStringLiteral("dlg_printer"));
    }

    // Stored 2 with three printers selects 2. Stored 5 with two printers, and stored -1, both fall
    // back to index 0. An empty list selects -1 and gives one warning.
    void selection_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("warning");
        QTest::newRow("stored index") << QStringList{"Büro", "Keller", "Labor"} << 2 << 2 << false;
        QTest::newRow("index beyond the list: first printer") << QStringList{"Büro", "Keller"} << 5 << 0 << false;
        QTest::newRow("no index stored: first printer") << QStringList{"Büro", "Keller"} << -1 << 0 << false;
        QTest::newRow("no printer") << QStringList() << -1 << -1 << true;
    }
    void selection()
    {
        QFETCH(QStringList, printers);
        QFETCH(int, stored);
        QFETCH(int, selected);
        QFETCH(bool, warning);
        usePrinters(printers, stored);
        TDLG_Printer dlg(nullptr, QStringLiteral("Ablesedaten drucken"));
        QStringList items;
        for (int i = 0; i < dlg.ComboBox_Printer->count(); ++i)
            items << dlg.ComboBox_Printer->itemText(i);
        // The combo box lists the seam's names in the same order.
        QCOMPARE(items, printers);
        QCOMPARE(dlg.ComboBox_Printer->currentIndex(), selected);
        // Exactly the one warning text when there is no printer, and no message at all otherwise.
        QCOMPARE(m_messages->texts(), warning ? QStringList{zx::printerWarningText()} : QStringList());
        // Nothing to print on: neither the settings nor printing are offered.
        QCOMPARE(dlg.Button_Setup->isEnabled(), selected >= 0);
        QCOMPARE(dlg.Button_Print->isEnabled(), selected >= 0);
    }

    // Key_Down moves the combo box from 0 to 1. Settings keep 0 until Print accepts the dialog,
    // and then hold 1.
    void printStoresTheChosenIndex()
    {
        usePrinters({QStringLiteral("Büro"), QStringLiteral("Keller")}, 0);
        TDLG_Printer dlg(nullptr, QStringLiteral("Ablesedaten drucken"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(dlg.ComboBox_Printer, Qt::Key_Down);
        QCOMPARE(dlg.ComboBox_Printer->currentIndex(), 1);
        QCOMPARE(zx::settings().printerIndex, 0); // only OK stores it
        QTest::mouseClick(dlg.Button_Print, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(zx::settings().printerIndex, 1);
    }

    // Esc and the Abbrechen button both reject the dialog.
    void cancelKeepsTheIndex_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelKeepsTheIndex()
    {
        QFETCH(bool, byKey);
        usePrinters({QStringLiteral("Büro"), QStringLiteral("Keller")}, 0);
        TDLG_Printer dlg(nullptr, QStringLiteral("Ablesedaten drucken"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The choice is changed to 1 before the dialog is rejected; the stored 0 must survive.
        dlg.ComboBox_Printer->setCurrentIndex(1);
        if (byKey)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg.Button_Cancel, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(zx::settings().printerIndex, 0);
    }

    // With two printers, index 1 gives "Keller". Index 2, which lies past the list, and -1 both
    // give "[Unbekannt]".
    void statusNameOfTheStoredIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("in the list") << 1 << "Keller";
        QTest::newRow("beyond the list") << 2 << "[Unbekannt]";
        QTest::newRow("none") << -1 << "[Unbekannt]";
    }
    void statusNameOfTheStoredIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        usePrinters({QStringLiteral("Büro"), QStringLiteral("Keller")}, 0);
        QCOMPARE(zx::printerNameForIndex(index), name);
    }
};

QTEST_MAIN(TestPrinter)
#include "test_printer.moc"
