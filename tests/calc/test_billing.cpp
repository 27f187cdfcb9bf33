/*
 * Checks the billing arithmetic. Price and advance rows are read into periods, and an interval's
 * consumption and cost are split by days over the prices in force. Yearly standing charges are
 * prorated by the days of each calendar year, and a billing period is found from a start day and
 * month. computeMeterBill combines a reading series, prices, advances and a due day into stands,
 * costs and a difference, with a forecast while the period runs, and sumObjectBill adds bills per
 * unit. The helpers turn short "date=value" strings into these inputs, and amounts are compared as
 * two-decimal texts with a comma.
 */
#include "calc/billing.h"

#include <QTest>

using zx::Decimal;

namespace {

// Returns the parsed value of a literal. The optional from fromText is dereferenced directly, so
// every literal passed here has to parse.
Decimal dec(const char *text)
{
    return *Decimal::fromText(QString::fromUtf8(text));
}

// Parses ISO dates such as "2024-03-01"; any other form gives an invalid QDate.
QDate day(const char *text)
{
    return QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
}

// "2024-01-01=0; 2025-01-01=3660": readings by date.
zx::MeterSeries series(const QString &fixture)
{
    // Each ';'-separated item is trimmed and split at '=' into an ISO date and a stand. The
    // readings get the ids DT1, DT2 and so on in the order given, and buildMeterSeries makes the
    // series from them. Every item must contain '=', since parts[1] is read directly.
    zx::MeterSeriesInput input;
    int n = 0;
    for (const QString &item : fixture.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split(QLatin1Char('='));
        input.readings.append(
            {QStringLiteral("DT%1").arg(++n), QDate::fromString(parts[0], Qt::ISODate), *Decimal::fromText(parts[1])});
    }
    return zx::buildMeterSeries(input);
}

// "2020-01-01=0.30/120; 2024-07-01=0.40/120": Arbeitspreis/Grundpreis from a day.
QList<zx::PricePeriod> prices(const QString &fixture)
{
    // Each item is "date=Arbeitspreis" with an optional "/Grundpreis". A missing Grundpreis stays
    // an empty string, which the bills below treat as no standing charge (standing 0,00). The rows
    // go through tariffsFromRows like stored rows, so an item that function finds damaged is
    // simply absent from the returned prices.
    QList<zx::TariffRow> rows;
    for (const QString &item : fixture.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split(QLatin1Char('='));
        const QStringList amounts = parts[1].split(QLatin1Char('/'));
        rows.append({QString(), parts[0], amounts[0], amounts.value(1), QString()});
    }
    return zx::tariffsFromRows(rows, {}).prices;
}

// Advance items are "date=Betrag". They go through tariffsFromRows with no price rows, and only
// the advance periods are kept.
QList<zx::AdvancePeriod> advances(const QString &fixture)
{
    QList<zx::AdvanceRow> rows;
    for (const QString &item : fixture.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split(QLatin1Char('='));
        rows.append({QString(), parts[0], parts[1]});
    }
    return zx::tariffsFromRows({}, rows).advances;
}

// Formats with two decimals and a decimal comma, so 1282 becomes "1282,00", a credit becomes
// "-45,00" and 100,327869 becomes "100,33", matching the expected columns.
QString cents(Decimal d)
{
    return d.toDisplay(2);
}

} // namespace

class TestBilling : public QObject
{
    Q_OBJECT
private slots:
    void splitCostOverPriceChange()
    {
        // 01.01. to 01.03.2024 is 60 days: January 31, February 29 (leap year).
        // 600 kWh: 600 x 31/60 = 310 at 0,30 = 93,00; 290 at 0,40 = 116,00; together 209,00.
        const auto parts = zx::splitCost(day("2024-01-01"), day("2024-03-01"), dec("600"),
                                         prices(QStringLiteral("2020-01-01=0.30; 2024-02-01=0.40")));
        // The first price began in 2020, long before the interval, so its part starts at
        // 01.01.2024 and ends at the change on 01.02. Each price in force gives one part with its
        // own day count.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].days, 31);
        QCOMPARE(parts[0].consumption, dec("310"));
        QCOMPARE(parts[0].cost, dec("93"));
        QCOMPARE(parts[1].days, 29);
        QCOMPARE(parts[1].consumption, dec("290"));
        QCOMPARE(parts[1].cost, dec("116"));
        // intervalCost is the sum of the parts' costs: 93 + 116 = 209.
        QCOMPARE(*zx::intervalCost(day("2024-01-01"), day("2024-03-01"), dec("600"),
                                   prices(QStringLiteral("2020-01-01=0.30; 2024-02-01=0.40"))),
                 dec("209"));
        // Without any price period there is no cost at all: the optional is empty rather than
        // zero.
        QVERIFY(!zx::intervalCost(day("2024-01-01"), day("2024-03-01"), dec("600"), {}));
    }

