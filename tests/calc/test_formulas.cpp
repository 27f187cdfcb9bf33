/*
 * Checks the text-in, text-out meter formulas in one data-driven slot. Each row names an
 * operation, its argument strings, a day count (0 where the formula takes none) and the expected
 * display string, where an empty string means the formula refused its input. The test slot
 * dispatches on the operation name to the matching `zx` function, so a new formula needs both rows
 * and a branch there.
 */
#include "calc/formulas.h"

#include <QTest>

// Every formula in one table: the operation, its text arguments, the day count where it takes one.
class TestFormulas : public QObject
{
    Q_OBJECT
private slots:
    void formulas_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *op, const QStringList &args, int days, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(op) << args << days << QString::fromUtf8(expected);
        };

        // The consumption is the second reading minus the first: 12345.6 - 12300.1 = 45.5, shown
        // with one decimal, with either decimal separator accepted.
        row("consumption, mixed forms", "consumption", {"12300.1", "12345,6"}, 0, "45,5");
        row("consumption negative as is", "consumption", {"100", "90"}, 0, "-10,0");
        // 0 - (-12.25) gives -12.25 as written, and the half rounds away to -12,3.
        row("consumption negative half away", "consumption", {"0", "-12,25"}, 0, "-12,3");
        // 1 - 1.02 = -0.02 rounds to zero, shown without a sign.
        row("consumption no minus zero", "consumption", {"1,02", "1"}, 0, "0,0");
        row("consumption empty previous", "consumption", {"", "1"}, 0, "");
        row("consumption word", "consumption", {"12300,1", "abc"}, 0, "");
        row("consumption thousands separator", "consumption", {"1.234,5", "1300"}, 0, "");
        // Readings outside the decimal range make the result empty.
        row("consumption overflow", "consumption", {"-1e308", "1e308"}, 0, "");

        // (110 - 100) × 0.95 × 11.2 = 106.4, shown with two decimals.
        row("gas kWh", "gasKwh", {"100", "110", "0,95", "11,2"}, 0, "106,40");
        row("gas kWh stored forms", "gasKwh", {"100.0", "110.0", "0.95", "11.2"}, 0, "106,40");
        row("gas kWh no factor", "gasKwh", {"100", "110", "", "11,2"}, 0, "");
        row("gas kWh bad calorific value", "gasKwh", {"100", "110", "0,95", "x"}, 0, "");

        row("monthly over 30 days", "monthly", {"45,5"}, 30, "45,5");
        // The monthly average scales to 30 days: 45.5 × 30 / 15 = 91.0.
        row("monthly over 15 days", "monthly", {"45,5"}, 15, "91,0");
        // A day count of zero or less, or a consumption of zero or less, gives "0" without
        // decimals rather than an empty result.
        row("monthly over 0 days", "monthly", {"45,5"}, 0, "0");
        row("monthly negative days", "monthly", {"45,5"}, -5, "0");
        row("monthly negative consumption", "monthly", {"-3,0"}, 30, "0");
        row("monthly zero consumption", "monthly", {"0"}, 30, "0");
        // 10.5 × 30 / 60 = 5.25, and the half rounds up to 5,3.
        row("monthly half rounds up", "monthly", {"10,5"}, 60, "5,3");
        row("monthly empty", "monthly", {""}, 30, "");

        row("yearly over 365 days", "yearly", {"100"}, 365, "100,0");
        // The yearly average scales to 365 days: 30 × 365 / 30 = 365.0.
        row("yearly over 30 days", "yearly", {"30"}, 30, "365,0");
        row("yearly negative consumption", "yearly", {"-1"}, 365, "0");
        row("yearly over 0 days", "yearly", {"100"}, 0, "0");
        row("yearly word", "yearly", {"x"}, 365, "");

        // The consumption is already in kWh: the factors are not applied again.
        row("gas monthly over 30 days", "gasMonthly", {"106,40", "0,95", "11,2"}, 30, "106,40");
        row("gas monthly over 15 days", "gasMonthly", {"106,40", "0,95", "11,2"}, 15, "212,80");
        // 106.4 × 30 / 7 = 456.0, kept at two decimals like the gas figures.
        row("gas monthly over 7 days", "gasMonthly", {"106,40", "0,95", "11,2"}, 7, "456,00");
        row("gas monthly over 0 days", "gasMonthly", {"106,40", "0,95", "11,2"}, 0, "0");
        row("gas monthly negative", "gasMonthly", {"-5", "0,95", "11,2"}, 30, "0");
        // The factors must still parse even though they are not applied.
        row("gas monthly no factor", "gasMonthly", {"106,40", "", "11,2"}, 30, "");
        row("gas monthly no consumption", "gasMonthly", {"", "0,95", "11,2"}, 30, "");
        row("gas yearly over 365 days", "gasYearly", {"106,40", "0,95", "11,2"}, 365, "106,40");
        // 106.4 × 365 / 30 = 1294.533…, shown as 1294,53.
        row("gas yearly over 30 days", "gasYearly", {"106,40", "0,95", "11,2"}, 30, "1294,53");
        row("gas yearly zero", "gasYearly", {"0", "0,95", "11,2"}, 30, "0");
        row("gas yearly bad calorific value", "gasYearly", {"106,40", "0,95", "?"}, 30, "");

        // 45.5 × 0.2835 = 12.89925, rounded to two decimals as 12,90.
        row("cost", "cost", {"45,5", "0,2835"}, 0, "12,90");
        // 45.5 × 0.25 = 11.375, whose half rounds away to 11,38; the price may be given in stored
        // form.
        row("cost half away", "cost", {"45,5", "0.25"}, 0, "11,38");
        // Unlike the averages, a negative cost keeps its sign, and a zero cost is shown as 0,00.
        row("cost negative", "cost", {"-10", "0,5"}, 0, "-5,00");
        row("cost zero", "cost", {"0", "0,3"}, 0, "0,00");
        row("cost no price", "cost", {"45,5", ""}, 0, "");
        row("cost no amount", "cost", {"", "0,2"}, 0, "");
    }
    void formulas()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, args);
        QFETCH(int, days);
        QFETCH(QString, expected);
        QString result;
        // Operations are compared as `QString` against UTF-16 literals, and any name not listed
        // here fails the row.
        if (op == u"consumption")
            result = zx::consumption(args[0], args[1]);
        else if (op == u"gasKwh")
            result = zx::gasConsumptionKwh(args[0], args[1], args[2], args[3]);
        else if (op == u"monthly")
            result = zx::monthlyAverage(args[0], days);
        else if (op == u"yearly")
            result = zx::yearlyAverage(args[0], days);
        else if (op == u"gasMonthly")
            result = zx::gasMonthlyAverage(args[0], args[1], args[2], days);
        else if (op == u"gasYearly")
            result = zx::gasYearlyAverage(args[0], args[1], args[2], days);
        else if (op == u"cost")
            result = zx::cost(args[0], args[1]);
        else
            QFAIL("unknown operation");
        QCOMPARE(result, expected);
    }
};

QTEST_GUILESS_MAIN(TestFormulas)
#include "test_formulas.moc"
