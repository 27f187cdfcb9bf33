// The year overview window: the figures of a meter and of an object, the marks, and the same
// figures on paper (PDF read back) and in the CSV file.

#include "app_core/desktop_services.h"
#include "app_core/help_engine.h"
#include "app_core/help_engine_qt.h"
#include "app_core/printers.h"
#include "editor_env.h"
#include "modal_answer.h"
#include "output/csv_export.h"
#include "output/dlg_preview.h"
#include "output/office_export.h"
#include "output/print_save_dialog.h"
#include "platform/codepage.h"
#include "screenshot.h"
#include "store/database.h"
#include "store/exchanges.h"
#include "table_cells.h"
#include "temp_home.h"
#include "tool_output.h"
#include "yearview/dlg_jahresuebersicht.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using zxtest::rowTexts;
using zxtest::runTool;
using zxtest::whileModal;

// Every row of the window's table as its texts, empty cells left out, split at blanks (so that
// "+50,4 %" gives two words, as pdftotext does).
QList<QStringList> tableWords(const QTableWidget *table)
{
    // Rows come back in the table's own order, one list per row. An empty or missing cell adds
    // nothing, so a row's list can be shorter than the column count.
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList words;
        for (int c = 0; c < table->columnCount(); ++c)
            if (const QTableWidgetItem *it = table->item(r, c))
                words << it->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        rows << words;
    }
    return rows;
}

// The printed table turned back into one row of words per year, as tableWords gives the window's:
// on paper the months are rows and the years columns, an empty cell is a dash.
QList<QStringList> readPrintedTable(const QString &pdfText)
{
    // The month captions as they appear on paper. A line whose second word is none of these, and
    // not "Summe", "Vorjahr", "Monat" or "Jahr", is ignored.
    const QStringList months{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Appending one QList<QStringList> to another adds its rows, not a nested list. So the first
    // header, met while `years` is still empty, adds nothing to `done`.
    QList<QStringList> years; // the section's columns, then collected into `done`
    QList<QStringList> done;
    // The printed dash for an empty cell becomes an empty string. The final join and split then
    // drop it, just as tableWords drops empty cells.
    const auto take = [](const QString &w) { return w == QStringLiteral("–") ? QString() : w; };
    for (const QString &line : pdfText.split(QLatin1Char('\n'))) {
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Runs from the end so that removeAt never shifts an index still to be visited. For
        // example, "+50,4" "%" becomes the single cell "+50,4 %", which keeps the year columns
        // aligned.
        for (int i = words.size() - 1; i > 0; --i)
            if (words[i] == QStringLiteral("%"))
                words[i - 1] += QStringLiteral(" %"), words.removeAt(i);
        // A table line needs a leading word, a caption and at least one cell. Shorter lines, such
        // as headings and notes, are skipped.
        if (words.size() < 3)
            continue;
        // The first word of a line is not used; the row caption is the second word.
        const QString caption = words[1];
        QStringList cells = words.mid(2);
        // A header line starts a new section of year columns. The finished section is moved to
        // `done`, and "Einheit" is skipped because the unit is not a year column.
        if (caption == QStringLiteral("Monat") || caption == QStringLiteral("Jahr")) {
            done << years;
            years.clear();
            for (const QString &y : cells)
                if (y != QStringLiteral("Einheit"))
                    years << QStringList{y};
        } else if (months.contains(caption) || caption == QStringLiteral("Summe") ||
                   caption == QStringLiteral("Vorjahr")) {
            // cells.value gives an empty string past the end of a short line, so a year column
            // always receives one entry per month, sum and previous-year line.
            for (int i = 0; i < years.size(); ++i)
                years[i] << take(cells.value(i));
            // On the sum line the cell after the last year's sum is the unit. The same unit is
            // appended to every year of the section, matching the window's unit column.
            if (caption == QStringLiteral("Summe"))
                for (QStringList &y : years)
                    y << cells.value(years.size());
        }
    }
    // The last section has no following header to flush it, so it is collected here.
    done << years;
    // Joining and re-splitting on blanks drops empty cells and splits "+50,4 %" into two words.
    // For example, 2024 becomes "2024 46,5* … 549,0 kWh +50,4 %", word for word like tableWords.
    QList<QStringList> rows;
    for (const QStringList &y : std::as_const(done))
        rows << y.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return rows;
}

} // namespace