    void splitCostPartsAddUp()
    {
        // 100 over 3 days of three prices: 33,333333 + 33,333333 + the rest 33,333334.
        const auto parts = zx::splitCost(day("2024-01-01"), day("2024-01-04"), dec("100"),
                                         prices(QStringLiteral("2024-01-01=1; 2024-01-02=1; 2024-01-03=1")));
        QCOMPARE(parts.size(), 3);
        // The parts are added with exact Decimal arithmetic and compared against 100, so the split
        // must neither lose nor gain anything in rounding. Each price here starts on a day inside
        // the interval, which gives one part per day.
        QCOMPARE(parts[0].consumption + parts[1].consumption + parts[2].consumption, dec("100"));
    }

    void standingCharge_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("expected");
        // 01.03.2024 to 01.01.2025: 306 days of a leap year: 120 x 306/366 = 100,327869 -> 100,33
        // (the same days of a common year would be 120 x 306/365 = 100,60).
        QTest::newRow("Schaltjahr anteilig") << "2024-03-01"
                                             << "2025-01-01"
                                             << "2020-01-01=0/120"
                                             << "100,33";
        // 01.03.2023 to 01.01.2024 is also 306 days, so the only difference from the row above is
        // dividing by 365 instead of 366.
        QTest::newRow("Gemeinjahr anteilig") << "2023-03-01"
                                             << "2024-01-01"
                                             << "2020-01-01=0/120"
                                             << "100,60";
        // 01.07.2023 to 01.07.2024: 184 days of 2023 (120 x 184/365 = 60,493151) and 182 days of
        // 2024 (120 x 182/366 = 59,672131): 120,165282 -> 120,17.
        QTest::newRow("über den Jahreswechsel") << "2023-07-01"
                                                << "2024-07-01"
                                                << "2020-01-01=0/120"
                                                << "120,17";
        // A whole leap year is the whole yearly charge.
        QTest::newRow("ganzes Schaltjahr") << "2024-01-01"
                                           << "2025-01-01"
                                           << "2020-01-01=0/120"
                                           << "120,00";
        // Grundpreis 120 until 30.06.2024 (182 days: 59,672131), 180 from 01.07. (184 days:
        // 180 x 184/366 = 90,491803): 150,163934 -> 150,16.
        QTest::newRow("Preiswechsel") << "2024-01-01"
                                      << "2025-01-01"
                                      << "2020-01-01=0/120; 2024-07-01=0/180"
                                      << "150,16";
    }
    // The parts' costs are summed unrounded and rounded to cents only once. In the year-change
    // row, 60,493151 + 59,672131 gives 120,17, whereas rounding each part first would give 60,49 +
    // 59,67 = 120,16.
    void standingCharge()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, priceText);
        QFETCH(QString, expected);
        Decimal sum;
        for (const zx::CostPart &p : zx::standingCharge(QDate::fromString(from, Qt::ISODate),
                                                        QDate::fromString(to, Qt::ISODate), prices(priceText)))
            sum += p.cost;
        QCOMPARE(cents(sum), expected);
    }

    // billingPeriodOf returns as start the latest occurrence of the start day and month on or
    // before the given day, and as next the same date a year on. A day equal to the start date
    // begins a new period. A start of 29.02. falls back to 28.02. in a common year, while next
    // lands on 29.02.2024.
    void billingPeriod_data()
    {
        QTest::addColumn<QString>("dayText");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("next");
        QTest::newRow("Kalenderjahr") << "2024-05-05" << 1 << 1 << "2024-01-01"
                                      << "2025-01-01";
        QTest::newRow("ab 15.06., vor dem Stichtag") << "2024-03-01" << 15 << 6 << "2023-06-15"
                                                     << "2024-06-15";
        QTest::newRow("ab 15.06., am Stichtag") << "2024-06-15" << 15 << 6 << "2024-06-15"
                                                << "2025-06-15";
        QTest::newRow("ab 29.02. im Gemeinjahr") << "2023-03-01" << 29 << 2 << "2023-02-28"
                                                 << "2024-02-29";
    }
    void billingPeriod()
    {
        QFETCH(QString, dayText);
        QFETCH(int, startDay);
        QFETCH(int, startMonth);
        QFETCH(QString, start);
        QFETCH(QString, next);
        const auto p = zx::billingPeriodOf(QDate::fromString(dayText, Qt::ISODate), startDay, startMonth);
        QCOMPARE(p.start, QDate::fromString(start, Qt::ISODate));
        QCOMPARE(p.next, QDate::fromString(next, Qt::ISODate));
    }

    // Each row bills one meter over one year from periodStart. Consumption and costs are compared
    // after rounding to cents, and a stand is compared as its source word followed by its value.
    void meterBill_data()
    {
        QTest::addColumn<QString>("readings");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("advanceText");
        QTest::addColumn<int>("dueDay");
        QTest::addColumn<QString>("gasFactor"); // empty: not a gas meter
        QTest::addColumn<QString>("periodStart");
        QTest::addColumn<QString>("startText"); // source and stand
        QTest::addColumn<QString>("endText");
        // consumption is in the billed unit. For the gas row it is the m³ difference times
        // gasFactor: 1000 x 9,975 = 9975.
        QTest::addColumn<QString>("consumption");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("standing");
        // total is the energy cost plus the standing charge, rounded once: 200 + 120,165282 =
        // 320,165282 gives 320,17.
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("advancesSum");
        // difference is total minus advancesSum, and a negative value is a credit: 915,00 - 960,00
        // = -45,00.
        QTest::addColumn<QString>("difference");

        // 10 kWh a day over 2024. 01.01.-30.06. (182 days) 1820 x 0,30 = 546,00; 01.07.-31.12.
        // (184 days) 1840 x 0,40 = 736,00: 1282,00, no advances.
        QTest::newRow("Preiswechsel im Ableseintervall") << "2024-01-01=0; 2025-01-01=3660"
                                                         << "2020-01-01=0.30; 2024-07-01=0.40"
                                                         << "" << 1 << ""
                                                         << "2024-01-01"
                                                         << "abgelesen 0,00"
                                                         << "abgelesen 3660,00"
                                                         << "3660,00"
                                                         << "1282,00"
                                                         << "0,00"
                                                         << "1282,00"
                                                         << "0,00"
                                                         << "1282,00";
        // Billed from 01.07.: 1000 x 0,20 = 200,00; standing charge 60,493151 + 59,672131 =
        // 120,165282; total 320,165282 -> 320,17.
        QTest::newRow("Grundpreis über den Jahreswechsel") << "2023-07-01=0; 2024-07-01=1000"
                                                           << "2020-01-01=0.20/120"
                                                           << "" << 1 << ""
                                                           << "2023-07-01"
                                                           << "abgelesen 0,00"
                                                           << "abgelesen 1000,00"
                                                           << "1000,00"
                                                           << "200,00"
                                                           << "120,17"
                                                           << "320,17"
                                                           << "0,00"
                                                           << "320,17";
        // A meter put in on 01.03.2024 is billed from then: 306 days of a leap year, 120 x 306/366
        // = 100,327869; 3060 x 0,25 = 765,00; total 865,327869 -> 865,33.
        QTest::newRow("Grundpreis im Schaltjahr anteilig") << "2024-03-01=0; 2025-01-01=3060"
                                                           << "2020-01-01=0.25/120"
                                                           << "" << 1 << ""
                                                           << "2024-01-01"
                                                           << "abgelesen 0,00"
                                                           << "abgelesen 3060,00"
                                                           << "3060,00"
                                                           << "765,00"
                                                           << "100,33"
                                                           << "865,33"
                                                           << "0,00"
                                                           << "865,33";
        // 15.06.2023 to 15.06.2024: 3660 x 0,25 = 915,00; advances on the 1st of 07/2023 to 06/2024:
        // 12 x 80 = 960,00; difference -45,00 (Guthaben).
        QTest::newRow("Abrechnungsbeginn 15.06.") << "2023-06-15=1000; 2024-06-15=4660"
                                                  << "2020-01-01=0.25"
                                                  << "2023-01-01=80" << 1 << ""
                                                  << "2023-06-15"
                                                  << "abgelesen 1000,00"
                                                  << "abgelesen 4660,00"
                                                  << "3660,00"
                                                  << "915,00"
                                                  << "0,00"
                                                  << "915,00"
                                                  << "960,00"
                                                  << "-45,00";
        // No reading on 01.01.2024: 31 of the 62 days from 01.12.2023 to 01.02.2024, 1000 + 620 x
        // 31/62 = 1310; none on 01.01.2025: 31 of 61 days from 01.12.2024, 4310 + 610 x 31/61 =
        // 4620. 3310 x 0,30 = 993,00; standing charge 60,00; total 1053,00.
        QTest::newRow("kein Ablesewert am Stichtag")
            << "2023-12-01=1000; 2024-02-01=1620; 2024-12-01=4310; 2025-01-31=4920"
            << "2020-01-01=0.30/60"
            << "" << 1 << ""
            << "2024-01-01"
            << "interpoliert 1310,00"
            << "interpoliert 4620,00"
            << "3310,00"
            << "993,00"
            << "60,00"
            << "1053,00"
            << "0,00"
            << "1053,00";
        // 1000 m³ x 0,95 x 10,5 = 9975 kWh x 0,10 = 997,50; standing charge 150,00; total
        // 1147,50; 12 x 100 = 1200,00 paid; difference -52,50.
        QTest::newRow("Gaszähler in kWh") << "2024-01-01=100; 2025-01-01=1100"
                                          << "2020-01-01=0.10/150"
                                          << "2020-01-01=100" << 1 << "9.975"
                                          << "2024-01-01"
                                          << "abgelesen 100,00"
                                          << "abgelesen 1100,00"
                                          << "9975,00"
                                          << "997,50"
                                          << "150,00"
                                          << "1147,50"
                                          << "1200,00"
                                          << "-52,50";
        // Due on the 15th: 15.01.-15.04. at 40 (160,00), from 15.05. at 60 (8 x 60 = 480,00):
        // 640,00 against 2000 x 0,30 = 600,00: difference -40,00.
        QTest::newRow("Abschlag ändert sich im Zeitraum") << "2024-01-01=0; 2025-01-01=2000"
                                                          << "2020-01-01=0.30"
                                                          << "2023-01-01=40; 2024-05-15=60" << 15 << ""
                                                          << "2024-01-01"
                                                          << "abgelesen 0,00"
                                                          << "abgelesen 2000,00"
                                                          << "2000,00"
                                                          << "600,00"
                                                          << "0,00"
                                                          << "600,00"
                                                          << "640,00"
                                                          << "-40,00";
    }
    // Builds the meter from the row's data, and the gas flag is set only when a factor is given.
    // Today is 01.01.2030, after the end of every period here, so each bill must be final: status
    // Ok and not running.
    void meterBill()
    {
        QFETCH(QString, readings);
        QFETCH(QString, priceText);
        QFETCH(QString, advanceText);
        QFETCH(int, dueDay);
        QFETCH(QString, gasFactor);
        QFETCH(QString, periodStart);
        zx::BillMeter m;
        m.series = series(readings);
        m.tariffs.prices = prices(priceText);
        m.tariffs.advances = advances(advanceText);
        m.dueDay = dueDay;
        m.gas = !gasFactor.isEmpty();
        if (m.gas)
            m.gasFactor = *Decimal::fromText(gasFactor);
        const QDate start = QDate::fromString(periodStart, Qt::ISODate);
        const zx::MeterBill bill = zx::computeMeterBill(m, {start, start.addYears(1)}, QDate(2030, 1, 1));
        QCOMPARE(int(bill.status), int(zx::MeterBill::Ok));
        QVERIFY(!bill.running);
        // Maps a stand's source to the word used in the data. Any source other than read or
        // interpolated becomes "anders", which can only fail the comparison.
        const auto reading = [](const zx::BillReading &r) -> QString {
            const char *source = r.source == zx::ValueSource::Abgelesen      ? "abgelesen"
                                 : r.source == zx::ValueSource::Interpoliert ? "interpoliert"
                                                                             : "anders";
            return QString::fromUtf8(source) + QLatin1Char(' ') + cents(r.stand);
        };
        QTEST(reading(bill.start), "startText");
        QTEST(reading(bill.end), "endText");
        QTEST(cents(bill.consumption), "consumption");
        QTEST(cents(bill.energyCost), "energy");
        QTEST(cents(bill.standingCost), "standing");
        QTEST(cents(bill.total), "total");
        QTEST(cents(bill.advanceSum), "advancesSum");
        QTEST(cents(bill.difference), "difference");
    }

    void forecast_data()
    {
        QTest::addColumn<QString>("readings");
        // seasonal tells how the rest of the period was estimated. The first row uses the same
        // days of the year before, and the second uses the recent daily average.
        QTest::addColumn<bool>("seasonal");
        // soFar runs from the period start to the last reading, and rest from there to the period
        // end. endStand is the last reading plus rest (5470 + 2750 = 8220, and 600 + 3060 = 3660),
        // and total is (soFar + rest) x 0,30.
        QTest::addColumn<QString>("soFar");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("endStand");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("advanceNeeded");
        // Today 10.04.2024, price 0,30, 100 a month due on the 1st (400,00 paid by today, 8 dues left).
        // Last reading 01.04.2024 at 5470: so far 5470 - 3650 = 1820. The rest of the year is
        // what 01.04.2023 to 01.01.2024 took: 3650 - 900 (01.04.2023: 90 of the 181 days from
        // 01.01. to 01.07.2023 at 10 a day) = 2750. 4570 x 0,30 = 1371,00; difference 171,00;
        // (1371 - 400) / 8 = 121,375 -> 121,38.
        QTest::newRow("gleiche Tage im Vorjahr")
            << "2023-01-01=0; 2023-07-01=1810; 2024-01-01=3650; 2024-04-01=5470" << true << "1820,00"
            << "2750,00"
            << "8220,00"
            << "1371,00"
            << "171,00"
            << "121,38";
        // Only since 01.01.2024: 600 in 60 days, 10 a day for the remaining 306 days = 3060; 3660 x
        // 0,30 = 1098,00; difference -102,00; (1098 - 400) / 8 = 87,25.
        QTest::newRow("Durchschnitt der letzten Tage") << "2024-01-01=0; 2024-03-01=600" << false << "600,00"
                                                       << "3060,00"
                                                       << "3660,00"
                                                       << "1098,00"
                                                       << "-102,00"
                                                       << "87,25";
    }
    void forecast()
    {
        QFETCH(QString, readings);
        zx::BillMeter m;
        m.series = series(readings);
        m.tariffs.prices = prices(QStringLiteral("2020-01-01=0.30"));
        m.tariffs.advances = advances(QStringLiteral("2020-01-01=100"));
        m.dueDay = 1;
        // Today, 10.04.2024, lies inside the 2024 period, so the bill is running and the end stand
        // is projected. With 100 due on the 1st, the dues of 01.01., 01.02., 01.03. and 01.04.
        // count as paid (400,00), and the eight from 01.05. to 01.12. remain.
        const zx::MeterBill bill = zx::computeMeterBill(m, {QDate(2024, 1, 1), QDate(2025, 1, 1)}, QDate(2024, 4, 10));
        QCOMPARE(int(bill.status), int(zx::MeterBill::Ok));
        QVERIFY(bill.running);
        QVERIFY(bill.forecast);
        QTEST(bill.forecast->seasonal, "seasonal");
        QCOMPARE(bill.end.source, zx::ValueSource::Hochgerechnet);
        QTEST(cents(bill.forecast->consumptionSoFar), "soFar");
        QTEST(cents(bill.forecast->consumptionRest), "rest");
        QTEST(cents(bill.end.stand), "endStand");
        QTEST(cents(bill.total), "total");
        QTEST(cents(bill.difference), "difference");
        QCOMPARE(cents(bill.forecast->paidSoFar), QStringLiteral("400,00"));
        QCOMPARE(bill.forecast->remainingDues, 8);
        // advanceNeeded is an optional, and both rows expect a value: (total - paidSoFar) /
        // remainingDues.
        QTEST(cents(*bill.forecast->advanceNeeded), "advanceNeeded");
    }

    void objectSumsElectricityAndGas()
    {
        // Electricity 3660 kWh for 1282,00 and gas 9975 kWh for 1147,50 (the cases above).
        zx::BillMeter power;
        // unit is what sumObjectBill groups by. The gas meter is billed in kWh through its factor,
        // so it shares the electricity meter's unit.
        power.unit = QStringLiteral("kWh");
        power.series = series(QStringLiteral("2024-01-01=0; 2025-01-01=3660"));
        power.tariffs.prices = prices(QStringLiteral("2020-01-01=0.30; 2024-07-01=0.40"));
        zx::BillMeter gas;
        gas.unit = QStringLiteral("kWh");
        gas.gas = true;
        gas.gasFactor = dec("9.975");
        gas.series = series(QStringLiteral("2024-01-01=100; 2025-01-01=1100"));
        gas.tariffs.prices = prices(QStringLiteral("2020-01-01=0.10/150"));
        zx::BillMeter water;
        water.unit = QStringLiteral("m³");
        water.series = series(QStringLiteral("2024-01-01=10; 2025-01-01=60"));
        water.tariffs.prices = prices(QStringLiteral("2020-01-01=2"));
        const zx::BillingPeriod period{QDate(2024, 1, 1), QDate(2025, 1, 1)};
        const QDate today(2030, 1, 1);
        // Bills are added per unit: the gas meter's 9975 kWh joins the electricity meter's 3660
        // kWh. Water in m³ stays apart, with 50 m³ at 2,00 = 100,00. The total adds all three
        // bills, and none of them has advances.
        const zx::ObjectBill o = zx::sumObjectBill(period, {zx::computeMeterBill(power, period, today),
                                                            zx::computeMeterBill(gas, period, today),
                                                            zx::computeMeterBill(water, period, today)});
        QCOMPARE(o.units.size(), 2);
        QCOMPARE(o.units[0].unit, QStringLiteral("kWh"));
        QCOMPARE(cents(o.units[0].consumption), QStringLiteral("13635,00")); // 3660 + 9975
        QCOMPARE(o.units[1].unit, QStringLiteral("m³"));
        QCOMPARE(cents(o.units[1].consumption), QStringLiteral("50,00"));
        QCOMPARE(cents(o.total), QStringLiteral("2529,50")); // 1282,00 + 1147,50 + 100,00
    }

    // Each row damages only TA2, in one way. TA1 is valid, and the advance dated in month 13 is
    // damaged in every row, so every row must count two damaged rows. "01.01.2024" is not an ISO
    // date, 1850 lies outside the accepted dates, and "gleicher Tag" repeats TA1's start of
    // 2020-01-01, where the first row is kept.
    void damagedRowsAreCountedAndLeftOut_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("arbeitspreis");
        QTest::addColumn<QString>("grundpreis");
        QTest::newRow("kein Datum") << "01.01.2024"
                                    << "0.3"
                                    << "0";
        QTest::newRow("Datum außerhalb") << "1850-01-01"
                                         << "0.3"
                                         << "0";
        QTest::newRow("kein Preis") << "2024-01-01"
                                    << "abc"
                                    << "0";
        QTest::newRow("negativer Preis") << "2024-01-01"
                                         << "-0.3"
                                         << "0";
        QTest::newRow("Grundpreis keine Zahl") << "2024-01-01"
                                               << "0.3"
                                               << "x";
        QTest::newRow("gleicher Tag") << "2020-01-01"
                                      << "0.3"
                                      << "0";
    }
    void damagedRowsAreCountedAndLeftOut()
    {
        QFETCH(QString, date);
        QFETCH(QString, arbeitspreis);
        QFETCH(QString, grundpreis);
        // Tariff rows are {id, date, Arbeitspreis, Grundpreis, Lieferant} and advance rows are
        // {id, date, Betrag}, with dates in ISO form.
        const zx::MeterTariffs t = zx::tariffsFromRows(
            {{QStringLiteral("TA1"), QStringLiteral("2020-01-01"), QStringLiteral("0.2"), QStringLiteral("10"), {}},
             {QStringLiteral("TA2"), date, arbeitspreis, grundpreis, {}}},
            {{QStringLiteral("AB1"), QStringLiteral("2020-13-01"), QStringLiteral("10")}});
        // damaged counts the bad rows of both tables together. Only TA1 survives as a price, and
        // no advance remains.
        QCOMPARE(t.damaged, 2);
        QCOMPARE(t.prices.size(), 1);
        QCOMPARE(t.prices[0].id, QStringLiteral("TA1"));
        QVERIFY(t.advances.isEmpty());
    }

    void kostenTodayIsThePriceInForce()
    {
        const auto p = prices(QStringLiteral("2023-01-01=0.30; 2024-07-01=0.4125"));
        // kostenToday returns, as text, the Arbeitspreis of the period in force on the day,
        // counting the period's start day itself. Trailing zeros are dropped, so "0.30" becomes
        // "0.3", and before the first period it returns no value.
        QCOMPARE(*zx::kostenToday(p, QDate(2024, 7, 1)), QStringLiteral("0.4125"));
        QCOMPARE(*zx::kostenToday(p, QDate(2024, 6, 30)), QStringLiteral("0.3"));
        QVERIFY(!zx::kostenToday(p, QDate(2022, 12, 31)));
    }
};

QTEST_GUILESS_MAIN(TestBilling)
#include "test_billing.moc"
