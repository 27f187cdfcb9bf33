/*
 * Checks the number-text helpers: switching between the comma display form and the point stored
 * form, readDecimal's strict parse into an optional double, and formatDecimal and formatNumber,
 * which round text or doubles to fixed decimals with a comma and left padding. Table rows cover
 * accepted spellings, refused ones such as infinities, NaN, overflow, grouping and stray
 * characters, and rounding edges such as halves not exact in binary, carries into a new digit and
 * negative zero.
 */
#include "calc/number_text.h"

#include <QTest>

#include <limits>

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void textForms()
    {
        // The stored form trims surrounding blanks and turns the comma into a point; an empty text
        // stays empty.
        QCOMPARE(zx::toStoredForm(QStringLiteral("  1,5 ")), QStringLiteral("1.5"));
        QCOMPARE(zx::toDisplayForm(QStringLiteral("1.5")), QStringLiteral("1,5"));
        // The display form trims tabs as well as blanks.
        QCOMPARE(zx::toDisplayForm(QStringLiteral(" 12345.6\t")), QStringLiteral("12345,6"));
        QCOMPARE(zx::toStoredForm(QString()), QString());
    }

    void readDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // Both the comma and the point are read as the decimal separator.
        QTest::newRow("display form") << "12345,6" << true << 12345.6;
        QTest::newRow("stored form") << "12345.6" << true << 12345.6;
        QTest::newRow("blanks and minus") << "  -1,5 " << true << -1.5;
        QTest::newRow("plus sign") << "+2" << true << 2.0;
        QTest::newRow("exponent") << "1,5e3" << true << 1500.0;
        QTest::newRow("negative exponent") << "1E-2" << true << 0.01;
        QTest::newRow("no integer digits") << ",5" << true << 0.5;
        QTest::newRow("trailing comma") << "5," << true << 5.0;
        // A value too small for a double is read as 0, while one beyond the largest double (the
        // overflow rows) is refused.
        QTest::newRow("underflow is zero") << "1e-400" << true << 0.0;
        QTest::newRow("largest double") << "1,7976931348623157e308" << true << std::numeric_limits<double>::max();
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        // A point and a comma together are refused rather than read as grouping.
        QTest::newRow("thousands separator") << "1.234,5" << false << 0.0;
        QTest::newRow("blank inside") << "1 234" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("minus inf") << "-inf" << false << 0.0;
        QTest::newRow("infinity") << "Infinity" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("overflow") << "1e309" << false << 0.0;
        QTest::newRow("negative overflow") << "-2e308" << false << 0.0;
        // A 401-digit integer is refused just like 1e309, so overflow is caught without an
        // exponent as well.
        QTest::newRow("long overflow") << "1" + QString(400, QLatin1Char('0')) << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("exponent sign only") << "1,5e+" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("separator only") << "," << false << 0.0;
        QTest::newRow("double sign") << "--1" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("unit after") << "1,5 €" << false << 0.0;
    }
    void readDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::optional<double> read = zx::readDecimal(text);
        QCOMPARE(read.has_value(), ok);
        // On failure the value column is only filler and is not compared.
        if (ok)
            QCOMPARE(*read, value);
    }

    void formatDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // A width of 0 adds no padding.
        QTest::newRow("two decimals") << "0.5" << 0 << 2 << "0,50";
        QTest::newRow("four decimals") << "0.5" << 0 << 4 << "0,5000";
        QTest::newRow("half up") << "12,25" << 0 << 1 << "12,3";
        QTest::newRow("negative half away from zero") << "-12,25" << 0 << 1 << "-12,3";
        QTest::newRow("small half") << "0,05" << 0 << 1 << "0,1";
        // Rounding goes by the written digits, half away from zero: the double nearest 2.675 lies
        // below it, yet the result is 2,68.
        QTest::newRow("half not exact in binary") << "2.675" << 0 << 2 << "2,68";
        QTest::newRow("half not exact in binary 2") << "1,005" << 0 << 2 << "1,01";
        QTest::newRow("half to integer") << "2,5" << 0 << 0 << "3";
        QTest::newRow("negative half to integer") << "-2,5" << 0 << 0 << "-3";
        QTest::newRow("below half") << "0,1249" << 0 << 2 << "0,12";
        // The carry adds a digit: 999,96 becomes 1000,0.
        QTest::newRow("carry into new digit") << "999,96" << 0 << 1 << "1000,0";
        QTest::newRow("carry from nines") << "9,995" << 0 << 2 << "10,00";
        // A negative value that rounds to zero is shown without a minus sign, as are -0 and tiny
        // negatives.
        QTest::newRow("negative rounds to zero") << "-0,04" << 0 << 1 << "0,0";
        QTest::newRow("negative zero") << "-0" << 0 << 2 << "0,00";
        QTest::newRow("tiny negative") << "-0,0000001" << 0 << 3 << "0,000";
        QTest::newRow("tiny half") << "0,0005" << 0 << 3 << "0,001";
        QTest::newRow("far below last decimal") << "0,00004" << 0 << 2 << "0,00";
        QTest::newRow("more decimals than given") << "12345,6" << 0 << 3 << "12345,600";
        // Large values are written out in full, with neither grouping nor an exponent.
        QTest::newRow("no grouping") << "1e20" << 0 << 0 << "100000000000000000000";
        // The width counts the whole text, sign and comma included, and pads with blanks on the
        // left; a longer text is never cut.
        QTest::newRow("width pads left") << "1,5" << 6 << 2 << "  1,50";
        QTest::newRow("width with sign") << "-1,5" << 6 << 1 << "  -1,5";
        QTest::newRow("width smaller than text") << "1234,5" << 3 << 1 << "1234,5";
        QTest::newRow("exponent input") << "1,5e-2" << 0 << 3 << "0,015";
        // Text that readDecimal refuses gives an empty result whatever the width.
        QTest::newRow("not a number") << "abc" << 5 << 2 << "";
        QTest::newRow("thousands separator") << "1.234,5" << 0 << 1 << "";
        QTest::newRow("empty") << "" << 0 << 1 << "";
    }
    void formatDecimal()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(zx::formatDecimal(text, width, decimals), expected);
    }

    void formatNumberOfComputedValues()
    {
        // 0.1 + 0.2 is 0.30000000000000004 as a double and still shows as 0,3.
        QCOMPARE(zx::formatNumber(0.1 + 0.2, 0, 1), QStringLiteral("0,3"));
        QCOMPARE(zx::formatNumber(-0.0, 0, 1), QStringLiteral("0,0"));
        QCOMPARE(zx::formatNumber(std::numeric_limits<double>::infinity(), 0, 1), QString());
        QCOMPARE(zx::formatNumber(std::numeric_limits<double>::quiet_NaN(), 0, 1), QString());
        // The largest double, about 1.797e308, has 309 integer digits, all written out with no
        // grouping.
        QCOMPARE(zx::formatNumber(std::numeric_limits<double>::max(), 0, 0).size(), 309);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