// Each slot builds the year-overview window on a fresh fixture database. It then checks the table
// texts, notes, print, CSV and workbook output, and the refusal of unusable meters.
class TestDlgJahresuebersicht : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::TempHome> m_home;
    // The editor environment holding the fixture database, with the clock set by init. It is
    // recreated for every test.
    std::unique_ptr<zxtest::EditorEnv> m_env;
    // Ids returned by the fixture for the meters and the object that init creates.
    QString m_strom;
    QString m_wasser;
    QString m_objekt;

private slots:
    // Runs once, before the first test slot.
    void initTestCase()
    {
        // The help file is read through Qt Help, linked here.
        zx::useLinkedHelpFileReader();
    }

    // Runs before every test slot, so each test gets a new temporary home and database and can add
    // meters without affecting the others.
    void init()
    {
        // The documents folder is created up front because the PDF and CSV tests save into it.
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->documentsDir());
        // A fixed "now" of 1 March 2025 makes 2023 and 2024 complete past years.
        m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        QVERIFY(m_env->isValid());
        zx::setPrinterListOverride(zx::PrinterList{}); // no printer: A4 portrait
        zxtest::DbFixture &fx = m_env->fixture();
        zxtest::ObjectValues object;
        object.bezeichnung = QStringLiteral("Haus am See");
        m_objekt = fx.addObject(object);

        // 2023 at 1 a day, 2024 at 1,5 a day; the readings in 2024 lie mid-month.
        zxtest::MeterValues strom;
        strom.bezeichnung = QStringLiteral("Strom");
        strom.objektId = m_objekt;
        strom.anfangsStand = QStringLiteral("1000");
        strom.anfangsDatum = QStringLiteral("2022-12-31");
        m_strom = fx.addMeter(strom);
        fx.addReading(m_strom, QStringLiteral("2023-12-31"), QStringLiteral("1365"));
        fx.addReading(m_strom, QStringLiteral("2024-06-15"), QStringLiteral("1615.5"));
        fx.addReading(m_strom, QStringLiteral("2024-12-31"), QStringLiteral("1914"));

        // Wasser has a unit of its own, so in the object view its figures form a separate m³ row:
        // 4 in November, 5,5 in December, 9,5 in total.
        zxtest::MeterValues wasser;
        wasser.bezeichnung = QStringLiteral("Wasser");
        wasser.einheit = QStringLiteral("m³");
        wasser.objektId = m_objekt;
        wasser.anfangsStand = QStringLiteral("10");
        wasser.anfangsDatum = QStringLiteral("2024-10-31");
        m_wasser = fx.addMeter(wasser);
        fx.addReading(m_wasser, QStringLiteral("2024-11-30"), QStringLiteral("14"));
        fx.addReading(m_wasser, QStringLiteral("2024-12-31"), QStringLiteral("19.5"));

        // The garage meter has no unit set, so it lands in the object's kWh row and adds 20 to
        // December 2024 only.
        zxtest::MeterValues strom2;
        strom2.bezeichnung = QStringLiteral("Strom Garage");
        strom2.objektId = m_objekt;
        strom2.anfangsStand = QStringLiteral("0");
        strom2.anfangsDatum = QStringLiteral("2024-11-30");
        const QString garage = fx.addMeter(strom2);
        fx.addReading(garage, QStringLiteral("2024-12-31"), QStringLiteral("20"));
    }
    // Clears every handler and override a test may have installed, then releases the environment
    // before the home, the reverse of their creation.
    void cleanup()
    {
        zx::setSaveFileNameHandler({});
        zx::setSaveFileDialogHandler({});
        zx::setPrinterListOverride(std::nullopt);
        m_env.reset();
        m_home.reset();
    }

    void meterFigures()
    {
        TDLG_Jahresuebersicht dlg(m_env->db(), m_strom);
        QTableWidget *t = dlg.Table_Jahre;
        // One row per year with readings, 2023 and 2024; the columns are year, twelve months, sum,
        // unit and change against the previous year.
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(rowTexts(t, 0), (QStringList{"2023", "31,0*", "28,0*", "31,0*", "30,0*", "31,0*", "30,0*", "31,0*",
                                              "31,0*", "30,0*", "31,0*", "30,0*", "31,0*", "365,0", "kWh", ""}));
        // 366 days at 1,5 a day; 30.06. lies after the reading of 15.06., 31.05. before it.
        QCOMPARE(rowTexts(t, 1), (QStringList{"2024", "46,5*", "43,5*", "46,5*", "45,0*", "46,5*", "45,0*", "46,5*",
                                              "46,5*", "45,0*", "46,5*", "45,0*", "46,5*", "549,0", "kWh", "+50,4 %"}));
        // Interpolated months are italic and carry a tooltip; the yearly sum is not italic.
        QVERIFY(t->item(0, 1)->font().italic());
        QVERIFY(!t->item(0, 13)->font().italic());
        QVERIFY(t->item(0, 1)->toolTip().startsWith(QStringLiteral("Interpoliert")));
        QVERIFY(dlg.Label_Hinweis->text().contains(QStringLiteral("* interpoliert")));
        // Nothing was reported through the environment's message list while building the figures.
        QVERIFY(m_env->messages().messages.isEmpty());
    }

    void objectSummedPerUnit()
    {
        TDLG_Jahresuebersicht dlg(m_env->db(), m_wasser);
        dlg.show();
        // The click lands near the radio's left edge, at the indicator, to switch from the meter
        // to its object.
        QTest::mouseClick(dlg.Radio_Objekt, Qt::LeftButton, {}, QPoint(6, dlg.Radio_Objekt->height() / 2));
        QVERIFY(dlg.Radio_Objekt->isChecked());
        QCOMPARE(dlg.objectId(), m_objekt);
        QTableWidget *t = dlg.Table_Jahre;
        // Three rows: 2023 and 2024 for kWh, then 2024 for m³. Units are never added together.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(rowTexts(t, 0).first(), QStringLiteral("2023"));
        // December 2024: 46,5 of the house and 20 of the garage; November the house alone.
        QCOMPARE(rowTexts(t, 1).mid(11), (QStringList{"45,0*#", "66,5*", "569,0", "kWh", ""}));
        QCOMPARE(rowTexts(t, 2),
                 (QStringList{"2024", "", "", "", "", "", "", "", "", "", "", "4,0", "5,5", "9,5", "m³", ""}));
        QVERIFY(dlg.windowTitle().endsWith(QStringLiteral("Haus am See")));
    }

    void printedFiguresEqualTheWindow()
    {
        TDLG_Jahresuebersicht dlg(m_env->db(), m_strom);
        dlg.show();
        QTest::mouseClick(dlg.Radio_Objekt, Qt::LeftButton, {}, QPoint(6, dlg.Radio_Objekt->height() / 2));
        // The save-file handler returns this path instead of asking, so the preview's save button
        // writes the PDF here.
        const QString pdf = QDir(m_home->documentsDir()).filePath(QStringLiteral("uebersicht.pdf"));
        zx::setSaveFileNameHandler([pdf](const zx::SaveFileRequest &) { return pdf; });
        // The print button opens the preview modally. The second callback runs while it is open:
        // it saves, then closes it so the click returns.
        whileModal([&] { QTest::mouseClick(dlg.Button_Druck, Qt::LeftButton); },
                   [](QWidget *modal) {
                       auto *preview = qobject_cast<TDLG_Preview *>(modal);
                       QVERIFY(preview);
                       QTest::mouseClick(preview->tb_Save, Qt::LeftButton);
                       preview->close();
                   });
        QVERIFY(QFile::exists(pdf));
        // With -layout, each printed table row stays on one text line with its columns in order,
        // which is what readPrintedTable relies on. The "-" target sends the text to standard
        // output.
        const QString text = runTool(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        QVERIFY(text.contains(QStringLiteral("Jahresübersicht Haus am See")));
        // The paper says what it is, not the readings report's heading.
        QVERIFY(!text.contains(QStringLiteral("Verbrauchsdaten")));
        QVERIFY(text.contains(QStringLiteral("* interpoliert")));
        // The printed object view, read back into rows, must equal the window's rows word for
        // word.
        QCOMPARE(readPrintedTable(text), tableWords(dlg.Table_Jahre));
    }

    void csvFileEqualsTheWindow()
    {
        TDLG_Jahresuebersicht dlg(m_env->db(), m_strom);
        const QString csv = QDir(m_home->documentsDir()).filePath(QStringLiteral("uebersicht.csv"));
        // The save dialog handler supplies the CSV path without showing a dialog.
        zx::setSaveFileDialogHandler([csv](const zx::SaveDialogRequest &) { return csv; });
        QTest::mouseClick(dlg.Button_Csv, Qt::LeftButton);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is decoded with fromAnsi before the texts are compared.
        const QString text = zx::fromAnsi(f.readAll());
        QVERIFY(text.contains(QStringLiteral("\"Jahr\";\"Jan\";\"Feb\"")));
        QVERIFY(text.contains(QStringLiteral("\"2024\";\"46,5*\";\"43,5*\";")));
        // Cells are quoted and separated by semicolons, and a row ends with CR LF; the 2024 row
        // ends with its sum, unit and change.
        QVERIFY(text.contains(QStringLiteral("\"549,0\";\"kWh\";\"+50,4 %\"\r\n")));
    }

    // A counter exchanged in February: the new counter's low stand continues the running total.
    void exchangeCountsOnce()
    {
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Wasser Keller");
        m.einheit = QStringLiteral("m³");
        m.anfangsStand = QStringLiteral("500");
        m.anfangsDatum = QStringLiteral("2023-12-31");
        const QString id = m_env->fixture().addMeter(m);
        m_env->fixture().addReading(id, QStringLiteral("2024-01-31"), QStringLiteral("600"));
        zx::ExchangeRecord e;
        e.Zaehler_ID = id;
        e.Datum = QStringLiteral("2024-02-15");
        e.AltEndstand = QStringLiteral("650");
        e.NeuAnfangsstand = QStringLiteral("0");
        // The exchange must be stored before the later reading of 50 is added.
        QCOMPARE(zx::saveExchange(m_env->db(), e), zx::SaveResult::Saved);
        m_env->fixture().addReading(id, QStringLiteral("2024-02-29"), QStringLiteral("50"));
        TDLG_Jahresuebersicht dlg(m_env->db(), id);
        QCOMPARE(dlg.Table_Jahre->rowCount(), 1);
        QCOMPARE(rowTexts(dlg.Table_Jahre, 0),
                 (QStringList{"2024", "100,0", "100,0", "", "", "", "", "", "", "", "", "", "", "200,0", "m³", ""}));
    }

    void screenshotObjectOverview()
    {
        TDLG_Jahresuebersicht dlg(m_env->db(), m_strom);
        dlg.show();
        QTest::mouseClick(dlg.Radio_Objekt, Qt::LeftButton, {}, QPoint(6, dlg.Radio_Objekt->height() / 2));
        // Lets the layout settle before the capture.
        QCoreApplication::processEvents(); // the layout takes the longer notes
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("year_overview_object")).isEmpty());
    }

    void helpPage()
    {
        TDLG_Jahresuebersicht dlg(m_env->db(), m_strom);
        QTest::mouseClick(dlg.Button_Help, Qt::LeftButton);
        // The help button asks for topic 1040, and only that topic.
        QCOMPARE(m_env->helpTopics(), QList<int>{1040});
        QCOMPARE(zx::helpPageTitle(zx::helpTopicUrl(1040)), QStringLiteral("Jahresübersicht und Jahresvergleich"));
        QCOMPARE(zx::helpPageTitle(zx::helpTopicUrl(1041)), QStringLiteral("Stand zum Stichtag"));
    }

    // The workbook holds the window's texts; read back from the file the office program is given.
    void excelWorkbookHoldsTheFigures()
    {
        QString opened;
        // The handler records the file handed over for opening and reports success, so no program
        // is started.
        zx::setOpenUrlHandler([&](const QUrl &url) {
            opened = url.toLocalFile();
            return true;
        });
        // A spreadsheet application is reported as the default for the workbook.
        zx::setDefaultApplicationLookup([](const QString &) { return QStringLiteral("libreoffice-calc.desktop"); });
        TDLG_Jahresuebersicht dlg(m_env->db(), m_strom);
        QTest::mouseClick(dlg.Button_Excel, Qt::LeftButton);
        zx::setOpenUrlHandler({});
        zx::setDefaultApplicationLookup({});
        QVERIFY(!opened.isEmpty());
        // unzip -p writes every member of the workbook to standard output in one stream, so each
        // text may sit in any sheet part.
        const QString xml = runTool(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-p"), opened});
        for (const QString &text : {QStringLiteral("Jahresübersicht Strom"), QStringLiteral("46,5*"),
                                    QStringLiteral("+50,4 %"), QStringLiteral("Vorjahr")})
            QVERIFY2(xml.contains(text), qPrintable(text));
        QVERIFY(m_env->messages().messages.isEmpty());
    }

    // Factors of a damaged file are refused: no absurd kWh, and the window says why.
    void gasMeterWithDamagedFactors_data()
    {
        // Each row gives a meter factor pair that must be refused.
        QTest::addColumn<QString>("zusatzzahl");
        QTest::addColumn<QString>("brennwert");
        QTest::newRow("calorific value far too large") << "0.95"
                                                       << "100000000000";
        QTest::newRow("no number") << "0.95"
                                   << "abc";
        QTest::newRow("negative") << "-1"
                                  << "10";
    }
    void gasMeterWithDamagedFactors()
    {
        QFETCH(QString, zusatzzahl);
        QFETCH(QString, brennwert);
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Gas");
        m.zaehlerTyp = 1;
        m.zusatzzahl = zusatzzahl;
        m.brennwert = brennwert;
        m.anfangsDatum = QStringLiteral("2023-12-31");
        const QString id = m_env->fixture().addMeter(m);
        m_env->fixture().addReading(id, QStringLiteral("2024-01-31"), QStringLiteral("100"));
        TDLG_Jahresuebersicht dlg(m_env->db(), id);
        // The refused meter yields no rows. The note names it, and no message is raised through
        // the environment.
        QCOMPARE(dlg.Table_Jahre->rowCount(), 0);
        QCOMPARE(dlg.Label_Hinweis->text(),
                 QStringLiteral("Ohne gültige Zustandszahl und Brennwert nicht berechnet: Gas"));
        QVERIFY(m_env->messages().messages.isEmpty());
    }

    void meterWithoutReadings()
    {
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Neu");
        const QString id = m_env->fixture().addMeter(m);
        // A meter with no dated readings gives an empty table, a note saying so, and a disabled
        // print button.
        TDLG_Jahresuebersicht dlg(m_env->db(), id);
        QCOMPARE(dlg.Table_Jahre->rowCount(), 0);
        QCOMPARE(dlg.Label_Hinweis->text(), QStringLiteral("Dieser Zähler hat keine datierten Ablesungen."));
        QVERIFY(!dlg.Button_Druck->isEnabled());
    }
};

QTEST_MAIN(TestDlgJahresuebersicht)
#include "test_dlg_jahresuebersicht.moc"
