/*
 * Tests the reading-table calculations: the column layout, the cells of each reading row, the
 * compact table and its per-row results, exchanges and rollovers, and the consumption summary. The
 * helpers turn string lists into query and exchange records, copying the meter columns onto every
 * reading row. The data slots hold stored values as ISO dates and dot decimals. The expected cells
 * are in the shown form, with German dates and comma decimals. The summary checks rebuild
 * MeterCalcFields from the same meter list and compare both the outcome and the text.
 */
#include "calc/reading_table.h"

#include <QTest>

namespace {

// Meter columns of the readings query: ZaehlerTyp, Zusatzzahl, Brennwert, Anfangsstand,
// AnfangsDatum (stored), Kosten. Reading columns: Daten_ID, Datum (stored), Stand, Bemerkung.
QList<zx::ReadingQueryRow> queryRows(const QStringList &meter, const QList<QStringList> &readings)
{
    QList<zx::ReadingQueryRow> rows;
    for (const QStringList &r : readings) {
        zx::ReadingQueryRow q;
        q.Daten_ID = r[0];
        q.Datum = r[1];
        q.Stand = r[2];
        // value(3) gives an empty string when a fixture lists only three columns, so readings
        // without a remark can be written short.
        q.Bemerkung = r.value(3);
        // Every row carries the same meter columns, so a test can make one row disagree by
        // changing a single field, as compactNeedsOneMeter does.
        q.ZaehlerTyp = meter[0];
        q.Zusatzzahl = meter[1];
        q.Brennwert = meter[2];
        q.Anfangsstand = meter[3];
        q.AnfangsDatum = meter[4];
        q.Kosten = meter[5];
        rows.append(q);
    }
    return rows;
}

// Water meter: type 0, no factors, start 1000 on 2024-01-01 and a price of 0.25 a unit. For
// example 45,5 consumed costs 45,5 x 0,25 = 11,375, shown as 11,38.
const QStringList kWater{"0", "", "", "1000", "2024-01-01", "0.25"};

// Exchange columns: Wechsel_ID, Datum (stored), AltEndstand, NeuAnfangsstand, NeuNummer.
QList<zx::ExchangeRecord> exchangeRecords(const QList<QStringList> &exchanges)
{
    QList<zx::ExchangeRecord> out;
    for (const QStringList &e : exchanges) {
        zx::ExchangeRecord r;
        r.Wechsel_ID = e[0];
        r.Datum = e[1];
        r.AltEndstand = e[2];
        r.NeuAnfangsstand = e[3];
        // value(4) is empty when no new number is given, and the exchange remark then ends after
        // the new start, as in the exchange-on-a-reading-day case.
        r.NeuNummer = e.value(4);
        out.append(r);
    }
    return out;
}
// Gas meter: type 1, with Zusatzzahl 0,95 and Brennwert 11,2 written with comma decimals, start
// 100 and a price of 0.1. For example (110 - 100) x 0,95 x 11,2 = 106,4 kWh.
const QStringList kGas{"1", "0,95", "11,2", "100", "2024-01-01", "0.1"};

} // namespace

// Qt Test runs each private slot as a test; a slot named X_data feeds rows to X through QFETCH.
class TestReadingTable : public QObject
{
    Q_OBJECT
private slots:
    void columns()
    {
        // The argument chooses whether the two cost columns (Kosten, Ø Kosten) are part of the
        // layout.
        const auto with = zx::readingColumns(true);
        QStringList captions;
        for (const auto &c : with)
            captions << c.caption;
        QCOMPARE(captions, QStringList({"Nr", "Datum", "Zählerstand", "Verbrauch", "Ø Monat", "Kosten", "Ø Kosten",
                                        "Bemerkung"}));
        // Date and remark align left; the numeric columns (reading, averages, costs) align right.
        QCOMPARE(with[1].alignment, Qt::AlignLeft);
        QCOMPARE(with[2].alignment, Qt::AlignRight);
        QCOMPARE(with[6].alignment, Qt::AlignRight);
        QCOMPARE(with[7].alignment, Qt::AlignLeft);

        const auto without = zx::readingColumns(false);
        // Without costs the two cost columns drop out, so Ø Monat moves to index 4 and Bemerkung
        // to 5.
        QCOMPARE(without.size(), 6);
        QCOMPARE(without[4].caption, QStringLiteral("Ø Monat"));
        QCOMPARE(without[5].caption, QStringLiteral("Bemerkung"));
    }

