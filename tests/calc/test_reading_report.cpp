/*
 * Checks the reading report: the meter info lines, the numbers behind each row's shown cells, how
 * exchanges and declared rollovers stored in a database file change the consumption column, and
 * that the compact query and the lazy report match the whole query and report. reading and
 * pricedMeter give rows and meter values from 1000 on 01.01.2024 at 0,25 a unit. The database
 * cases build a file with DbFixture and rebuild the report after each change, so the effect of
 * every step is seen on its own.
 */
#include "calc/reading_report.h"

#include "calc/meter_series_load.h"

#include "db_fixture.h"
#include "reading_rows.h"
#include "store/exchanges.h"
#include "store/meter_extras.h"

#include <QTest>

// Registers std::optional<double> so the row-value columns can hold a missing figure.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

zx::ReadingQueryRow reading(const QString &id, const QString &datum, const QString &stand)
{
    // Only id, date and stand vary between rows; the meter columns are the same in every row, as
    // in a query over one meter.
    zx::ReadingQueryRow q;
    q.Daten_ID = id;
    q.Datum = datum;
    q.Stand = stand;
    q.ZaehlerTyp = QStringLiteral("0");
    q.Anfangsstand = QStringLiteral("1000");
    q.AnfangsDatum = QStringLiteral("2024-01-01");
    q.Kosten = QStringLiteral("0.25");
    return q;
}

// A meter from 1000 on 01.01.2024 at 0,25 a unit.
zxtest::MeterValues pricedMeter()
{
    zxtest::MeterValues values;
    values.anfangsStand = QStringLiteral("1000");
    values.anfangsDatum = QStringLiteral("2024-01-01");
    values.kosten = QStringLiteral("0.25");
    return values;
}

} // namespace

class TestReadingReport : public QObject
{
    Q_OBJECT
private slots:
    void infoLines_data()
    {
        QTest::addColumn<QString>("kosten");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("objekt");
        QTest::addColumn<QString>("standort");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("extra");
        // With empty cost, date, object and location, only the three fixed lines remain: name,
        // number and start stand with unit.
        QTest::newRow("bare meter: three lines") << ""
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "€" << QStringList();
        // Extra lines follow in a fixed order: the cost with two decimals, a comma and the
        // currency, the start date as dd.MM.yyyy, then object and location.
        QTest::newRow("everything") << "0.5"
                                    << "2015-03-07"
                                    << "Haus am See"
                                    << "Keller"
                                    << "€"
                                    << QStringList{QStringLiteral("Kosten pro Einheit: 0,50 €"),
                                                   QStringLiteral("Datum: 07.03.2015"),
                                                   QStringLiteral("Objekt: Haus am See"),
                                                   QStringLiteral("Standort: Keller")};
        // The currency text is appended as given.
        QTest::newRow("cost in another currency")
            << "2"
            << ""
            << ""
            << ""
            << "sfr" << QStringList{QStringLiteral("Kosten pro Einheit: 2,00 sfr")};
        // A cost that is no number adds no line.
        QTest::newRow("cost that is no number") << "abc"
                                                << ""
                                                << ""
                                                << ""
                                                << "€" << QStringList();
        // An unreadable date and blank-only object and location texts add no lines.
        QTest::newRow("blank object name and location") << ""
                                                        << "kein Datum"
                                                        << "   "
                                                        << "  "
                                                        << "€" << QStringList();
    }
    void infoLines()
    {
        QFETCH(QString, kosten);
        QFETCH(QString, datum);
        QFETCH(QString, objekt);
        QFETCH(QString, standort);
        QFETCH(QString, currency);
        QFETCH(QStringList, extra);
        zx::MeterInfoRecord info;
        info.meter.Bezeichnung = QStringLiteral("Wasser Küche");
        info.meter.Nummer = QStringLiteral("W-17");
        info.meter.AnfangsStand = QStringLiteral("12.5");
        info.meter.Einheit = QStringLiteral("m³");
        info.meter.Kosten = kosten;
        info.meter.AnfangsDatum = datum;
        info.meter.Standort = standort;
        info.Objekt = objekt;
        // The start stand is shown as stored, "12.5" with a point, followed by the unit.
        QCOMPARE(zx::meterInfoLines(info, currency),
                 QStringList({QStringLiteral("Wasser Küche"), QStringLiteral("Zählernummer: W-17"),
                              QStringLiteral("Zählerstand: 12.5 m³")}) +
                     extra);
    }

