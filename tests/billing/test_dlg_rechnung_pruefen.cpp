// Entering a supplier's bill and checking it: the comparison and findings in the window, every
// finding and own reading on paper (PDF read back), the letter saved as a text file, and a bill
// whose period the own readings cannot judge refused with nothing stored.

#include "app_core/printers.h"
#include "billing/dlg_rechnung.h"
#include "billing/dlg_rechnung_pruefen.h"
#include "editor_env.h"
#include "modal_answer.h"
#include "output/dlg_preview.h"
#include "output/print_save_dialog.h"
#include "screenshot.h"
#include "store/bills.h"
#include "store/database.h"
#include "temp_home.h"
#include "tool_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using zxtest::runTool;
using zxtest::whileModal;

void type(QLineEdit *edit, const QString &text)
{
    // Focus, then select all, so the typed text replaces whatever the field already holds.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The fields of a bill as printed: dd.mm.yyyy dates and numbers with a decimal comma.
void fillBill(TDLG_Rechnung *d, const QString &von, const QString &bis, const QString &ende, bool startEstimated)
{
    type(d->Edit_Nummer, QStringLiteral("R-2024-0815"));
    type(d->Edit_Datum, QStringLiteral("20.01.2025"));
    type(d->Edit_Von, von);
    type(d->Edit_Bis, bis);
    type(d->Edit_Anfangsstand, QStringLiteral("1000"));
    // The click lands inside the check box near its left edge, at half its height, and toggles the
    // estimated flag.
    if (startEstimated)
        QTest::mouseClick(d->CheckBox_AnfangGeschaetzt, Qt::LeftButton, {},
                          QPoint(6, d->CheckBox_AnfangGeschaetzt->height() / 2));
    type(d->Edit_Endstand, ende);
    type(d->Edit_Verbrauch, QStringLiteral("3650"));
    type(d->Edit_Arbeitspreis, QStringLiteral("0,32"));
    type(d->Edit_Grundpreis, QStringLiteral("120"));
    // Work price 0,32 plus base price: 3650 × 0,32 + 120 = 1168 + 120 = 1288, and 1288 − 1200 in
    // Abschläge = 88.
    type(d->Edit_Gesamt, QStringLiteral("1288"));
    type(d->Edit_Abschlaege, QStringLiteral("1200"));
    type(d->Edit_Betrag, QStringLiteral("88"));
}

} // namespace

