// The costs of the readings table follow the price periods; a meter without them keeps the
// figures of its one price, byte for byte in the CSV export.

#include "calc/reading_report.h"
#include "db_fixture.h"
#include "output/csv_export.h"
#include "platform/codepage.h"
#include "store/database.h"

#include <QTest>

namespace {

// Kosten 0,25; 600 from 01.01. to 01.03.2024 (60 days), 610 to 01.05.2024 (61 days).
QString addMeter(zxtest::DbFixture &fx)
{
    zxtest::MeterValues m;
    m.bezeichnung = QStringLiteral("Strom");
    m.kosten = QStringLiteral("0.25");
    m.anfangsStand = QStringLiteral("0");
    m.anfangsDatum = QStringLiteral("2024-01-01");
    const QString id = fx.addMeter(m);
    fx.addReading(id, QStringLiteral("2024-03-01"), QStringLiteral("600"));
    fx.addReading(id, QStringLiteral("2024-05-01"), QStringLiteral("1210"));
    return id;
}

QStringList costCells(const zx::ReadingReport &report)
{
    QStringList out;
    for (const zx::ReadingRow &row : report.rows)
        out << row.cells.value(zx::CellKosten) + QLatin1Char('/') + row.cells.value(zx::CellKostenMonat);
    return out;
}

} // namespace

class TestPriceCosts : public QObject
{
    Q_OBJECT
private slots:
    void withoutPeriodsTheOnePrice()
    {
        zxtest::DbFixture fx;
        const QString id = addMeter(fx);
        // Another meter's prices change nothing here.
        const QString other = addMeter(fx);
        fx.db().execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000001', ?, '2020-01-01', '9', '0', '')"),
                        {other});
        const zx::ReadingReport report = zx::buildReadingReport(fx.db(), id, true, QStringLiteral("€"));
        // 600 x 0,25; 300 a month x 0,25.
        QCOMPARE(costCells(report), (QStringList{"150,00/75,00", "152,50/75,00"}));
        QCOMPARE(report.summary.text,
                 QStringLiteral("Ø Gesamtverbrauch  Monat: 300,0 kWh  (75,00 €)  /  Jahr: 3650,0 kWh  (912,50 €)"));
        const QByteArray csv = zx::buildCsv(report.infoLines, report);
        QCOMPARE(csv, zx::toAnsi(QStringLiteral(
                          "\"Strom\"\r\n\"\"\r\n\"Zählernummer: 4711\"\r\n\"Zählerstand: 0 kWh\"\r\n"
                          "\"Kosten pro Einheit: 0,25 €\"\r\n\"Datum: 01.01.2024\"\r\n\"\"\r\n"
                          "\"Datum\";\"Zählerstand\";\"Verbrauch\";\"Ø Monat\";\"Kosten\";\"Ø "
                          "Kosten\";\"Bemerkung\"\r\n"
                          "\"01.03.2024\";\"600,0\";\"600,0\";\"300,0\";\"150,00\";\"75,00\";\"\"\r\n"
                          "\"01.05.2024\";\"1210,0\";\"610,0\";\"300,0\";\"152,50\";\"75,00\";\"\"\r\n")));
    }

    void costsFollowThePrices()
    {
        zxtest::DbFixture fx;
        const QString id = addMeter(fx);
        fx.db().execute(
            QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000001', ?, '2020-01-01', '0.30', '0', ''), "
                           "('TA00000002', ?, '2024-02-01', '0.40', '0', '')"),
            {id, id});
        const zx::ReadingReport report = zx::buildReadingReport(fx.db(), id, true, QStringLiteral("€"));
        // First interval: 31 of 60 days at 0,30 (310 -> 93,00), 29 at 0,40 (290 -> 116,00): 209,00;
        // its 300 a month the same way: 155 x 0,30 + 145 x 0,40 = 104,50. Second: all at 0,40.
        QCOMPARE(costCells(report), (QStringList{"209,00/104,50", "244,00/120,00"}));
        // 453,00 for 1210 kWh: 300 x 453 / 1210 = 112,31; 3650 x 453 / 1210 = 1366,49.
        QCOMPARE(report.summary.monthlyCost, QStringLiteral("112,31"));
        QCOMPARE(report.summary.yearlyCost, QStringLiteral("1366,49"));
        QCOMPARE(report.summary.text,
                 QStringLiteral("Ø Gesamtverbrauch  Monat: 300,0 kWh  (112,31 €)  /  Jahr: 3650,0 kWh  (1366,49 €)"));
        // The summary's costs follow the prices also when the cost columns are hidden.
        const zx::ReadingReport hidden = zx::buildReadingReport(fx.db(), id, false, QStringLiteral("€"));
        QCOMPARE(hidden.summary.yearlyCost, QStringLiteral("1366,49"));
        QCOMPARE(hidden.rows.first().cells.size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestPriceCosts)
#include "test_price_costs.moc"