    // Each row carries the numbers its cells show, so charts never read them back from texts.
    void exchangesAndRolloversFromTheFile();
    void compactQueryReadsWhatTheQueryReads();

    void rowValuesAreTheShownFigures_data()
    {
        QTest::addColumn<bool>("withCosts");
        QTest::addColumn<int>("row");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<std::optional<double>>("stand");
        QTest::addColumn<std::optional<double>>("verbrauch");
        QTest::addColumn<std::optional<double>>("monat");
        QTest::addColumn<std::optional<double>>("kosten");
        QTest::addColumn<std::optional<double>>("kostenMonat");
        const std::optional<double> none;
        // 1045.5 - 1000 = 45.5, and the cost 45.5 x 0.25 = 11.375 is held as 11.38, the
        // two-decimal figure its cell shows.
        QTest::newRow("rounded as shown")
            << true << 0 << QDate(2024, 1, 31) << std::optional(1045.5) << std::optional(45.5) << std::optional(45.5)
            << std::optional(11.38) << std::optional(11.38);
        // A row without a date still gets a consumption, 1060 - 1045.5 = 14.5, and a cost, 3.625
        // rounded to 3.63, but no monthly figures.
        QTest::newRow("no date, no average") << true << 1 << QDate() << std::optional(1060.0) << std::optional(14.5)
                                             << none << std::optional(3.63) << none;
        // An unreadable stand leaves every figure empty while the date remains.
        QTest::newRow("not a number") << true << 2 << QDate(2024, 3, 1) << none << none << none << none << none;
        // Without cost columns the cost values are empty too.
        QTest::newRow("without cost columns") << false << 0 << QDate(2024, 1, 31) << std::optional(1045.5)
                                              << std::optional(45.5) << std::optional(45.5) << none << none;
    }
    void rowValuesAreTheShownFigures()
    {
        QFETCH(bool, withCosts);
        QFETCH(int, row);
        QFETCH(QDate, date);
        QFETCH(std::optional<double>, stand);
        QFETCH(std::optional<double>, verbrauch);
        QFETCH(std::optional<double>, monat);
        QFETCH(std::optional<double>, kosten);
        QFETCH(std::optional<double>, kostenMonat);
        const QList<zx::ReadingRow> rows = zx::computeReadingRows(
            {reading(QStringLiteral("DT1"), QStringLiteral("2024-01-31"), QStringLiteral("1045.5")),
             reading(QStringLiteral("DT2"), QString(), QStringLiteral("1060")),
             reading(QStringLiteral("DT3"), QStringLiteral("2024-03-01"), QStringLiteral("abc"))},
            withCosts);
        // Each input keeps its row, in input order, even one without a date or with an unreadable
        // stand.
        const zx::ReadingRow &r = rows.at(row);
        QCOMPARE(r.date, date);
        QCOMPARE(r.stand(), stand);
        QCOMPARE(r.verbrauch(), verbrauch);
        QCOMPARE(r.monat(), monat);
        QCOMPARE(r.kosten(), kosten);
        QCOMPARE(r.kostenMonat(), kostenMonat);
    }
};

