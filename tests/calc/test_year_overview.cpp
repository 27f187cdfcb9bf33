#include "calc/year_overview.h"

#include <QTest>

namespace {

// A meter written as "unit|factor|billing start dd.mm|start date=stand|date=stand|...": the first
// pair is the meter's start, the others its readings. A factor other than 1 makes a gas meter.
zx::YearOverviewMeter meter(const QString &fixture)
{
    const QStringList parts = fixture.split(QLatin1Char('|'));
    zx::YearOverviewMeter m;
    m.id = m.name = parts[0] + QString::number(qHash(fixture));
    m.unit = parts[0];
    m.factor = zx::Decimal::fromText(parts[1]);
    m.gas = m.factor != zx::Decimal::fromInt(1);
    m.billingDay = parts[2].section(QLatin1Char('.'), 0, 0).toInt();
    m.billingMonth = parts[2].section(QLatin1Char('.'), 1, 1).toInt();
    zx::MeterSeriesInput input;
    for (int i = 3; i < parts.size(); ++i) {
        const QDate date = QDate::fromString(parts[i].section(QLatin1Char('='), 0, 0), Qt::ISODate);
        const zx::Decimal stand = *zx::Decimal::fromText(parts[i].section(QLatin1Char('='), 1));
        if (i == 3) {
            input.startDate = date;
            input.startStand = stand;
        } else {
            input.readings.append({QString::number(i), date, stand});
        }
    }
    m.series = zx::buildMeterSeries(input);
    return m;
}

// "2024: 410.0i 580.0i - ... = 990.0": a month's value with "i" when interpolated and "?" when a
// meter of the block has none; "-" for an empty month; the change in per cent after the total.
QString rowText(const zx::YearRow &row, int decimals)
{
    QStringList cells;
    for (const zx::YearCell &c : row.months) {
        if (!c.value) {
            cells << QStringLiteral("-");
            continue;
        }
        cells << c.value->toStored(decimals) + (c.interpolated ? QStringLiteral("i") : QString()) +
                     (c.missingMeters > 0 ? QStringLiteral("?") : QString());
    }
    QString text = QString::number(row.year) + QStringLiteral(": ") + cells.join(QLatin1Char(' '));
    text += QStringLiteral(" = ") + (row.total ? row.total->toStored(decimals) : QStringLiteral("-"));
    if (row.changePercent)
        text += QStringLiteral(" (") + row.changePercent->toStored(1) + QStringLiteral(" %)");
    return text;
}

QStringList overviewText(const zx::YearOverview &overview)
{
    QStringList lines;
    for (const zx::YearBlock &block : overview.blocks) {
        lines << QStringLiteral("[") + block.unit + QStringLiteral("]");
        for (const zx::YearRow &row : block.rows)
            lines << rowText(row, block.decimals);
    }
    return lines;
}

} // namespace

