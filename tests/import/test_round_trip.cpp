// The program's own CSV export read back: every meter's readings come back into a new empty meter
// as the export shows them (rounded like the table), remarks whole; a reading without a date is
// listed as such and left out.
#include "calc/reading_report.h"
#include "db_fixture.h"
#include "import_test_support.h"
#include "output/csv_export.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zx::import;

class TestRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    // Each row runs the whole round trip once: an electricity meter with and without the cost
    // columns, and a gas meter with them; the meter type goes through QFETCH as an int and is
    // compared against zx::MeterTypeGas below.
    void exportThenImport_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("withCosts");
        QTest::newRow("electricity, with costs") << int(zx::MeterTypeGeneral) << true;
        QTest::newRow("electricity, without costs") << int(zx::MeterTypeGeneral) << false;
        QTest::newRow("gas, with costs") << int(zx::MeterTypeGas) << true;
    }
    void exportThenImport()
    {
        QFETCH(int, typ);
        QFETCH(bool, withCosts);
        zxtest::DbFixture db;
        zxtest::MeterValues values;
        values.zaehlerTyp = typ;
        values.kosten = QStringLiteral("0.31");
        values.anfangsStand = QStringLiteral("100");
        values.anfangsDatum = QStringLiteral("2022-12-31");
        values.zusatzzahl = QStringLiteral("0.95");
        values.brennwert = QStringLiteral("11.2");
        // The designation holds a quote and a semicolon, so the title block of the export must
        // quote and escape both for the read-back to succeed.
        values.bezeichnung = QStringLiteral("Zähler \"Keller\"; alt");
        const QString meter = db.addMeter(values);
        db.addReading(meter, QStringLiteral("2023-01-15"), QStringLiteral("12600.56"),
                      QStringLiteral("Ablesung mit Umlauten: äöüß"));
        db.addReading(meter, QStringLiteral("2023-02-15"), QStringLiteral("12700.1234"),
                      QStringLiteral("Semikolon; und \"Anführungszeichen\""));
        // A reading with a null date; the plan must list it as "nodate" and the import must leave
        // it out.
        db.addReading(meter, QVariant(), QStringLiteral("12750"), QStringLiteral("ohne Datum"));
        // A remark with CRLF line breaks, quotes and a trailing semicolon, so it becomes a
        // multi-line quoted field that the reader has to keep whole.
        db.addReading(meter, QStringLiteral("2023-03-15"), QStringLiteral("12800"),
                      QStringLiteral("Zeile eins\r\nZeile zwei\r\n\"zitiert\";"));
        db.addReading(meter, QStringLiteral("2023-04-15"), QStringLiteral("12900.05"), QString());

        const zx::ReadingReport original = zx::buildReadingReport(db.db(), meter, withCosts, QStringLiteral("€"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.csv"));
        // The file is built from the report's own infoLines and rows, so it holds exactly what the
        // table shows, with rounded readings.
        QVERIFY(zxtest::writeBytes(path, zx::buildCsv(original.infoLines, original)));

        // A second meter with the same type and settings but another name, so the readings land in
        // an empty meter and are shown with the same rounding as the original.
        values.bezeichnung = QStringLiteral("Neu");
        const QString fresh = db.addMeter(values);
        ImportPlan plan;
        QString error;
        SheetLayout layout;
        QVERIFY2(zxtest::planFile(db.db(), path, fresh, &plan, &error, &layout), qPrintable(error));
        QVERIFY(layout.ownExport); // the preview tells the readings are rounded as shown
        // The reading without a date sorts first in the export.
        QCOMPARE(zxtest::statusCodes(plan), QStringLiteral("nodate,ok,ok,ok,ok"));
        // The undated row shows the export's rounding: three decimals for gas and one otherwise,
        // with a decimal comma.
        QCOMPARE(plan.rows.first().standText,
                 typ == zx::MeterTypeGas ? QStringLiteral("12750,000") : QStringLiteral("12750,0"));
        QVERIFY(zx::insertReadings(db.db(), acceptedRecords(plan)).result == zx::ImportWriteResult::Written);

        const zx::ReadingReport back = zx::buildReadingReport(db.db(), fresh, withCosts, QStringLiteral("€"));
        QStringList expected;
        // Only dated rows of the original are expected, each as shown date, shown reading and
        // remark joined by '|'.
        for (const zx::ReadingRow &r : original.rows) {
            if (r.date.isValid())
                expected << r.cells.at(zx::CellDatum) + QLatin1Char('|') + r.cells.at(zx::CellStand) +
                                QLatin1Char('|') + r.bemerkung();
        }
        QStringList got;
        for (const zx::ReadingRow &r : back.rows)
            got << r.cells.at(zx::CellDatum) + QLatin1Char('|') + r.cells.at(zx::CellStand) + QLatin1Char('|') +
                       r.bemerkung();
        // Four of the five readings come back, because the undated one is skipped.
        QCOMPARE(got.size(), 4);
        QCOMPARE(got, expected);
        // A stored 12600.56 comes back as the export showed it.
        QCOMPARE(zxtest::storedRows(db.db(), fresh).first(),
                 typ == zx::MeterTypeGas ? QStringLiteral("2023-01-15|12600.56|Ablesung mit Umlauten: äöüß")
                                         : QStringLiteral("2023-01-15|12600.6|Ablesung mit Umlauten: äöüß"));
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "test_round_trip.moc"