void TestReadingReport::exchangesAndRolloversFromTheFile()
{
    zxtest::DbFixture file;
    QVERIFY(file.isValid());
    const zxtest::MeterValues values = pricedMeter();
    const QString meter = file.addMeter(values);
    // Without an exchange, the drop from 1030 to 40 reads as -990.
    const QString first = file.addReading(meter, QStringLiteral("2024-01-31"), QStringLiteral("1030"));
    const QString second = file.addReading(meter, QStringLiteral("2024-03-01"), QStringLiteral("40"));
    const auto shown = [&] {
        QStringList out;
        for (const zx::ReadingRow &r : zx::buildReadingReport(file.db(), meter, false, QStringLiteral("€")).rows)
            out << r.Daten_ID + QLatin1Char(' ') + r.cells.value(zx::CellVerbrauch);
        return out;
    };
    const QStringList plain{first + QStringLiteral(" 30,0"), second + QStringLiteral(" -990,0")};
    QCOMPARE(shown(), plain);

    zx::ExchangeRecord exchange;
    exchange.Zaehler_ID = meter;
    exchange.Datum = QStringLiteral("2024-02-15");
    exchange.AltEndstand = QStringLiteral("1050");
    exchange.NeuAnfangsstand = QStringLiteral("10");
    // The exchange row falls between the readings by date: 1030 to the old final 1050 gives 20,
    // and the new counter from 10 to 40 gives 30. The exchange is matched by its Wechsel_ID as it
    // stands after saving.
    QCOMPARE(zx::saveExchange(file.db(), exchange), zx::SaveResult::Saved);
    QCOMPARE(shown(), QStringList({first + QStringLiteral(" 30,0"), exchange.Wechsel_ID + QStringLiteral(" 20,0"),
                                   second + QStringLiteral(" 30,0")}));
    const zx::ReadingReport report = zx::buildReadingReport(file.db(), meter, false, QStringLiteral("€"));
    QCOMPARE(report.rows[1].kind, zx::ReadingRow::Exchange);
    QCOMPARE(report.rows[1].bemerkung(), QStringLiteral("Zählerwechsel: alt 1050 → neu 10"));
    // Bills and year views read the same total: 30 + 20 + 30.
    const zx::MeterSeries series = zx::buildMeterSeries(zx::loadMeterSeriesInput(file.db(), meter));
    QCOMPARE(series.points.constLast().total, zx::Decimal::fromInt(80));

    // Deleting the exchange restores the plain consumption.
    QVERIFY(zx::deleteExchange(file.db(), exchange.Wechsel_ID).deleted);
    QCOMPARE(shown(), plain);

    // With five digits 1030 -> 40 would wrap by 99010: not plausible, until the user declares it.
    zx::MeterExtrasRecord extras;
    extras.Zaehler_ID = meter;
    extras.Stellen = 5;
    QCOMPARE(zx::saveMeterExtras(file.db(), extras), zx::SaveResult::Saved);
    // The digit count alone leaves the drop as it was.
    QCOMPARE(shown(), plain);
    // Declaring the second reading a rollover makes it count as a wrap: 100000 - 1030 + 40 =
    // 99010.
    QCOMPARE(zx::saveRollover(file.db(), {second, meter, QStringLiteral("2024-03-01"), QStringLiteral("40")}),
             zx::SaveResult::Saved);
    QCOMPARE(shown(), QStringList({first + QStringLiteral(" 30,0"), second + QStringLiteral(" 99010,0")}));
}

