/*
 * Checks `zx::Decimal`, an exact decimal type: reading text in stored form with a dot or display
 * form with a comma, showing it with a fixed number of decimals and a comma, rounding half away
 * from zero, and exact sums, products and quotients. `readAndShow` takes one row per input and
 * either expects a refusal or compares the display text. `arithmetic` builds values from text and
 * compares their stored form, which uses a dot.
 */
#include "calc/decimal.h"

#include <QTest>

using zx::Decimal;

// Exact decimal figures: what binary floating point gets wrong must come out right here.
class TestDecimal : public QObject
{
    Q_OBJECT
private slots:
    void readAndShow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        // An empty expected display means `fromText` must return no value.
        QTest::addColumn<QString>("display"); // empty: refused
        auto row = [](const char *name, const char *text, int decimals, const char *display) {
            QTest::newRow(name) << QString::fromUtf8(text) << decimals << QString::fromUtf8(display);
        };
        row("stored form", "12345.6", 1, "12345,6");
        row("display form with blanks", " 12345,6 ", 2, "12345,60");
        row("half away from zero", "2.675", 2, "2,68");
        row("negative half away", "-0.125", 2, "-0,13");
        // -0.004 rounds to zero and is shown without a minus sign.
        row("rounds to zero without sign", "-0.004", 2, "0,00");
        row("leading separator", ",5", 1, "0,5");
        row("seventh decimal rounds the sixth", "0.0000005", 6, "0,000001");
        row("many decimals", "1.23456749999", 6, "1,234567");
        row("exponent", "1,5e3", 0, "1500");
        row("whole number, no decimals", "7", 0, "7");
        row("empty", "", 0, "");
        row("word", "abc", 0, "");
        // A dot and a comma together are refused rather than read as a thousands separator.
        row("thousands separators", "1.234,5", 1, "");
        row("two signs", "--1", 0, "");
        // Thirteen integer digits are refused; twelve integer digits with six decimals is the top
        // shown as accepted.
        row("too large", "1000000000000", 0, "");
        row("largest accepted", "999999999999.999999", 6, "999999999999,999999");
    }
    void readAndShow()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(QString, display);
        const auto value = Decimal::fromText(text);
        QCOMPARE(value.has_value(), !display.isEmpty());
        if (value)
            QCOMPARE(value->toDisplay(decimals), display);
    }

    void arithmetic()
    {
        // Dereferences the optional unchecked, so it is only fed texts known to parse.
        const auto d = [](const char *text) { return *Decimal::fromText(QString::fromLatin1(text)); };
        // 0.1 + 0.2 is 0.3 exactly, and 100.35 - 100.10 is a half that rounds up.
        QCOMPARE((d("0.1") + d("0.2")).toStored(6), QStringLiteral("0.300000"));
        // 100.35 - 100.10 is exactly 0.25, which rounds half away to 0.3.
        QCOMPARE((d("100.35") - d("100.10")).toStored(1), QStringLiteral("0.3"));
        // 1234.5 kWh at 0.2899 EUR: 357.88155 -> 357.88; a standing charge of 120 EUR for 31 of 365 days.
        QCOMPARE(d("1234.5").times(d("0.2899")).toStored(2), QStringLiteral("357.88"));
        // 120 × 31 / 365 = 10.1917808…, cut to six decimals with rounding gives 10.191781.
        QCOMPARE(d("120").scaled(31, 365).toStored(6), QStringLiteral("10.191781"));
        // 120 × 31 / 366 = 10.1639…, and `rounded(2)` gives 10.16.
        QCOMPARE(d("120").scaled(31, 366).rounded(2).toStored(2), QStringLiteral("10.16"));
        QCOMPARE(d("10").dividedBy(d("3")).toStored(6), QStringLiteral("3.333333"));
        QCOMPARE(d("-10").dividedBy(d("3")).toStored(6), QStringLiteral("-3.333333"));
        // 2 / 3 = 0.6666… rounds its last kept digit up to 0.666667.
        QCOMPARE(d("2").dividedBy(d("3")).toStored(6), QStringLiteral("0.666667"));
        // Dividing by a default-constructed `Decimal` gives a result stored as 0 instead of
        // failing.
        QCOMPARE(d("5").dividedBy(Decimal()).toStored(0), QStringLiteral("0"));
        QCOMPARE(d("12.345").rounded(2), d("12.35"));
        QCOMPARE(d("-12.345").rounded(2), d("-12.35"));
        QVERIFY(d("1.5") < d("1.50001"));
        // `fromDouble` gives the decimal 0.1 and 2.675, not the nearby binary values, so 2.675
        // still rounds up to 2.68.
        QCOMPARE(Decimal::fromDouble(0.1)->toStored(6), QStringLiteral("0.100000"));
        QCOMPARE(Decimal::fromDouble(2.675)->toStored(2), QStringLiteral("2.68"));
        // A double beyond the decimal's range gives no value.
        QVERIFY(!Decimal::fromDouble(1e300));
    }
};

QTEST_GUILESS_MAIN(TestDecimal)
#include "test_decimal.moc"