    void rows_data()
    {
        QTest::addColumn<QStringList>("meter");
        QTest::addColumn<QList<QStringList>>("readings");
        // The expected cells follow the caption order: Datum, Zählerstand, Verbrauch, Ø Monat,
        // Kosten, Ø Kosten, Bemerkung.
        QTest::addColumn<QList<QStringList>>("expected"); // Daten_ID, then the cells with costs

        // The first row uses 1045,5 - 1000 = 45,5 over the 30 days from 01.01. Ø Monat is 45,5 x
        // 30 / 30. The second row uses 1100 - 1045,5 = 54,5 over the 30 days to 01.03. of the leap
        // year.
        QTest::newRow("first against the meter's start, then the previous reading")
            << kWater << QList<QStringList>{{"DT1", "2024-01-31", "1045.5", "erste"}, {"DT2", "2024-03-01", "1100", ""}}
            << QList<QStringList>{{"DT1", "31.01.2024", "1045,5", "45,5", "45,5", "11,38", "11,38", "erste"},
                                  {"DT2", "01.03.2024", "1100,0", "54,5", "54,5", "13,63", "13,63", ""}};
        // The second consumption is 1000.14 - 1000.06 = 0.08, shown 0,1, whereas the shown
        // readings would give 0. Costs follow the shown 0,1: 0,1 x 0,25 = 0,025, shown as 0,03.
        QTest::newRow("previous reading as stored, not as shown")
            << kWater << QList<QStringList>{{"DT1", "2024-01-31", "1000.06"}, {"DT2", "2024-03-01", "1000.14"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "1000,1", "0,1", "0,1", "0,03", "0,03", ""},
                                  {"DT2", "01.03.2024", "1000,1", "0,1", "0,1", "0,03", "0,03", ""}};
        // An undated row still gets a consumption (1010 - 1000 = 10) but no averages. The next row
        // has no day count either, since its predecessor has no date. Only DT3 averages: 60 in 30
        // days.
        QTest::newRow("reading without date and the row after it")
            << kWater
            << QList<QStringList>{{"DT1", "", "1010"}, {"DT2", "2024-01-31", "1030"}, {"DT3", "2024-03-01", "1090"}}
            << QList<QStringList>{{"DT1", "", "1010,0", "10,0", "", "2,50", "", ""},
                                  {"DT2", "31.01.2024", "1030,0", "20,0", "", "5,00", "", ""},
                                  {"DT3", "01.03.2024", "1090,0", "60,0", "60,0", "15,00", "15,00", ""}};
        // "2024-1-31" and the shown form "01.03.2024" are both read as dates. 29.02.2023 does not
        // exist, so DT2 is left undated and the averages of DT2 and DT3 stay empty.
        QTest::newRow("dates in other forms and a day that does not exist")
            << kWater
            << QList<QStringList>{{"DT1", "2024-1-31", "1030"},
                                  {"DT2", "2023-02-29", "1060"},
                                  {"DT3", "01.03.2024", "1090"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "1030,0", "30,0", "30,0", "7,50", "7,50", ""},
                                  {"DT2", "", "1060,0", "30,0", "", "7,50", "", ""},
                                  {"DT3", "01.03.2024", "1090,0", "30,0", "", "7,50", "", ""}};
        // The 30 days between 02.12.2023 and the start still give an average, 10 x 30 / 30 = 10,
        // although the reading lies before the start.
        QTest::newRow("first reading before the start date")
            << kWater << QList<QStringList>{{"DT1", "2023-12-02", "1010"}}
            << QList<QStringList>{{"DT1", "02.12.2023", "1010,0", "10,0", "10,0", "2,50", "2,50", ""}};
        // Each step of 10 m³ becomes 10 x 0,95 x 11,2 = 106,4 kWh at 0,1 = 10,64. Over 15 days
        // that is 212,8 a month. Gas readings show three decimals and kWh two.
        QTest::newRow("gas meter in kWh")
            << kGas << QList<QStringList>{{"DT1", "2024-01-31", "110"}, {"DT2", "2024-02-15", "120"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "110,000", "106,40", "106,40", "10,64", "10,64", ""},
                                  {"DT2", "15.02.2024", "120,000", "106,40", "212,80", "10,64", "21,28", ""}};
        // With the Zusatzzahl empty no kWh can be formed, so only the date and the reading are
        // filled.
        QTest::newRow("gas meter without factors")
            << QStringList{"1", "", "11,2", "100", "2024-01-01", "0.1"}
            << QList<QStringList>{{"DT1", "2024-01-31", "110"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "110,000", "", "", "", "", ""}};
        // With an empty price both cost cells stay empty; the consumption here counts from a start
        // of 0.
        QTest::newRow("meter without price")
            << QStringList{"0", "", "", "0", "2024-01-01", ""} << QList<QStringList>{{"DT1", "2024-01-31", "30"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "30,0", "30,0", "30,0", "", "", ""}};
        // A reading that is not a number blanks all its derived cells. The next row gets no
        // consumption either, because it does not fall back to the meter start.
        QTest::newRow("reading that is not a number")
            << kWater << QList<QStringList>{{"DT1", "2024-01-31", "abc"}, {"DT2", "2024-03-01", "1050"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "", "", "", "", "", ""},
                                  {"DT2", "01.03.2024", "1050,0", "", "", "", "", ""}};
        // A drop from 1030 to 5 on the same day gives -1025 and -256,25. Ø Monat shows 0 and Ø
        // Kosten 0,00 rather than empty.
        QTest::newRow("two readings on one day and a meter reset")
            << kWater << QList<QStringList>{{"DT1", "2024-01-31", "1030"}, {"DT2", "2024-01-31", "5"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "1030,0", "30,0", "30,0", "7,50", "7,50", ""},
                                  {"DT2", "31.01.2024", "5,0", "-1025,0", "0", "-256,25", "0,00", ""}};
        // Without a start date the start stand still gives the consumption, but no day count
        // exists for the averages.
        QTest::newRow("meter without start date")
            << QStringList{"0", "", "", "1000", "", "0.25"} << QList<QStringList>{{"DT1", "2024-01-31", "1030"}}
            << QList<QStringList>{{"DT1", "31.01.2024", "1030,0", "30,0", "", "7,50", "", ""}};
    }
    void rows()
    {
        QFETCH(QStringList, meter);
        QFETCH(QList<QStringList>, readings);
        QFETCH(QList<QStringList>, expected);
        // Costs on, so the cells match the eight captions of readingColumns(true).
        const QList<zx::ReadingRow> rows = zx::computeReadingRows(queryRows(meter, readings), true);
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(QStringList(rows[i].Daten_ID) + rows[i].cells, expected[i]);
    }