class TestYearOverview : public QObject
{
    Q_OBJECT
private slots:
    void overview_data()
    {
        QTest::addColumn<QStringList>("meters");
        QTest::addColumn<QStringList>("expected");

        // 20 a day from 21.01. to 11.03.: January ends 10 days after the reading (210 + 200),
        // the 29 days of the leap February hold no reading (580); March ends after the last one.
        QTest::newRow("interpolated month ends, leap February without reading")
            << QStringList{"kWh|1|01.01|2023-12-31=0|2024-01-21=210|2024-03-11=1210"}
            << QStringList{"[kWh]", "2024: 410.0i 580.0i - - - - - - - - - - = 990.0"};

        // 2022 starts on 15.11. (December: 100 - 100 x 15 / 46), 2023 at 1 a day, 2024 at 1,5 a
        // day (366 days), 2025 at 2 a day up to 15.02.: February ends after the last reading.
        QTest::newRow("first and last partial year, change against the year before")
            << QStringList{"m³|1|01.01|2022-11-15=0|2022-12-31=100|2023-12-31=465|2024-12-31=1014|2025-02-15=1106"}
            << QStringList{"[m³]", "2022: - - - - - - - - - - - 67.4i = 67.4",
                           "2023: 31.0i 28.0i 31.0i 30.0i 31.0i 30.0i 31.0i 31.0i 30.0i 31.0i 30.0i 31.0i = 365.0",
                           "2024: 46.5i 43.5i 46.5i 45.0i 46.5i 45.0i 46.5i 46.5i 45.0i 46.5i 45.0i 46.5i = 549.0 "
                           "(50.4 %)",
                           "2025: 62.0i - - - - - - - - - - - = 62.0"};

        // Months of the billing year run from the 15th to the 14th. 1 a day to 31.12.2024, 2 a
        // day after: the month 15.12.-14.01. holds 17 + 28.
        QTest::newRow("billing year from 15.06.")
            << QStringList{"m³|1|15.06|2024-06-14=0|2024-12-31=200|2025-06-14=530"}
            << QStringList{"[m³]",
                           "2024: 30.0i 31.0i 31.0i 30.0i 31.0i 30.0i 45.0i 62.0i 56.0i 62.0i 60.0i 62.0i = 530.0"};

        // Readings on the month ends are taken as they are.
        QTest::newRow("readings at month ends") << QStringList{"kWh|1|01.01|2023-12-31=0|2024-01-31=100|2024-02-29=150"}
                                                << QStringList{"[kWh]", "2024: 100.0 50.0 - - - - - - - - - - = 150.0"};

        // Two meters in kWh summed, the one in m³ on its own; the second kWh meter has no
        // February, so that month's sum is partial.
        QTest::newRow("object: summed per unit")
            << QStringList{"kWh|1|01.01|2023-12-31=0|2024-01-31=100|2024-02-29=150",
                           "m³|1|01.01|2023-12-31=10|2024-01-31=15|2024-02-29=22",
                           "kWh|1|01.01|2023-12-31=0|2024-01-31=40"}
            << QStringList{"[kWh]", "2024: 140.0 50.0? - - - - - - - - - - = 190.0", "[m³]",
                           "2024: 5.0 7.0 - - - - - - - - - - = 12.0"};

        // Gas in kWh: m³ x 0,95 x 11,2 = 33,333 x 10,64 = 354,66312.
        QTest::newRow("gas meter in kWh") << QStringList{"kWh|10.64|01.01|2023-12-31=100|2024-01-31=133.333"}
                                          << QStringList{"[kWh]", "2024: 354.66 - - - - - - - - - - - = 354.66"};

        // A reading of a damaged file: the month it ends stays empty, the sums stay sane.
        QTest::newRow("damaged reading leaves its month empty")
            << QStringList{"kWh|1|01.01|2023-12-31=0|2024-01-31=100|2024-02-29=999999999999"}
            << QStringList{"[kWh]", "2024: 100.0 - - - - - - - - - - - = 100.0"};

        // Billing starts differ: the block counts in calendar years.
        QTest::newRow("object: different billing starts give calendar years")
            << QStringList{"m³|1|15.06|2023-12-31=0|2024-01-31=31", "m³|1|01.01|2023-12-31=0|2024-01-31=62"}
            << QStringList{"[m³]", "2024: 93.0 - - - - - - - - - - - = 93.0"};
    }

    void overview()
    {
        QFETCH(QStringList, meters);
        QFETCH(QStringList, expected);
        QList<zx::YearOverviewMeter> list;
        for (const QString &fixture : meters)
            list << meter(fixture);
        QCOMPARE(overviewText(zx::computeYearOverview(list)), expected);
    }

    void billingYearRow()
    {
        const zx::YearOverview o = zx::computeYearOverview({meter("m³|1|15.06|2024-06-14=0|2025-06-14=365")});
        QCOMPARE(o.blocks.size(), 1);
        const zx::YearRow &row = o.blocks[0].rows.value(0);
        QCOMPARE(row.start, QDate(2024, 6, 15));
        QCOMPARE(row.end, QDate(2025, 6, 14));
        QVERIFY(row.complete);
        QCOMPARE(o.blocks[0].monthStart(2024, 8), QDate(2025, 2, 15));
    }

    void monthStartBeyondMonthLength()
    {
        zx::YearBlock block;
        block.billingDay = 31;
        block.billingMonth = 1;
        QCOMPARE(block.monthStart(2024, 1), QDate(2024, 2, 29));
        QCOMPARE(block.monthStart(2025, 1), QDate(2025, 2, 28));
        QCOMPARE(block.monthStart(2024, 11), QDate(2024, 12, 31));
    }

    void meterWithoutReadingsGivesNoRows()
    {
        zx::YearOverviewMeter m;
        m.unit = QStringLiteral("kWh");
        const zx::YearOverview o = zx::computeYearOverview({m});
        QCOMPARE(o.blocks.size(), 1);
        QVERIFY(o.blocks[0].rows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestYearOverview)
#include "test_year_overview.moc"