// Each test starts from one Strom meter with the number 1EMH-4711. Its own readings fall five days
// after the 2024 bill start and on the bill's last day, and it holds a stored price of 0,30 with
// 120 base and an Abschlag of 100.
class TestDlgRechnungPruefen : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::EditorEnv> m_env;
    QString m_meter;

    // A bill with an estimated start reading (own reading 5 days later) and a price of 0,32
    // against the stored 0,30.
    void storeBill()
    {
        zx::BillRow b;
        b.Zaehler_ID = m_meter;
        b.Nummer = QStringLiteral("R-2024-0815");
        b.Datum = QStringLiteral("2025-01-20");
        b.Von = QStringLiteral("2024-01-01");
        b.Bis = QStringLiteral("2024-12-31");
        b.Anfangsstand = QStringLiteral("1000");
        b.AnfangGeschaetzt = true;
        b.Endstand = QStringLiteral("4650");
        b.Verbrauch = QStringLiteral("3650");
        b.Arbeitspreise = QStringLiteral("2024-01-01=0.32");
        b.Grundpreis = QStringLiteral("120");
        // Billed 3650 × 0,32 + 120 = 1288; from the stored prices 3650 × 0,30 + 120 = 1215.
        b.Gesamt = QStringLiteral("1288");
        b.Abschlaege = QStringLiteral("1200");
        b.Betrag = QStringLiteral("88");
        QCOMPARE(zx::saveBill(m_env->db(), b), zx::SaveResult::Saved);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->documentsDir());
        m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        QVERIFY(m_env->isValid());
        zx::setPrinterListOverride(zx::PrinterList{});
        zxtest::DbFixture &fx = m_env->fixture();
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Strom");
        m.nummer = QStringLiteral("1EMH-4711");
        m.anfangsStand = QStringLiteral("880");
        m.anfangsDatum = QStringLiteral("2023-12-20");
        m_meter = fx.addMeter(m);
        // The own reading on 06.01.2024 carries a note. Both the estimated-start finding and the
        // printed and lettered reading lists quote this reading with its note.
        fx.addReading(m_meter, QStringLiteral("2024-01-06"), QStringLiteral("1050"),
                      QStringLiteral("Foto gespeichert"));
        fx.addReading(m_meter, QStringLiteral("2024-12-31"), QStringLiteral("4650"));
        fx.db().execute(
            QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000001', ?, '2020-01-01', '0.30', '120', '')"),
            {m_meter});
        fx.db().execute(QStringLiteral("INSERT INTO tab_abschlaege VALUES ('AB00000001', ?, '2023-01-01', '100')"),
                        {m_meter});
    }
    void cleanup()
    {
        zx::setSaveFileNameHandler({});
        zx::setPrinterListOverride(std::nullopt);
        m_env.reset();
        m_home.reset();
    }

    void enteredBillIsCheckedWithFindings()
    {
        TDLG_RechnungPruefen dlg(m_env->db(), m_meter, QStringLiteral("€"));
        dlg.show();
        // The window must be active before Button_Neu is clicked, or the click may not reach it.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.Table_Rechnungen->rowCount(), 0);
        whileModal([&] { QTest::mouseClick(dlg.Button_Neu, Qt::LeftButton); },
                   [](QWidget *modal) {
                       auto *d = qobject_cast<TDLG_Rechnung *>(modal);
                       QVERIFY(d);
                       QApplication::setActiveWindow(d);
                       QVERIFY(QTest::qWaitForWindowActive(d));
                       // The start reading is entered as estimated, so the estimated-start finding
                       // checked below comes up.
                       fillBill(d, QStringLiteral("01.01.2024"), QStringLiteral("31.12.2024"), QStringLiteral("4650"),
                                true);
                       QTest::mouseClick(d->Button_Save, Qt::LeftButton);
                       // If Save refused, the entry dialog is still open; reject closes it, and
                       // the empty-messages check below then fails with the reason.
                       if (d->isVisible())
                           d->reject();
                   });
        QVERIFY2(m_env->messages().texts().isEmpty(), qPrintable(m_env->messages().texts().join('|')));
        QCOMPARE(dlg.Table_Rechnungen->rowCount(), 1);
        QCOMPARE(dlg.Table_Rechnungen->item(0, 4)->text(), QStringLiteral("2"));
        const QString befunde = dlg.Label_Befunde->text();
        QVERIFY2(
            befunde.contains(QStringLiteral("Der Anfangsstand zum 01.01.2024 ist als geschätzt abgerechnet, obwohl "
                                            "am 06.01.2024 ein eigener Zählerstand von 1050,0 kWh abgelesen wurde.")),
            qPrintable(befunde));
        QVERIFY(befunde.contains(QStringLiteral(
            "Der Arbeitspreis ab 01.01.2024 ist mit 0,32 € je kWh abgerechnet, vereinbart sind 0,30 € je kWh.")));
        // Gesamtbetrag: 1288,00 billed, 1215,00 from the own readings.
        bool sawTotal = false;
        // Searches the comparison rows by their first cell; sawTotal makes the test fail if no
        // Gesamtbetrag row exists.
        for (int r = 0; r < dlg.Table_Vergleich->rowCount(); ++r)
            if (dlg.Table_Vergleich->item(r, 0)->text() == QStringLiteral("Gesamtbetrag")) {
                QCOMPARE(dlg.Table_Vergleich->item(r, 1)->text(), QStringLiteral("1288,00 €"));
                QCOMPARE(dlg.Table_Vergleich->item(r, 2)->text(), QStringLiteral("1215,00 €"));
                // 1288 − 1215 = 73,00, shown as a bare number and marked as a deviation.
                QCOMPARE(dlg.Table_Vergleich->item(r, 3)->text(), QStringLiteral("73,00"));
                QCOMPARE(dlg.Table_Vergleich->item(r, 4)->text(), QStringLiteral("weicht ab"));
                sawTotal = true;
            }
        QVERIFY(sawTotal);
    }

    void impossiblePeriodIsRefused_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ende vor Beginn") << "31.12.2024"
                                         << "01.01.2024"
                                         << "sein Ende liegt nicht nach seinem Beginn";
        // 2023 lies before the meter's start date of 2023-12-20, so the own readings cannot judge
        // that period.
        QTest::newRow("außerhalb der Ablesungen") << "01.01.2023"
                                                  << "31.12.2023"
                                                  << "liegt nicht innerhalb Ihrer Ablesungen";
    }
    void impossiblePeriodIsRefused()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, expected);
        // An empty BillRow opens the entry dialog for a new bill.
        TDLG_Rechnung d(m_env->db(), m_meter, zx::BillRow{});
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        fillBill(&d, von, bis, QStringLiteral("4650"), false);
        QTest::mouseClick(d.Button_Save, Qt::LeftButton);
        const QStringList texts = m_env->messages().texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(expected), qPrintable(texts.first()));
        // The refusal names the reason and always ends by saying that nothing was saved.
        QVERIFY(texts.first().endsWith(QStringLiteral("Die Rechnung wurde nicht gespeichert.")));
        // The dialog stays open after the refusal, so the user can correct the entry, and no row
        // reaches the bill table.
        QVERIFY(d.isVisible());
        QCOMPARE(m_env->fixture().rowCount(zx::kBillTable), 0);
    }

    void pdfHoldsEveryFindingAndOwnReading()
    {
        storeBill();
        TDLG_RechnungPruefen dlg(m_env->db(), m_meter, QStringLiteral("€"));
        dlg.show();
        const QString pdf = QDir(m_home->documentsDir()).filePath(QStringLiteral("pruefung.pdf"));
        zx::setSaveFileNameHandler([pdf](const zx::SaveFileRequest &) { return pdf; });
        whileModal([&] { QTest::mouseClick(dlg.Button_Drucken, Qt::LeftButton); },
                   [](QWidget *modal) {
                       auto *preview = qobject_cast<TDLG_Preview *>(modal);
                       QVERIFY(preview);
                       QTest::mouseClick(preview->tb_Save, Qt::LeftButton);
                       preview->close();
                   });
        // pdftotext keeps the words of a line; long sentences may wrap, so words are compared.
        const QString text = runTool(QStringLiteral("/usr/bin/pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(!text.isEmpty());
        const QString words = text.simplified();
        // The paper says what it is, not the readings report's heading.
        QVERIFY(!text.contains(QStringLiteral("Verbrauchsdaten")));
        QVERIFY2(
            words.contains(QStringLiteral("Der Anfangsstand zum 01.01.2024 ist als geschätzt abgerechnet, obwohl am "
                                          "06.01.2024 ein eigener Zählerstand von 1050,0 kWh abgelesen wurde.")),
            qPrintable(words));
        QVERIFY(words.contains(QStringLiteral(
            "Der Arbeitspreis ab 01.01.2024 ist mit 0,32 € je kWh abgerechnet, vereinbart sind 0,30 € je kWh.")));
        // The own readings are listed with their dates and notes.
        QVERIFY(words.contains(QStringLiteral("06.01.2024: 1050,0 kWh (Foto gespeichert)")));
        QVERIFY(words.contains(QStringLiteral("31.12.2024: 4650,0 kWh")));
    }

    void letterIsSavedAsText()
    {
        storeBill();
        TDLG_RechnungPruefen dlg(m_env->db(), m_meter, QStringLiteral("€"));
        dlg.show();
        // With a bill stored, the letter button is enabled.
        QVERIFY(dlg.Button_Brief->isEnabled());
        const QString file = QDir(m_home->documentsDir()).filePath(QStringLiteral("widerspruch.txt"));
        zx::setSaveFileNameHandler([file](const zx::SaveFileRequest &) { return file; });
        whileModal([&] { QTest::mouseClick(dlg.Button_Brief, Qt::LeftButton); },
                   [](QWidget *modal) {
                       // The letter dialog's save button is found by its object name; accept then
                       // closes the dialog so whileModal returns.
                       auto *save = modal->findChild<QPushButton *>(QStringLiteral("Button_Speichern"));
                       QVERIFY(save);
                       QTest::mouseClick(save, Qt::LeftButton);
                       qobject_cast<QDialog *>(modal)->accept();
                   });
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The letter file is read as UTF-8, unlike the CSV export.
        const QString letter = QString::fromUtf8(f.readAll());
        QVERIFY(letter.startsWith(QStringLiteral("Widerspruch gegen die Rechnung Nr. R-2024-0815 vom 20.01.2025\n")));
        QVERIFY(letter.contains(QStringLiteral("(Zählernummer 1EMH-4711)")));
        QVERIFY(letter.contains(QStringLiteral("- 06.01.2024: 1050,0 kWh (Foto gespeichert)\n")));
        QVERIFY(letter.contains(QStringLiteral("vereinbart sind 0,30 € je kWh.")));
        // The saved file holds exactly the text the dialog builds, with nothing added or left out.
        QCOMPARE(letter, dlg.letterText());
    }

    void deletingAsksAndRemovesTheBill()
    {
        storeBill();
        TDLG_RechnungPruefen dlg(m_env->db(), m_meter, QStringLiteral("€"));
        QCOMPARE(dlg.Table_Rechnungen->rowCount(), 1);
        // The queued answer No cancels the first delete, so the bill stays; the next click is
        // answered Yes.
        m_env->messages().answers = {zx::BtnNo};
        QTest::mouseClick(dlg.Button_Loeschen, Qt::LeftButton);
        QCOMPARE(m_env->fixture().rowCount(zx::kBillTable), 1);
        m_env->messages().answers = {zx::BtnYes};
        QTest::mouseClick(dlg.Button_Loeschen, Qt::LeftButton);
        // Index 1 is the question asked on the second click, so both clicks asked the same
        // question.
        QCOMPARE(m_env->messages().texts().value(1), QStringLiteral("Die Rechnung Nr. R-2024-0815 löschen?"));
        QCOMPARE(dlg.Table_Rechnungen->rowCount(), 0);
        QCOMPARE(m_env->fixture().rowCount(zx::kBillTable), 0);
        // With no bill left, there is nothing to print.
        QVERIFY(!dlg.Button_Drucken->isEnabled());
    }

    void screenshotCheck()
    {
        storeBill();
        TDLG_RechnungPruefen dlg(m_env->db(), m_meter, QStringLiteral("€"));
        dlg.resize(900, 640);
        dlg.show();
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("rechnung_pruefen")).isEmpty());
        // The entry dialog is opened on the stored bill, so its screenshot shows filled-in fields.
        TDLG_Rechnung entry(m_env->db(), m_meter, zx::queryBills(m_env->db(), m_meter).value(0));
        entry.show();
        QVERIFY(!zxtest::saveScreenshot(&entry, QStringLiteral("rechnung")).isEmpty());
    }
};

QTEST_MAIN(TestDlgRechnungPruefen)
#include "test_dlg_rechnung_pruefen.moc"