    // The compact table makes each row on its own, from the row before it: the same rows as the
    // whole table, with and without costs.
    void compactRows_data() { rows_data(); }
    // Runs every rows_data case through CompactReadings and CompactReadingTable. It checks that
    // row(i) and rows() match computeReadingRows cell for cell and date for date, both with and
    // without costs.
    void compactRows()
    {
        QFETCH(QStringList, meter);
        QFETCH(QList<QStringList>, readings);
        const QList<zx::ReadingQueryRow> query = queryRows(meter, readings);
        // fromRows returns no value when the rows disagree on the meter; every rows_data case has
        // one meter, so it must succeed.
        auto compact = zx::CompactReadings::fromRows(query);
        QVERIFY(compact.has_value());
        QCOMPARE(compact->rows().size(), query.size());
        for (const bool withCosts : {true, false}) {
            const QList<zx::ReadingRow> whole = zx::computeReadingRows(query, withCosts);
            const zx::CompactReadingTable table(*compact, withCosts);
            QCOMPARE(table.size(), whole.size());
            const QList<zx::ReadingRow> all = table.rows();
            // Backwards, so no row can lean on one made before it.
            for (qsizetype i = whole.size() - 1; i >= 0; --i) {
                // Both access paths must give the same row; kind is always Reading because no
                // extras are passed here.
                for (const zx::ReadingRow &r : {table.row(i), all.at(i)}) {
                    QCOMPARE(r.Daten_ID, whole[i].Daten_ID);
                    QCOMPARE(r.cells, whole[i].cells);
                    QCOMPARE(r.date, whole[i].date);
                    QCOMPARE(r.kind, zx::ReadingRow::Reading);
                }
            }
        }
    }

