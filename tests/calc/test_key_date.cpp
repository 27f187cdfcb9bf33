/*
 * Checks keyDateValue on one fixed meter series. Each data row names a day and expects a source,
 * the bracketing from and to dates and stands, and a daily rate, all compared as three-decimal
 * stored text. A separate case checks that a projection past the last reading takes its rate only
 * from the 365 days before that reading.
 */
#include "calc/key_date.h"

#include <QTest>

// Registers ValueSource so it can serve as a QTest column type and as a QFETCH target in
// value_data and value.
Q_DECLARE_METATYPE(zx::ValueSource)

namespace {

// Start 31.12.2023 at 1000; readings 31.01.2024 at 1310, 01.03.2024 at 1600 (10 a day to the
// end of January, 290 over the 30 days to 01.03.).
zx::MeterSeries series()
{
    zx::MeterSeriesInput input;
    input.startDate = QDate(2023, 12, 31);
    input.startStand = zx::Decimal::fromInt(1000);
    input.readings = {{QStringLiteral("D1"), QDate(2024, 1, 31), zx::Decimal::fromInt(1310)},
                      {QStringLiteral("D2"), QDate(2024, 3, 1), zx::Decimal::fromInt(1600)}};
    // series() builds a fresh series on every call, so the data rows of value share no state.
    return zx::buildMeterSeries(input);
}

} // namespace

class TestKeyDate : public QObject
{
    Q_OBJECT
private slots:
    void value_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<zx::ValueSource>("source");
        QTest::addColumn<QString>("stand");
        QTest::addColumn<QDate>("fromDate");
        QTest::addColumn<QString>("fromStand");
        QTest::addColumn<QDate>("toDate");
        QTest::addColumn<QString>("toStand");
        QTest::addColumn<QString>("daily");

        // A day that is itself a reading day gives Abgelesen with only the from side set, to that
        // reading: toDate stays invalid and the to stand and the daily rate are zero.
        QTest::newRow("on a reading") << QDate(2024, 1, 31) << zx::ValueSource::Abgelesen << "1310.000"
                                      << QDate(2024, 1, 31) << "1310.000" << QDate() << "0.000"
                                      << "0.000";
        // 1310 + 290 x 14 / 30 = 1445,333...
        QTest::newRow("between two") << QDate(2024, 2, 14) << zx::ValueSource::Interpoliert << "1445.333"
                                     << QDate(2024, 1, 31) << "1310.000" << QDate(2024, 3, 1) << "1600.000"
                                     << "0.000";
        // 30.12.2023 lies before the start day, so the source is None, every date is invalid and
        // every figure is zero.
        QTest::newRow("before the first")
            << QDate(2023, 12, 30) << zx::ValueSource::None << "0.000" << QDate() << "0.000" << QDate() << "0.000"
            << "0.000";
        // The 61 days since the start used 600: 1600 + 600 x 10 / 61 = 1698,360...
        QTest::newRow("after the last") << QDate(2024, 3, 11) << zx::ValueSource::Hochgerechnet << "1698.361"
                                        << QDate(2023, 12, 31) << "0.000" << QDate(2024, 3, 1) << "1600.000"
                                        << "9.836";
    }

    void value()
    {
        QFETCH(QDate, date);
        QFETCH(zx::ValueSource, source);
        QFETCH(QString, stand);
        QFETCH(QDate, fromDate);
        QFETCH(QString, fromStand);
        QFETCH(QDate, toDate);
        QFETCH(QString, toStand);
        QFETCH(QString, daily);
        const zx::KeyDateValue v = zx::keyDateValue(series(), date);
        QCOMPARE(v.source, source);
        QCOMPARE(v.date, date);
        // Figures are compared as text at three decimals, which rounds: 1600 + 6000 / 61 =
        // 1698.3606... shows as 1698.361, and 600 / 61 = 9.8360... shows as 9.836.
        QCOMPARE(v.stand.toStored(3), stand);
        QCOMPARE(v.fromDate, fromDate);
        QCOMPARE(v.fromStand.toStored(3), fromStand);
        QCOMPARE(v.toDate, toDate);
        QCOMPARE(v.toStand.toStored(3), toStand);
        QCOMPARE(v.dailyConsumption.toStored(3), daily);
    }

    void projectionTakesTheLast365Days()
    {
        // Two years of readings: the rate is that of the 365 days before the latest reading.
        zx::MeterSeriesInput input;
        input.startDate = QDate(2022, 1, 1);
        input.startStand = zx::Decimal::fromInt(0);
        input.readings = {{QStringLiteral("D1"), QDate(2023, 1, 1), zx::Decimal::fromInt(3650)},
                          {QStringLiteral("D2"), QDate(2024, 1, 1), zx::Decimal::fromInt(4380)}};
        const zx::KeyDateValue v = zx::keyDateValue(zx::buildMeterSeries(input), QDate(2024, 1, 11));
        QCOMPARE(v.source, zx::ValueSource::Hochgerechnet);
        QCOMPARE(v.fromDate, QDate(2023, 1, 1));
        // Over all 730 days the rate would be 4380 / 730 = 6. The 365 days from 01.01.2023 to
        // 01.01.2024 give 730 / 365 = 2, and ten days past the reading that yields 4380 + 2 x 10 =
        // 4400.
        QCOMPARE(v.dailyConsumption.toStored(3), QStringLiteral("2.000"));
        QCOMPARE(v.stand.toStored(3), QStringLiteral("4400.000"));
    }
};

QTEST_GUILESS_MAIN(TestKeyDate)
#include "test_key_date.moc"