void TestReadingReport::compactQueryReadsWhatTheQueryReads()
{
    zxtest::DbFixture file;
    QVERIFY(file.isValid());
    const zxtest::MeterValues values = pricedMeter();
    const QString meter = file.addMeter(values);
    // The meter gets a reading with a remark, one without a date, one whose stand is an integer
    // rather than text, and a reading on a second meter that neither query may return.
    file.addReading(meter, QStringLiteral("2024-01-31"), QStringLiteral("1030"), QStringLiteral("Zähler im Flur"));
    file.addReading(meter, QVariant(), QStringLiteral("1040"));
    file.addReading(meter, QStringLiteral("2024-03-01"), 1090, QStringLiteral("ganze Zahl"));
    file.addReading(file.addMeter(values), QStringLiteral("2024-02-01"), QStringLiteral("5"));

    const QList<zx::ReadingQueryRow> whole = zx::queryReadings(file.db(), meter);
    QCOMPARE(whole.size(), 3);
    const auto compact = zx::queryCompactReadings(file.db(), meter);
    QVERIFY(compact.has_value());
    // Both row lists are turned into texts and compared, so the compact form must reproduce every
    // column the whole query yields.
    QCOMPARE(zxtest::readingQueryTexts(compact->rows()), zxtest::readingQueryTexts(whole));
    // indexOf gives a row's position by Daten_ID, and -1 for an id it does not hold.
    QCOMPARE(compact->indexOf(whole[2].Daten_ID), 2);
    QCOMPARE(compact->indexOf(u"DT-nicht-da"), -1);

    // The report made from the compact rows is the whole report, with one price and with price
    // periods (the prices change in the middle of the second interval).
    const auto sameReport = [&](const QString &expectedSummary) {
        // Both cost modes must agree, since the cost columns change the cells.
        for (const bool withCosts : {true, false}) {
            const zx::LazyReadingReport lazy =
                zx::buildLazyReadingReport(file.db(), meter, withCosts, QStringLiteral("€"));
            QVERIFY(lazy.compact);
            // The lazy report carries its rows in compact form and leaves the head rows empty;
            // whole() builds them, while the head already holds the summary.
            QVERIFY(lazy.head.rows.isEmpty());
            const zx::ReadingReport report = zx::buildReadingReport(file.db(), meter, withCosts, QStringLiteral("€"));
            const zx::ReadingReport made = lazy.whole();
            QCOMPARE(made.rows.size(), report.rows.size());
            for (qsizetype i = 0; i < report.rows.size(); ++i) {
                QCOMPARE(made.rows[i].Daten_ID, report.rows[i].Daten_ID);
                QCOMPARE(made.rows[i].cells, report.rows[i].cells);
                QCOMPARE(lazy.compact->row(i).cells, report.rows[i].cells);
            }
            QCOMPARE(lazy.head.summary.text, report.summary.text);
            QCOMPARE(made.summary.text, expectedSummary);
            QCOMPARE(made.infoLines, report.infoLines);
        }
    };
    // 90 in 60 days: 45,0 a month, 547,5 a year, at 0,25.
    sameReport(QStringLiteral("Ø Gesamtverbrauch  Monat: 45,0 kWh  (11,25 €)  /  Jahr: 547,5 kWh  (136,88 €)"));
    // Two price periods for this meter, 0.2 from 2020 and 0.4 from 15.02.2024. With the mean price
    // of 0,30 worked out below, 45,0 x 0,30 = 13,50 and 547,5 x 0,30 = 164,25.
    file.db().execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000001', ?, '2020-01-01', '0.2', '0', '')"),
                      {meter});
    file.db().execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000002', ?, '2024-02-15', '0.4', '0', '')"),
                      {meter});
    // Only the last interval has both days: 60 over 31.01.-29.02., 15 days at 0,20 (6,00) and 15
    // at 0,40 (12,00): 18,00 for 60, a mean price of 0,30.
    sameReport(QStringLiteral("Ø Gesamtverbrauch  Monat: 45,0 kWh  (13,50 €)  /  Jahr: 547,5 kWh  (164,25 €)"));

    // A meter key held twice gives each reading twice, with either meter's columns: the compact
    // form cannot hold that, the whole query does.
    zxtest::MeterValues twin = values;
    twin.id = meter;
    twin.kosten = QStringLiteral("0.5");
    // The raw SQL below needs an open handle.
    QVERIFY(file.db().handle());
    // The copy takes rows but no key constraints, so addMeter can then store a second meter under
    // the same id.
    file.db().execute(QStringLiteral("CREATE TABLE z_copy AS SELECT * FROM tab_zaehler"));
    file.db().execute(QStringLiteral("DROP TABLE tab_zaehler"));
    file.db().execute(QStringLiteral("ALTER TABLE z_copy RENAME TO tab_zaehler"));
    file.addMeter(twin);
    // Joined with two meter rows, each of the three readings comes back twice.
    QCOMPARE(zx::queryReadings(file.db(), meter).size(), 6);
    // The compact query gives nothing here, and the lazy report falls back to full head rows, all
    // six of them.
    QVERIFY(!zx::queryCompactReadings(file.db(), meter).has_value());
    const zx::LazyReadingReport twice = zx::buildLazyReadingReport(file.db(), meter, true, QStringLiteral("€"));
    QVERIFY(!twice.compact);
    QCOMPARE(twice.head.rows.size(), 6);
}

QTEST_GUILESS_MAIN(TestReadingReport)
#include "test_reading_report.moc"
