// The bill view: a meter's bill for a chosen period, a reading estimated between two readings, an
// object summing electricity and gas, the running period's forecast, and the same figures on paper
// (PDF read back) and in the CSV file.

#include "app_core/printers.h"
#include "billing/dlg_abrechnung.h"
#include "editor_env.h"
#include "modal_answer.h"
#include "output/csv_export.h"
#include "output/dlg_preview.h"
#include "output/print_save_dialog.h"
#include "platform/codepage.h"
#include "screenshot.h"
#include "store/database.h"
#include "table_cells.h"
#include "temp_home.h"
#include "tool_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using zxtest::rowTexts;
using zxtest::runTool;
using zxtest::whileModal;

// The first row whose first cell and second cell are these.
QStringList findRow(const QTableWidget *table, const QString &posten, const QString &zeitraum = QString())
{
    // Scans from row 0 and returns the first match. An empty zeitraum matches any second cell, and
    // no match gives an empty list, which fails the caller's compare.
    for (int r = 0; r < table->rowCount(); ++r) {
        const QStringList texts = rowTexts(table, r);
        if (texts.value(0) == posten && (zeitraum.isEmpty() || texts.value(1) == zeitraum))
            return texts;
    }
    return {};
}

void choose(QComboBox *combo, int index)
{
    // Focus first, so the Down key clicks reach the combo box the way a user's keys would.
    combo->setFocus();
    // Moves only downward from the current index, so this helper can only pick an index at or
    // after the current one.
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

} // namespace

// init gives every test a fresh home and editor environment with the clock at 01.03.2025, plus
// three meters: Strom and Gas share the object "Haus am See", and Wasser has no object.
class TestDlgAbrechnung : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::EditorEnv> m_env;
    QString m_strom;
    QString m_gas;
    QString m_wasser;