    // The compact form needs all rows to share one meter; the table itself tolerates a mixed
    // query.
    void compactNeedsOneMeter()
    {
        QList<zx::ReadingQueryRow> query =
            queryRows(kWater, {{"DT1", "2024-01-31", "1030"}, {"DT2", "2024-03-01", "1090"}});
        QVERIFY(zx::CompactReadings::fromRows(query).has_value());
        // Changing only the second row's price is enough to make the meters differ.
        query[1].Kosten = QStringLiteral("0.3");
        QVERIFY(!zx::CompactReadings::fromRows(query).has_value());
    }

    // Checks the table without costs, the remark accessor and an empty query.
    void rowsWithoutCosts()
    {
        const auto rows = zx::computeReadingRows(
            queryRows(kWater, {{"DT1", "2024-01-31", "1045.5", "erste"}, {"DT2", "2024-03-01", "1100", "zweite"}}),
            false);
        QCOMPARE(rows.size(), 2);
        // Five cells: the cost columns are left out entirely, not filled with empty strings.
        QCOMPARE(rows[0].cells, QStringList({"31.01.2024", "1045,5", "45,5", "45,5", "erste"}));
        QCOMPARE(rows[1].bemerkung(), QStringLiteral("zweite"));
        // An empty query gives no rows, even with costs.
        QVERIFY(zx::computeReadingRows({}, true).isEmpty());
    }

