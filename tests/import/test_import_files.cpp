// Small hand-made files of every kind, as other programs write them: what the preview says about
// each row, and what the import stores.
#include "db_fixture.h"
#include "import_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace zx::import;

namespace {

// Folder holding the fixed source files, workbook_source.csv and workbook_source.ods, that
// workbooksMatchCsv reads for its "csv" and "ods" rows.
const QString kFiles = QStringLiteral(ZX_IMPORT_TEST_FILES);

// Imports what the preview accepts, as "Importieren" does.
void storeAccepted(zx::Database &db, const ImportPlan &plan)
{
    // Writes the records that acceptedRecords takes from the plan in one call. A result other than
    // Written marks the test failed, but QCOMPARE then only returns from this helper, so the
    // calling test still runs its own checks.
    const zx::ImportWrite w = zx::insertReadings(db, acceptedRecords(plan));
    QCOMPARE(int(w.result), int(zx::ImportWriteResult::Written));
}

// The workbook the CSV fixture describes, written by libxlsxwriter: dates as date cells (day
// numbers), readings as number cells, remarks as text. `inlineText` writes the texts into the
// cells instead of the shared table.
bool writeXlsx(const QString &path, bool inlineText)
{
    // Zero-initialised so that constant_memory is the only option this function sets.
    lxw_workbook_options options = {};
    // In constant-memory mode, libxlsxwriter writes strings inline in each cell rather than into
    // the shared string table. This is how one workbook kind gets both text layouts.
    options.constant_memory = inlineText ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *wb = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!wb)
        return false;
    // Row 0 holds the three captions, so the data starts at row 1.
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Ablesungen");
    lxw_format *dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    worksheet_write_string(ws, 0, 0, "Datum", nullptr);
    worksheet_write_string(ws, 0, 1, "Zählerstand", nullptr);
    worksheet_write_string(ws, 0, 2, "Bemerkung", nullptr);
    // The rows come in the order that workbooksMatchCsv expects: ok, ok, lower (1290 after
    // 1310.25), ok, nodate, baddate and badnum.
    struct Row
    {
        int y, m, d;       // 0: no date; m 13: the text "31.04.2023"
        const char *stand; // a number, or text when it is no number
        const char *remark;
    };
    const Row rows[] = {{2023, 1, 5, "1200.5", "Jahresanfang"},
                        {2023, 2, 5, "1310.25", "Frost – Heizung läuft"},
                        {2023, 3, 5, "1290", ""},
                        {2023, 4, 5, "1500", "Ostern"},
                        {0, 0, 0, "1600", "ohne Datum"},
                        {2023, 13, 0, "1650", "kein Tag"},
                        {2023, 6, 5, "viel", "kaputt"}};
    lxw_row_t r = 1;
    for (const Row &row : rows) {
        // This is tested before y > 0 because the row has y 2023. Without it, month 13 would be
        // handed to worksheet_write_datetime.
        if (row.m == 13) {
            worksheet_write_string(ws, r, 0, "31.04.2023", nullptr);
        } else if (row.y > 0) {
            // The fields are year, month, day, hour, minute and second. With dateFormat the cell
            // stores a day number and shows it as a date.
            lxw_datetime dt = {row.y, row.m, row.d, 0, 0, 0.0};
            worksheet_write_datetime(ws, r, 0, &dt, dateFormat);
        }
        bool isNumber = false;
        const double value = QString::fromUtf8(row.stand).toDouble(&isNumber);
        if (isNumber)
            worksheet_write_number(ws, r, 1, value, nullptr);
        else
            worksheet_write_string(ws, r, 1, row.stand, nullptr);
        // An empty remark leaves the cell out, so the March row stores an empty remark.
        if (*row.remark)
            worksheet_write_string(ws, r, 2, row.remark, nullptr);
        ++r;
    }
    // workbook_close writes the file. Any error gives false, which fails the QVERIFY in
    // workbooksMatchCsv.
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace

class TestImportFiles : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the file bytes and an optional reading stored beforehand. It also gives the
    // preview's status codes, comma-joined in file order, and the meter's rows after the import as
    // "date|stand|remark".
    void files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("existing"); // "yyyy-mm-dd|stand" stored beforehand, or empty
        QTest::addColumn<QString>("statuses");
        QTest::addColumn<QStringList>("stored");