private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        // The documents directory is created up front, because the PDF and CSV tests write their
        // files there.
        QDir().mkpath(m_home->documentsDir());
        m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        QVERIFY(m_env->isValid());
        // An empty printer list is set for the tests; cleanup removes the override again with
        // nullopt.
        zx::setPrinterListOverride(zx::PrinterList{});
        zxtest::DbFixture &fx = m_env->fixture();
        zx::Database &db = fx.db();
        zxtest::ObjectValues object;
        object.bezeichnung = QStringLiteral("Haus am See");
        const QString objekt = fx.addObject(object);

        // 10 kWh a day in 2024; 0,30 until 30.06.2024, 0,40 from 01.07.; 100 a month from 01.01.2024.
        zxtest::MeterValues strom;
        strom.bezeichnung = QStringLiteral("Strom");
        strom.objektId = objekt;
        strom.anfangsStand = QStringLiteral("0");
        strom.anfangsDatum = QStringLiteral("2024-01-01");
        m_strom = fx.addMeter(strom);
        fx.addReading(m_strom, QStringLiteral("2025-01-01"), QStringLiteral("3660"));
        // Two price periods for Strom. The 0,30 period is dated 2020, before the readings begin,
        // and 0,40 takes over on 01.07.2024, so the 2024 bill splits at that date.
        db.execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000001', ?, '2020-01-01', '0.30', '0', "
                                  "'Stadtwerke'), ('TA00000002', ?, '2024-07-01', '0.40', '0', 'Stadtwerke')"),
                   {m_strom, m_strom});
        // A single Abschlag of 100 from 01.01.2024, which the 2024 bill counts as 12 monthly
        // payments of 100, or 1200.
        db.execute(QStringLiteral("INSERT INTO tab_abschlaege VALUES ('AB00000001', ?, '2024-01-01', '100')"),
                   {m_strom});

        // 1000 m³ in 2024 at 0,95 x 10,5 = 9975 kWh; 0,10 per kWh and 150 a year.
        zxtest::MeterValues gas;
        gas.bezeichnung = QStringLiteral("Gas");
        gas.objektId = objekt;
        // This meter's m³ are turned into kWh with zusatzzahl and brennwert: the start of 100 and
        // the reading of 1100 give 1000 m³ × 0,95 × 10,5 = 9975 kWh.
        gas.zaehlerTyp = 1;
        gas.einheit = QStringLiteral("m³");
        gas.zusatzzahl = QStringLiteral("0.95");
        gas.brennwert = QStringLiteral("10.5");
        gas.anfangsStand = QStringLiteral("100");
        gas.anfangsDatum = QStringLiteral("2024-01-01");
        m_gas = fx.addMeter(gas);
        fx.addReading(m_gas, QStringLiteral("2025-01-01"), QStringLiteral("1100"));
        db.execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000003', ?, '2020-01-01', '0.10', '150', '')"),
                   {m_gas});

        // No price periods, Kosten 2; no reading on 01.01.2024 nor on 01.01.2025.
        zxtest::MeterValues wasser;
        wasser.bezeichnung = QStringLiteral("Wasser");
        wasser.einheit = QStringLiteral("m³");
        wasser.kosten = QStringLiteral("2");
        wasser.anfangsStand = QStringLiteral("1000");
        // The readings fall on 2023-12-01, 2024-02-01, 2024-12-01 and 2025-01-31, so both ends of
        // 2024 lie between two readings and must be interpolated.
        wasser.anfangsDatum = QStringLiteral("2023-12-01");
        m_wasser = fx.addMeter(wasser);
        fx.addReading(m_wasser, QStringLiteral("2024-02-01"), QStringLiteral("1620"));
        fx.addReading(m_wasser, QStringLiteral("2024-12-01"), QStringLiteral("4310"));
        fx.addReading(m_wasser, QStringLiteral("2025-01-31"), QStringLiteral("4920"));
    }
    void cleanup()
    {
        // The save handlers are cleared, so a later test does not silently write to this test's
        // file paths.
        zx::setSaveFileNameHandler({});
        zx::setSaveFileDialogHandler({});
        zx::setPrinterListOverride(std::nullopt);
        m_env.reset();
        m_home.reset();
    }

    void meterBillOfAnEarlierPeriod()
    {
        TDLG_Abrechnung dlg(m_env->db(), m_strom, QStringLiteral("€"));
        dlg.show();
        // With the clock at 01.03.2025, the first entry is the running year 2025, and index 1 is
        // 2024.
        QCOMPARE(dlg.ComboBox_Zeitraum->itemText(0), QStringLiteral("01.01.2025 – 31.12.2025 (laufend)"));
        choose(dlg.ComboBox_Zeitraum, 1);
        QCOMPARE(dlg.ComboBox_Zeitraum->currentText(), QStringLiteral("01.01.2024 – 31.12.2024"));
        const QTableWidget *t = dlg.Table_Abrechnung;
        QCOMPARE(findRow(t, QStringLiteral("Anfangsstand")),
                 (QStringList{"Anfangsstand", "01.01.2024", "0,00", "", "", "abgelesen"}));
        QCOMPARE(findRow(t, QStringLiteral("Endstand")),
                 (QStringList{"Endstand", "01.01.2025", "3660,00", "", "", "abgelesen"}));
        // 182 days at 10 kWh and 0,30; 184 days at 0,40.
        QCOMPARE(findRow(t, QStringLiteral("Arbeitspreis"), QStringLiteral("01.01.2024 – 30.06.2024")),
                 (QStringList{"Arbeitspreis", "01.01.2024 – 30.06.2024", "1820,00 kWh", "0,30 €/kWh", "546,00 €", ""}));
        // In the leap year 2024, January to June has 31+29+31+30+31+30 = 182 days and July to
        // December has 184: 1820 × 0,30 = 546 and 1840 × 0,40 = 736.
        QCOMPARE(findRow(t, QStringLiteral("Arbeitspreis"), QStringLiteral("01.07.2024 – 31.12.2024")),
                 (QStringList{"Arbeitspreis", "01.07.2024 – 31.12.2024", "1840,00 kWh", "0,40 €/kWh", "736,00 €", ""}));
        // 546 + 736 = 1282,00.
        QCOMPARE(findRow(t, QStringLiteral("Kosten gesamt")).value(4), QStringLiteral("1282,00 €"));
        // The payments run from 01.01.2024 to the last due date of 01.12.2024: 12 × 100 = 1200.
        QCOMPARE(findRow(t, QStringLiteral("Abschläge")),
                 (QStringList{"Abschläge", "01.01.2024 – 01.12.2024", "12 ×", "100,00 €", "1200,00 €",
                              "fällig am 1. des Monats"}));
        // 1282 − 1200 = 82,00 still to pay, which the header label also shows.
        QCOMPARE(findRow(t, QStringLiteral("Nachzahlung")).value(4), QStringLiteral("82,00 €"));
        QVERIFY(dlg.Label_Kopf->text().contains(QStringLiteral("Nachzahlung: 82,00 €")));
        QVERIFY(m_env->messages().texts().isEmpty());
    }

    void readingBetweenTwoReadingsIsMarkedEstimated()
    {
        TDLG_Abrechnung dlg(m_env->db(), m_wasser, QStringLiteral("€"));
        choose(dlg.ComboBox_Zeitraum, 1);
        const QTableWidget *t = dlg.Table_Abrechnung;
        // 1000 + 620 x 31/62 and 4310 + 610 x 31/61; without price periods the meter's Kosten prices it.
        QCOMPARE(findRow(t, QStringLiteral("Anfangsstand")),
                 (QStringList{"Anfangsstand", "01.01.2024", "1310,00", "", "", "geschätzt (interpoliert)"}));
        QCOMPARE(findRow(t, QStringLiteral("Endstand")),
                 (QStringList{"Endstand", "01.01.2025", "4620,00", "", "", "geschätzt (interpoliert)"}));
        // Consumption 4620 − 1310 = 3310 m³, and at the meter's Kosten of 2 the total is 3310 × 2
        // = 6620,00.
        QCOMPARE(findRow(t, QStringLiteral("Verbrauch")).value(2), QStringLiteral("3310,00 m³"));
        QCOMPARE(findRow(t, QStringLiteral("Kosten gesamt")).value(4), QStringLiteral("6620,00 €"));
    }

    void objectSumsElectricityAndGas()
    {
        TDLG_Abrechnung dlg(m_env->db(), m_gas, QStringLiteral("€"));
        dlg.show();
        // Umfang offers two entries; index 1 is the object, which brings in Strom and Gas but not
        // Wasser.
        QCOMPARE(dlg.ComboBox_Umfang->count(), 2);
        choose(dlg.ComboBox_Umfang, 1);
        choose(dlg.ComboBox_Zeitraum, 1);
        const QTableWidget *t = dlg.Table_Abrechnung;
        QCOMPARE(findRow(t, QStringLiteral("Strom")).value(2), QStringLiteral("3660,00 kWh"));
        // 9975 kWh x 0,10 + 150,00.
        QCOMPARE(findRow(t, QStringLiteral("Gas")).value(2), QStringLiteral("9975,00 kWh"));
        // 9975 × 0,10 = 997,50, plus the yearly 150,00, gives 1147,50.
        QCOMPARE(findRow(t, QStringLiteral("Gas")).value(4), QStringLiteral("1147,50 €"));
        // 3660 + 9975 = 13635 kWh, and the costs are 1282,00 + 1147,50 = 2429,50. Only Strom has
        // Abschläge (1200), so 2429,50 − 1200 = 1229,50 is still to pay.
        QCOMPARE(findRow(t, QStringLiteral("Verbrauch gesamt")).value(2), QStringLiteral("13635,00 kWh"));
        QCOMPARE(findRow(t, QStringLiteral("Kosten gesamt")).value(4), QStringLiteral("2429,50 €"));
        QCOMPARE(findRow(t, QStringLiteral("Abschläge gesamt")).value(4), QStringLiteral("1200,00 €"));
        QCOMPARE(findRow(t, QStringLiteral("Nachzahlung")).value(4), QStringLiteral("1229,50 €"));
    }

    void runningPeriodIsForecast()
    {
        // 01.03.2025: 59 days at 10 kWh since 01.01.2025.
        m_env->fixture().addReading(m_strom, QStringLiteral("2025-03-01"), QStringLiteral("4250"));
        TDLG_Abrechnung dlg(m_env->db(), m_strom, QStringLiteral("€"));
        const QTableWidget *t = dlg.Table_Abrechnung;
        // The running period 2025 is preselected when the dialog opens.
        QCOMPARE(dlg.ComboBox_Zeitraum->currentIndex(), 0);
        // The rest of the year as 01.03.2024 to 01.01.2025 took: 3660 - 600.
        QCOMPARE(findRow(t, QStringLiteral("davon bisher")).value(2), QStringLiteral("590,00 kWh"));
        QCOMPARE(findRow(t, QStringLiteral("davon hochgerechnet")),
                 (QStringList{"davon hochgerechnet", "01.03.2025 – 31.12.2025", "3060,00 kWh", "", "",
                              "wie dieselben Tage im Vorjahr"}));
        // 4250 + 3060 projected = 7310 at the start of 2026.
        QCOMPARE(findRow(t, QStringLiteral("Endstand")),
                 (QStringList{"Endstand", "01.01.2026", "7310,00", "", "", "hochgerechnet"}));
        // 3650 x 0,40 = 1460,00 against 12 x 100; 300,00 due by today, (1460 - 300) / 9 = 128,89.
        QCOMPARE(findRow(t, QStringLiteral("Kosten gesamt")).value(4), QStringLiteral("1460,00 €"));
        // 1460 against 12 × 100 = 1200 gives 260,00 expected to pay.
        QCOMPARE(findRow(t, QStringLiteral("Voraussichtliche Nachzahlung")).value(4), QStringLiteral("260,00 €"));
        QCOMPARE(findRow(t, QStringLiteral("Passender Abschlag")).value(4), QStringLiteral("128,89 €"));
    }

    void printedFiguresEqualTheWindow()
    {
        TDLG_Abrechnung dlg(m_env->db(), m_strom, QStringLiteral("€"));
        dlg.show();
        choose(dlg.ComboBox_Zeitraum, 1);
        const QString pdf = QDir(m_home->documentsDir()).filePath(QStringLiteral("abrechnung.pdf"));
        // The handler returns this path in place of asking the user, so the preview's save writes
        // the PDF straight there.
        zx::setSaveFileNameHandler([pdf](const zx::SaveFileRequest &) { return pdf; });
        whileModal([&] { QTest::mouseClick(dlg.Button_Drucken, Qt::LeftButton); },
                   [](QWidget *modal) {
                       auto *preview = qobject_cast<TDLG_Preview *>(modal);
                       QVERIFY(preview);
                       QTest::mouseClick(preview->tb_Save, Qt::LeftButton);
                       preview->close();
                   });
        // -layout keeps each table row on one text line, and "-" sends the text to standard
        // output.
        const QString text = runTool(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        QVERIFY(!text.isEmpty());
        QVERIFY(text.contains(QStringLiteral("Abrechnung Strom")));
        // The paper says what it is, not the readings report's heading.
        QVERIFY(!text.contains(QStringLiteral("Verbrauchsdaten")));
        QVERIFY(text.contains(QStringLiteral("Nachzahlung: 82,00 €")));
        // Every row of the window is a line on paper: its number, then its texts word by word.
        QList<QStringList> lines;
        // Splitting each line into words drops the column spacing, so a row matches however wide
        // the columns were printed.
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QTableWidget *t = dlg.Table_Abrechnung;
        for (int r = 0; r < t->rowCount(); ++r) {
            // Each printed row begins with its 1-based row number.
            QStringList words{QString::number(r + 1)};
            for (const QString &cellText : rowTexts(t, r))
                words << cellText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(lines.contains(words), qPrintable(words.join(QLatin1Char(' '))));
        }
    }

    void csvFileEqualsTheWindow()
    {
        TDLG_Abrechnung dlg(m_env->db(), m_strom, QStringLiteral("€"));
        choose(dlg.ComboBox_Zeitraum, 1);
        const QString csv = QDir(m_home->documentsDir()).filePath(QStringLiteral("abrechnung.csv"));
        // The CSV path is returned without showing a save dialog; cleanup clears this handler.
        zx::setSaveFileDialogHandler([csv](const zx::SaveDialogRequest &) { return csv; });
        QTest::mouseClick(dlg.Button_Export, Qt::LeftButton);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // fromAnsi decodes the file's bytes, so the non-ASCII characters such as ä and € can be
        // compared as text.
        const QString text = zx::fromAnsi(f.readAll());
        // The file opens with the quoted title and uses CRLF line ends, which the row checks below
        // rely on.
        QVERIFY(text.startsWith(QStringLiteral("\"Abrechnung Strom\"\r\n")));
        QVERIFY(
            text.contains(QStringLiteral("\"Posten\";\"Zeitraum\";\"Menge\";\"Preis\";\"Betrag\";\"Bemerkung\"\r\n")));
        const QTableWidget *t = dlg.Table_Abrechnung;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList fields;
            for (const QString &cellText : rowTexts(t, r))
                fields << zx::csvField(cellText);
            QVERIFY2(text.contains(fields.join(QLatin1Char(';')) + QStringLiteral("\r\n")),
                     qPrintable(fields.join(';')));
        }
    }

    void screenshotBill()
    {
        // Adds the 01.03.2025 reading, so the first screenshot shows the forecast of the running
        // year.
        m_env->fixture().addReading(m_strom, QStringLiteral("2025-03-01"), QStringLiteral("4250"));
        TDLG_Abrechnung dlg(m_env->db(), m_strom, QStringLiteral("€"));
        dlg.resize(900, 620);
        dlg.show();
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("abrechnung_prognose")).isEmpty());
        choose(dlg.ComboBox_Umfang, 1);
        choose(dlg.ComboBox_Zeitraum, 1);
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("abrechnung_objekt")).isEmpty());
    }

    void damagedRowIsNamed()
    {
        // A stored Abschlag of −5 on Gas. Opening the Strom bill must raise exactly one message,
        // and it names Gas, the meter the row belongs to.
        m_env->db().execute(QStringLiteral("INSERT INTO tab_abschlaege VALUES ('AB00000009', ?, '2024-01-01', '-5')"),
                            {m_gas});
        TDLG_Abrechnung dlg(m_env->db(), m_strom, QStringLiteral("€"));
        const QStringList texts = m_env->messages().texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(QStringLiteral("Beim Zähler \"Gas\" ist eine gespeicherte")),
                 qPrintable(texts.first()));
    }
};

QTEST_MAIN(TestDlgAbrechnung)
#include "test_dlg_abrechnung.moc"