    // Every figure below is worked out by hand: consumption = reading - the row before (across an
    // exchange: old final - reading before, then reading after - new start; across a rollover
    // 10^digits - before + after), Ø Monat = consumption x 30 / days, costs x 0,25 per unit.
    void exchangesAndRollovers_data()
    {
        // Same meter columns as queryRows, in query order.
        QTest::addColumn<QStringList>("meter");
        QTest::addColumn<QList<QStringList>>("readings");
        QTest::addColumn<QList<QStringList>>("exchanges");
        QTest::addColumn<int>("digits"); // 0: unknown
        // Daten_IDs of readings declared as a rollover; they go into a set of IDs.
        QTest::addColumn<QStringList>("rollovers");
        QTest::addColumn<QList<QStringList>>("expected"); // key, then the cells with costs
        QTest::addColumn<QString>("summary");             // the meter's unit is m³

        // 1030 - 1000 = 30 in 30 days; 1050 - 1030 = 20 in 15 days (40 a month); 40 - 10 = 30 in the
        // 15 days to 01.03. (60 a month). Across the exchange 20 + 30 = 50; in all 80 in 60 days.
        QTest::newRow("exchange between two readings")
            << kWater << QList<QStringList>{{"DT1", "2024-01-31", "1030"}, {"DT2", "2024-03-01", "40"}}
            << QList<QStringList>{{"ZW1", "2024-02-15", "1050", "10", "Z-2"}} << 0 << QStringList()
            << QList<QStringList>{{"DT1", "31.01.2024", "1030,0", "30,0", "30,0", "7,50", "7,50", ""},
                                  {"ZW1", "15.02.2024", "1050,0", "20,0", "40,0", "5,00", "10,00",
                                   "Zählerwechsel: alt 1050 → neu 10, neue Zählernummer: Z-2"},
                                  {"DT2", "01.03.2024", "40,0", "30,0", "60,0", "7,50", "15,00", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 40,0 m³  (10,00 €)  /  Jahr: 486,7 m³  (121,68 €)");
        // The old counter read 1060 on the day it left (30 in 29 days: 31,0 a month); the exchange
        // adds nothing; the new counter read 0,5 the same day and 20 on 31.03. (19,5 in 31 days).
        QTest::newRow("exchange on the day of a reading")
            << kWater
            << QList<QStringList>{{"DT1", "2024-01-31", "1030"},
                                  {"DT2", "2024-02-29", "1060"},
                                  {"DT3", "2024-02-29", "0.5"},
                                  {"DT4", "2024-03-31", "20"}}
            << QList<QStringList>{{"ZW1", "2024-02-29", "1060", "0"}} << 0 << QStringList()
            << QList<QStringList>{{"DT1", "31.01.2024", "1030,0", "30,0", "30,0", "7,50", "7,50", ""},
                                  {"DT2", "29.02.2024", "1060,0", "30,0", "31,0", "7,50", "7,75", ""},
                                  {"ZW1", "29.02.2024", "1060,0", "0,0", "0", "0,00", "0,00",
                                   "Zählerwechsel: alt 1060 → neu 0"},
                                  {"DT3", "29.02.2024", "0,5", "0,5", "0", "0,13", "0,00", ""},
                                  {"DT4", "31.03.2024", "20,0", "19,5", "18,9", "4,88", "4,73", ""}}
            // 80 in 90 days: 26,7 a month, 324,4 a year.
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 26,7 m³  (6,68 €)  /  Jahr: 324,4 m³  (81,10 €)");
        // 1100 - 1000 = 100 in 60 days; 50 - 0 = 50 in 92; 80 - 50 = 30 in 92; 25 - 5 = 20 in 121:
        // 200 in the 365 days of the year.
        QTest::newRow("two exchanges in one year")
            << kWater << QList<QStringList>{{"DT1", "2024-06-01", "50"}, {"DT2", "2024-12-31", "25"}}
            << QList<QStringList>{{"ZW2", "2024-09-01", "80", "5"}, {"ZW1", "2024-03-01", "1100", "0"}} << 0
            << QStringList()
            << QList<QStringList>{{"ZW1", "01.03.2024", "1100,0", "100,0", "50,0", "25,00", "12,50",
                                   "Zählerwechsel: alt 1100 → neu 0"},
                                  {"DT1", "01.06.2024", "50,0", "50,0", "16,3", "12,50", "4,08", ""},
                                  {"ZW2", "01.09.2024", "80,0", "30,0", "9,8", "7,50", "2,45",
                                   "Zählerwechsel: alt 80 → neu 5"},
                                  {"DT2", "31.12.2024", "25,0", "20,0", "5,0", "5,00", "1,25", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 16,4 m³  (4,10 €)  /  Jahr: 200,0 m³  (50,00 €)");
        // 99990,5 - 99000,5 = 990 in 30 days; then 100000 - 99990,5 + 120,25 = 129,75 in 29 days.
        QTest::newRow("rollover at five digits with decimals")
            << QStringList{"0", "", "", "99000.5", "2024-01-01", "0.25"}
            << QList<QStringList>{{"DT1", "2024-01-31", "99990.5"}, {"DT2", "2024-02-29", "120.25"}}
            << QList<QStringList>() << 5 << QStringList()
            << QList<QStringList>{{"DT1", "31.01.2024", "99990,5", "990,0", "990,0", "247,50", "247,50", ""},
                                  {"DT2", "29.02.2024", "120,3", "129,8", "134,3", "32,45", "33,58", ""}}
            // 1119,75 in 59 days, taken as shown (1119,8) like every total: 569,4 a month, 6927,6 a year.
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 569,4 m³  (142,35 €)  /  Jahr: 6927,6 m³  (1731,90 €)");
        // 1000000 - 999900 + 12,5 = 112,5 in 31 days.
        QTest::newRow("rollover at six digits")
            << QStringList{"0", "", "", "999900", "2024-01-01", "0.25"}
            << QList<QStringList>{{"DT1", "2024-02-01", "12.5"}} << QList<QStringList>() << 6 << QStringList()
            << QList<QStringList>{{"DT1", "01.02.2024", "12,5", "112,5", "108,9", "28,13", "27,23", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 108,9 m³  (27,23 €)  /  Jahr: 1324,6 m³  (331,15 €)");
        // Wrapping from 50000 to 40000 would be 90000, not below a tenth of 100000: a lower reading.
        QTest::newRow("implausible wrap stays a lower reading")
            << QStringList{"0", "", "", "50000", "2024-01-01", "0.25"}
            << QList<QStringList>{{"DT1", "2024-01-31", "40000"}} << QList<QStringList>() << 5 << QStringList()
            << QList<QStringList>{{"DT1", "31.01.2024", "40000,0", "-10000,0", "0", "-2500,00", "0,00", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 0 m³  (0,00 €)  /  Jahr: 0 m³  (0,00 €)");
        // Listing DT1 forces the wrap: 100000 - 50000 + 40000 = 90000 in 30 days. A year is 90000
        // x 365 / 30 = 1095000.
        QTest::newRow("declared rollover counts even when implausible")
            << QStringList{"0", "", "", "50000", "2024-01-01", "0.25"}
            << QList<QStringList>{{"DT1", "2024-01-31", "40000"}} << QList<QStringList>() << 5 << QStringList{"DT1"}
            << QList<QStringList>{{"DT1", "31.01.2024", "40000,0", "90000,0", "90000,0", "22500,00", "22500,00", ""}}
            << QStringLiteral(
                   "Ø Gesamtverbrauch  Monat: 90000,0 m³  (22500,00 €)  /  Jahr: 1095000,0 m³  (273750,00 €)");
        // Without digits 120,25 after 99990,5 is a lower reading: -99870,25 shown as -99870,3.
        QTest::newRow("lower reading without digits")
            << QStringList{"0", "", "", "99000.5", "2024-01-01", "0.25"}
            << QList<QStringList>{{"DT1", "2024-01-31", "99990.5"}, {"DT2", "2024-02-29", "120.25"}}
            << QList<QStringList>() << 0 << QStringList{"DT2"}
            << QList<QStringList>{{"DT1", "31.01.2024", "99990,5", "990,0", "990,0", "247,50", "247,50", ""},
                                  {"DT2", "29.02.2024", "120,3", "-99870,3", "0", "-24967,58", "0,00", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 0 m³  (0,00 €)  /  Jahr: 0 m³  (0,00 €)");
    }
    // Builds ReadingExtras from the fixture and checks the row cells and kinds. It then feeds the
    // same rows to computeReadingSummary.
    void exchangesAndRollovers()
    {
        QFETCH(QStringList, meter);
        QFETCH(QList<QStringList>, readings);
        QFETCH(QList<QStringList>, exchanges);
        QFETCH(int, digits);
        QFETCH(QStringList, rollovers);
        QFETCH(QList<QStringList>, expected);
        QFETCH(QString, summary);

        zx::ReadingExtras extras;
        extras.exchanges = exchangeRecords(exchanges);
        // Zero leaves digits unset. Without digits no wrap is formed even for a declared ID, as
        // the lower-reading case shows with DT2 listed.
        if (digits > 0)
            extras.digits = digits;
        extras.rolloverReadingIds = QSet<QString>(rollovers.cbegin(), rollovers.cend());
        const QList<zx::ReadingRow> rows = zx::computeReadingRows(queryRows(meter, readings), true, extras);
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(QStringList(rows[i].Daten_ID) + rows[i].cells, expected[i]);
            // The kind is taken from the fixture keys: IDs starting with ZW are exchange rows and
            // all others are readings.
            QCOMPARE(rows[i].kind, expected[i][0].startsWith(QStringLiteral("ZW")) ? zx::ReadingRow::Exchange
                                                                                   : zx::ReadingRow::Reading);
        }

        zx::MeterCalcFields fields;
        fields.ZaehlerTyp = meter[0].toInt();
        fields.AnfangsStand = meter[3];
        // MeterCalcFields holds the start date in shown form, so the stored ISO date is converted
        // first; an empty date stays empty.
        fields.AnfangsDatum = QDate::fromString(meter[4], QStringLiteral("yyyy-MM-dd")).toString("dd.MM.yyyy");
        fields.Kosten = meter[5];
        // The unit is fixed here because the reading fixtures have no unit column; every expected
        // summary of this slot is in m³ and €.
        fields.Einheit = QStringLiteral("m³");
        QCOMPARE(zx::computeReadingSummary(fields, rows, QStringLiteral("€")).text, summary);
    }

    // An exchange is shown even without readings, as long as extras.meter supplies the meter. Its
    // consumption is 1030 - 1000 = 30 over the 30 days from the start.
    void exchangeOfAMeterWithoutReadingsIsShown()
    {
        zx::ReadingExtras extras;
        extras.exchanges = exchangeRecords({{"ZW1", "2024-01-31", "1030", "0"}});
        // A dummy reading is used only to obtain a ReadingQueryRow carrying kWater's meter
        // columns.
        zx::ReadingQueryRow meter = queryRows(kWater, {{"", "", ""}}).constFirst();
        extras.meter = meter;
        // Empty query and costs off, so the single row has the five cells of the cost-less layout.
        const QList<zx::ReadingRow> rows = zx::computeReadingRows({}, false, extras);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].cells,
                 QStringList({"31.01.2024", "1030,0", "30,0", "30,0", "Zählerwechsel: alt 1030 → neu 0"}));
    }

    // These fixtures list the meter fields in MeterCalcFields order with Einheit added; summary()
    // reorders them into query order.
    void summary_data()
    {
        // Meter fields: ZaehlerTyp, Zusatzzahl, Brennwert, AnfangsStand, Einheit, Kosten, AnfangsDatum (shown).
        QTest::addColumn<QStringList>("meter");
        QTest::addColumn<QList<QStringList>>("readings"); // Datum (stored), Stand
        QTest::addColumn<bool>("withCosts");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");

        // With a price of 2, the year fixture gives 1365 - 1000 = 365 in the 365 days to
        // 31.12.2024. That is 30 a month at 60,00 and 365 a year at 730,00.
        const QStringList water{"0", "", "", "1000", "m³", "2", "01.01.2024"};
        const QList<QStringList> year{{"2024-01-31", "1030"}, {"2024-12-31", "1365"}};
        const QString withPrice = QStringLiteral("Ø Gesamtverbrauch  Monat: 30,0 m³  (60,00 €)  /  Jahr: 365,0 m³  "
                                                 "(730,00 €)");
        QTest::newRow("general meter") << water << year << true << int(zx::ReadingSummary::Summary) << withPrice;
        // The summary takes costs from the meter's price, not from the table's cost columns, so
        // the text is unchanged.
        QTest::newRow("costs not shown, summary still with costs")
            << water << year << false << int(zx::ReadingSummary::Summary) << withPrice;
        QTest::newRow("meter without price") << QStringList{"0", "", "", "1000", "m³", "", "01.01.2024"} << year << true
                                             << int(zx::ReadingSummary::Summary)
                                             << QStringLiteral("Ø Gesamtverbrauch  Monat: 30,0 m³  /  Jahr: 365,0 m³");
        // 10 m³ x 0,95 x 11,2 = 106,4 kWh in 30 days, and 106,4 x 365 / 30 = 1294,53 a year. The
        // text switches to kWh although Einheit is m³.
        QTest::newRow("gas meter in kWh")
            << QStringList{"1", "0,95", "11,2", "100", "m³", "", "01.01.2024"}
            << QList<QStringList>{{"2024-01-31", "110"}} << true << int(zx::ReadingSummary::Summary)
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 106,40 kWh  /  Jahr: 1294,53 kWh");
        // The last reading enters as 1,0, the start as 0.06: 0,94 in 365 days, shown as 0,9 a
        // year. With the stored 1.04 it would be 0,98, shown as 1,0.
        QTest::newRow("last reading enters as shown")
            << QStringList{"0", "", "", "0.06", "m³", "", "01.01.2023"} << QList<QStringList>{{"2024-01-01", "1.04"}}
            << true << int(zx::ReadingSummary::Summary)
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 0,1 m³  /  Jahr: 0,9 m³");
        // Only the start and the latest reading count: 30 in 30 days, 365 a year.
        QTest::newRow("an early first reading does not matter")
            << QStringList{"0", "", "", "1000", "m³", "", "01.01.2024"}
            << QList<QStringList>{{"2023-12-02", "1010"}, {"2024-01-31", "1030"}} << true
            << int(zx::ReadingSummary::Summary)
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 30,0 m³  /  Jahr: 365,0 m³");
        // When the only reading lies before the start, the outcome is StartDateError, not NoData.
        QTest::newRow("only reading before the start date")
            << water << QList<QStringList>{{"2023-12-15", "1010"}} << true << int(zx::ReadingSummary::StartDateError)
            << QStringLiteral("Keine Daten vorhanden");
        // Reading on the start date: nothing to average over, and no reading lies before the start.
        QTest::newRow("last reading on the start date")
            << water << QList<QStringList>{{"2024-01-01", "1010"}} << true << int(zx::ReadingSummary::NoData)
            << QStringLiteral("Keine Daten vorhanden");
        // The last reading decides: when it is on the start date the outcome is NoData, even with
        // an earlier reading before the start.
        QTest::newRow("earlier reading before, last one on the start date")
            << water << QList<QStringList>{{"2023-12-15", "990"}, {"2024-01-01", "1010"}} << true
            << int(zx::ReadingSummary::NoData) << QStringLiteral("Keine Daten vorhanden");
        QTest::newRow("no readings") << water << QList<QStringList>{} << true << int(zx::ReadingSummary::NoData)
                                     << QStringLiteral("Keine Daten vorhanden");
        QTest::newRow("meter without start date")
            << QStringList{"0", "", "", "1000", "m³", "2", ""} << year << true << int(zx::ReadingSummary::NoData)
            << QStringLiteral("Keine Daten vorhanden");
        QTest::newRow("latest reading without date")
            << water << QList<QStringList>{{"", "1030"}} << true << int(zx::ReadingSummary::NoData)
            << QStringLiteral("Keine Daten vorhanden");
    }
    // Builds the table from the fixture and the summary from the same fields. It compares the
    // outcome as an int together with the text.
    void summary()
    {
        QFETCH(QStringList, meter);
        QFETCH(QList<QStringList>, readings);
        QFETCH(bool, withCosts);
        QFETCH(int, outcome);
        QFETCH(QString, text);

        zx::MeterCalcFields fields;
        fields.ZaehlerTyp = meter[0].toInt();
        fields.Zusatzzahl = meter[1];
        fields.Brennwert = meter[2];
        fields.AnfangsStand = meter[3];
        fields.Einheit = meter[4];
        fields.Kosten = meter[5];
        fields.AnfangsDatum = meter[6];
        QList<QStringList> withIds;
        for (const QStringList &r : readings)
            withIds.append({QStringLiteral("DT"), r[0], r[1]});
        // Meter columns reordered to the query order: type, Zusatzzahl, Brennwert, start stand,
        // start date, price.
        const QStringList queryMeter{meter[0], meter[1], meter[2], meter[3], meter[6], meter[5]};
        const auto rows = zx::computeReadingRows(queryRows(queryMeter, withIds), withCosts);

        const zx::ReadingSummary summary = zx::computeReadingSummary(fields, rows, QStringLiteral("€"));
        QCOMPARE(int(summary.outcome), outcome);
        QCOMPARE(summary.text, text);
    }
};

// Runs the tests without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestReadingTable)
#include "test_reading_table.moc"