        // The BOM must not stick to the first caption. "1.310,25" has a thousands point and a
        // decimal comma and is stored as 1310.25.
        QTest::newRow("UTF-8 with BOM, semicolons, decimal comma, thousands point")
            << QByteArray("\xEF\xBB\xBF"
                          "Datum;Zählerstand;Bemerkung\r\n05.01.2023;1200,5;Jahresanfang\r\n"
                          "05.02.2023;1.310,25;Frost\r\n")
            << QString() << "ok,ok" << QStringList{"2023-01-05|1200.5|Jahresanfang", "2023-02-05|1310.25|Frost"};
        // A quoted comma stays inside its field, so "1,200.5" is one reading. Doubled quotes
        // inside quotes become a single quote.
        QTest::newRow("commas, quotes, decimal point, ISO dates")
            << QByteArray("Date,Reading,Note\n2023-01-05,\"1,200.5\",\"a, b\"\n"
                          "2023-02-05,1310.25,\"sagte \"\"hallo\"\"\"\n")
            << QString() << "ok,ok" << QStringList{"2023-01-05|1200.5|a, b", "2023-02-05|1310.25|sagte \"hallo\""};
        // The single-byte umlauts decode to ü and ß. "5.1.23" becomes 2023-01-05, and "1 300,5"
        // uses a blank as its group separator.
        QTest::newRow("Windows-1252, tabs, short years")
            << QByteArray("Datum\tStand\tBemerkung\r\n5.1.23\t1200\tK\xFC"
                          "che\r\n6.2.23\t1 300,5\tStra\xDF"
                          "e\r\n")
            << QString() << "ok,ok" << QStringList{"2023-01-05|1200|Küche", "2023-02-06|1300.5|Straße"};
        // The quoted line break keeps both lines in one remark. The expected text holds a
        // backslash and an n where the file had the break.
        QTest::newRow("line break inside a quoted remark")
            << QByteArray("Datum;Zählerstand;Bemerkung\n05.01.2023;100;\"Zeile 1\nZeile 2\"\n05.02.2023;200;x\n")
            << QString() << "ok,ok" << QStringList{"2023-01-05|100|Zeile 1\\nZeile 2", "2023-02-05|200|x"};
        // With no caption row, the first line counts as data and the columns are told apart by
        // what they hold.
        QTest::newRow("no captions: columns by content")
            << QByteArray("05.01.2023;100;erste\n05.02.2023;200;zweite\n") << QString() << "ok,ok"
            << QStringList{"2023-01-05|100|erste", "2023-02-05|200|zweite"};
        // Tracing the rows: 1290 follows 1310.25 and gives lower; the empty date gives nodate;
        // 31.04 gives baddate; "viel" and the empty reading give badnum. Only the three ok rows
        // are stored.
        QTest::newRow("faulty rows")
            << QByteArray("Datum;Zählerstand;Bemerkung\n05.01.2023;1200,5;a\n05.02.2023;1.310,25;b\n"
                          "05.03.2023;1290;lower\n05.04.2023;1500;c\n;1600;ohne Datum\n31.04.2023;1650;kein Tag\n"
                          "05.06.2023;viel;kaputt\n06.06.2023;;leer\n")
            << QString() << "ok,ok,lower,ok,nodate,baddate,badnum,badnum"
            << QStringList{"2023-01-05|1200.5|a", "2023-02-05|1310.25|b", "2023-04-05|1500|c"};
        // The first remark holds a character that the database file's code page cannot take, so it
        // gets "chars" and is left out. The euro sign can be held.
        QTest::newRow("characters the file cannot hold")
            << QByteArray("Datum;Stand;Bemerkung\n05.01.2023;100;Pfeil → rechts\n05.02.2023;200;€ geht\n") << QString()
            << "chars,ok" << QStringList{"2023-02-05|200|€ geht"};
        // "100,0" equals the stored 100 on the same date, so it is dup. 101 on that day differs
        // and is ok. The stored list includes the reading added beforehand.
        QTest::newRow("already stored: same date and reading")
            << QByteArray("Datum;Stand\n05.01.2023;100,0\n05.01.2023;101\n05.02.2023;200\n") << "2023-01-05|100"
            << "dup,ok,ok" << QStringList{"2023-01-05|100|", "2023-01-05|101|", "2023-02-05|200|"};
        // A row repeated within one file is dup the second time, so only one copy is stored.
        QTest::newRow("the same row twice in the file") << QByteArray("Datum;Stand\n05.01.2023;100\n05.01.2023;100\n")
                                                        << QString() << "ok,dup" << QStringList{"2023-01-05|100|"};
        // 150 on 03-05 comes before the stored 300 of 04-01, so it is not lower. The stored rows
        // come back sorted by date.
        QTest::newRow("lower than a stored reading before it")
            << QByteArray("Datum;Stand\n05.03.2023;150\n05.05.2023;400\n") << "2023-04-01|300"
            << "ok,ok" << QStringList{"2023-03-05|150|", "2023-04-01|300|", "2023-05-05|400|"};
        // 250 on 05-05 falls below the stored 300 of an earlier date, so it is lower and stays
        // unstored.
        QTest::newRow("lower than a stored reading at an earlier date")
            << QByteArray("Datum;Stand\n05.05.2023;250\n") << "2023-04-01|300"
            << "lower" << QStringList{"2023-04-01|300|"};
    }
    void files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, existing);
        QFETCH(QString, statuses);
        QFETCH(QStringList, stored);
        zxtest::DbFixture db;
        QVERIFY(db.isValid());
        const QString meter = db.addMeter();
        // "2023-01-05|100" splits into the date and the reading for the fixture.
        if (!existing.isEmpty())
            db.addReading(meter, existing.section(QLatin1Char('|'), 0, 0), existing.section(QLatin1Char('|'), 1, 1));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ablesungen.csv"));
        QVERIFY(zxtest::writeBytes(path, bytes));
        ImportPlan plan;
        QString error;
        // If planning fails, the plan's error text is printed.
        QVERIFY2(zxtest::planFile(db.db(), path, meter, &plan, &error), qPrintable(error));
        QCOMPARE(zxtest::statusCodes(plan), statuses);
        storeAccepted(db.db(), plan);
        QCOMPARE(zxtest::storedRows(db.db(), meter), stored);
    }

    // A row lower than the one before it is stored only once the user ticks it.
    void tickedLowerRowIsStored()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        // 150 after 200 is lower. The remark's arrow is a character the file cannot hold, yet the
        // status reads lower.
        QVERIFY(zxtest::writeBytes(path, "Datum;Stand;Bemerkung\n05.01.2023;200;a\n05.02.2023;150;Pfeil →\n"));
        ImportPlan plan;
        QString error;
        QVERIFY(zxtest::planFile(db.db(), path, meter, &plan, &error));
        QCOMPARE(zxtest::statusCodes(plan), QStringLiteral("ok,lower"));
        // Index 1 is the second data row. Ticking it makes acceptedRecords include it, and it is
        // stored with "?" in place of the arrow.
        plan.rows[1].ticked = true;
        storeAccepted(db.db(), plan);
        QCOMPARE(zxtest::storedRows(db.db(), meter), (QStringList{"2023-01-05|200|a", "2023-02-05|150|Pfeil ?"}));
    }

    // Many rows of one day (more than are compared pair by pair): a repeated reading is still found.
    void manyRowsOfOneDay()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        db.addReading(meter, QStringLiteral("2023-01-05"), QStringLiteral("3"));
        QByteArray csv = "Datum;Stand\n";
        // Values 1 to 40 on one day, followed by 7 again, make 41 rows on the same date as the
        // stored 3.
        for (int i = 1; i <= 40; ++i)
            csv += "05.01.2023;" + QByteArray::number(i) + '\n';
        csv += "05.01.2023;7\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        QVERIFY(zxtest::writeBytes(path, csv));
        ImportPlan plan;
        QString error;
        QVERIFY(zxtest::planFile(db.db(), path, meter, &plan, &error));
        QStringList expected(41, QStringLiteral("ok"));
        expected[0] = expected[1] = QStringLiteral("lower"); // the stored 3 counts first on its day
        expected[2] = QStringLiteral("dup");                 // 3 is stored
        expected[40] = QStringLiteral("dup");                // 7 came before
        QCOMPARE(zxtest::statusCodes(plan), expected.join(QLatin1Char(',')));
    }

    // A meter column sends each row to the meter it names by number or by name.
    void severalMetersByColumn()
    {
        zxtest::DbFixture db;
        zxtest::MeterValues strom;
        strom.nummer = QStringLiteral("4711");
        // This meter can only be found by its number, 4711.
        const QString a = db.addMeter(strom);
        zxtest::MeterValues wasser;
        wasser.bezeichnung = QStringLiteral("Wasser");
        wasser.nummer = QStringLiteral("0815");
        const QString b = db.addMeter(wasser);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        // "4711" and "0815" match by number, and "wasser" matches the name "Wasser" despite its
        // case. 999 matches no meter, and the row with an empty meter cell falls to meter a, which
        // is passed to planFile.
        QVERIFY(zxtest::writeBytes(path, "Zähler;Datum;Stand\n4711;05.01.2023;100\nwasser;05.01.2023;50\n"
                                         "0815;05.02.2023;60\n999;05.01.2023;1\n;05.03.2023;300\n"));
        ImportPlan plan;
        QString error;
        SheetLayout layout;
        // The layout reports which columns were recognised; the meter column is column 0.
        QVERIFY(zxtest::planFile(db.db(), path, a, &plan, &error, &layout));
        QCOMPARE(layout.mapping.zaehler, 0);
        QCOMPARE(zxtest::statusCodes(plan), QStringLiteral("ok,ok,ok,nometer,ok"));
        storeAccepted(db.db(), plan);
        QCOMPARE(zxtest::storedRows(db.db(), a), (QStringList{"2023-01-05|100|", "2023-03-05|300|"}));
        QCOMPARE(zxtest::storedRows(db.db(), b), (QStringList{"2023-01-05|50|", "2023-02-05|60|"}));
    }

    // The same readings as CSV, as an .xlsx written by libxlsxwriter (shared and inline texts) and
    // as an .ods that LibreOffice made from the CSV: the same statuses and the same stored rows.
    void workbooksMatchCsv_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("csv") << "csv";
        QTest::newRow("xlsx, shared texts") << "xlsx";
        QTest::newRow("xlsx, inline texts") << "xlsx-inline";
        QTest::newRow("ods from LibreOffice") << "ods";
    }
    void workbooksMatchCsv()
    {
        QFETCH(QString, kind);
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        QTemporaryDir dir;
        QString path;
        // CSV and ODS come from the fixed folder. The two xlsx kinds are written afresh into the
        // temporary folder.
        if (kind == QLatin1String("csv")) {
            path = kFiles + QStringLiteral("/workbook_source.csv");
        } else if (kind == QLatin1String("ods")) {
            path = kFiles + QStringLiteral("/workbook_source.ods");
        } else {
            path = dir.filePath(QStringLiteral("ablesungen.xlsx"));
            QVERIFY(writeXlsx(path, kind == QLatin1String("xlsx-inline")));
        }
        ImportPlan plan;
        QString error;
        QVERIFY2(zxtest::planFile(db.db(), path, meter, &plan, &error), qPrintable(error));
        // All four kinds must give these seven codes; the first three rows are trailed in
        // writeXlsx.
        QCOMPARE(zxtest::statusCodes(plan), QStringLiteral("ok,ok,lower,ok,nodate,baddate,badnum"));
        storeAccepted(db.db(), plan);
        QCOMPARE(zxtest::storedRows(db.db(), meter),
                 (QStringList{"2023-01-05|1200.5|Jahresanfang", "2023-02-05|1310.25|Frost – Heizung läuft",
                              "2023-04-05|1500|Ostern"}));
    }

    // Files that are no table, are damaged or too large give a German message and no rows.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // a part of the message
        // Because 37 is odd, each run of 256 bytes holds every byte value, zero included, so the
        // 4096 bytes hold each one sixteen times.
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 37) & 0xFF);
        QTest::newRow("binary") << binary << "ist keine Textdatei";
        // The explicit length keeps the bytes after the embedded zero byte, which the plain char*
        // constructor would cut off.
        QTest::newRow("damaged zip") << QByteArray("PK\x03\x04\x14\x00garbage garbage garbage", 30) << "beschädigt";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datei.csv"));
        QVERIFY(zxtest::writeBytes(path, bytes));
        ImportFile file;
        QString error;
        // Opening fails before any rows come back, and the error must contain the expected part of
        // the German message.
        QVERIFY(!openImportFile(path, &file, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void fileOverFiftyMegabytesIsRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gross.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte past kMaxFileBytes is the smallest size that must be refused.
        QVERIFY(f.resize(kMaxFileBytes + 1)); // sparse: no 50 MB written
        f.close();
        ImportFile file;
        QString error;
        QVERIFY(!openImportFile(path, &file, &error));
        QVERIFY2(error.contains(QStringLiteral("größer als 50 MB")), qPrintable(error));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestImportFiles)
#include "test_import_files.moc"
