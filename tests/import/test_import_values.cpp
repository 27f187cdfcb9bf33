// Numbers and dates as other programs write them.
#include "import/import_source.h"
#include "import/import_values.h"

#include <QTest>

using namespace zx;
using namespace zx::import;

// Registers DecimalHint so that QTest can keep it in a data column.
Q_DECLARE_METATYPE(zx::import::DecimalHint)

class TestImportValues : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data()
    {
        // Each row gives the text, a hint for the column's decimal separator, and the stored form
        // of the number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<DecimalHint>("hint");
        QTest::addColumn<QString>("stored"); // empty: no number
        const DecimalHint none = DecimalHint::Unknown;
        QTest::newRow("decimal comma") << "12600,56" << none << "12600.56";
        QTest::newRow("decimal point") << "12600.56" << none << "12600.56";
        QTest::newRow("German thousands") << "1.234.567,8" << none << "1234567.8";
        QTest::newRow("English thousands") << "1,234,567.8" << none << "1234567.8";
        QTest::newRow("one German group") << "12.600,5" << none << "12600.5";
        // Plain blanks and no-break blanks both work as thousands separators.
        QTest::newRow("blank groups") << "12 600,5" << none << "12600.5";
        QTest::newRow("no-break blank groups") << QStringLiteral("12\u00A0600,5") << none << "12600.5";
        QTest::newRow("apostrophe groups") << "12'600.5" << none << "12600.5";
        // With no hint, "12345,678" reads as a decimal comma, because 12345 cannot lead a group.
        QTest::newRow("three decimals alone") << "12345,678" << none << "12345.678";
        // When the column's hint is Comma, the point in "12.345" can only group, so the value is
        // 12345.
        QTest::newRow("point grouping by column") << "12.345" << DecimalHint::Comma << "12345";
        QTest::newRow("comma grouping by column") << "12,345" << DecimalHint::Point << "12345";
        QTest::newRow("whole number") << "  4711 " << none << "4711";
        QTest::newRow("negative") << "-0,25" << none << "-0.25";
        // With the Comma hint, "100,500" is 100.5, since trailing zeros are dropped from the
        // stored form.
        QTest::newRow("trailing zeros go") << "100,500" << DecimalHint::Comma << "100.5";
        QTest::newRow("three decimals by column") << "12.345" << DecimalHint::Point << "12.345";
        // With the Point hint, the comma must group, but "1234" is too long a group, so the text
        // is not a number.
        QTest::newRow("group of four by column") << "1234,567" << DecimalHint::Point << "";
        // A leading separator gets a 0 in front, while a trailing one makes the text fail.
        QTest::newRow("leading separator") << ",5" << none << "0.5";
        QTest::newRow("trailing separator") << "5," << none << "";
        QTest::newRow("beyond the range") << "1000000000000" << none << "";
        // A group of two digits ("23") before the decimal comma makes the text fail.
        QTest::newRow("bad group") << "1.23,5" << none << "";
        QTest::newRow("two decimal commas") << "1,2,3" << none << "";
        QTest::newRow("letters") << "12a" << none << "";
        QTest::newRow("empty") << "" << none << "";
        // A unit after the digits is refused rather than cut off.
        QTest::newRow("unit after it") << "123 kWh" << none << "";
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(DecimalHint, hint);
        QFETCH(QString, stored);
        const std::optional<Decimal> d = parseNumberText(text, hint);
        // An empty optional maps to an empty string, to match rows whose stored value is "".
        QCOMPARE(d ? storedNumber(*d) : QString(), stored);
    }

    void encodings_data()
    {
        // Each row gives the bytes and whether detectEncoding must answer Utf8.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("Datum;Stand") << true;
        QTest::newRow("UTF-8 umlaut") << QByteArray("K\xC3\xBC"
                                                    "che")
                                      << true;
        QTest::newRow("UTF-8 four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
        QTest::newRow("Windows-1252 umlaut") << QByteArray("K\xFC"
                                                           "che")
                                             << false;
        // A multi-byte sequence cut off at the end, an overlong form and a surrogate each rule out
        // UTF-8.
        QTest::newRow("cut-off sequence at the end") << QByteArray("K\xC3") << false;
        QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        // A BOM decides for UTF-8 even though the byte after "K" is not valid UTF-8.
        QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBFK\xFC") << true;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QCOMPARE(detectEncoding(bytes) == TextEncoding::Utf8, utf8);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("dd.mm.yyyy") << "05.03.2024" << QDate(2024, 3, 5);
        // Two-digit years: 24 becomes 2024 and 99 becomes 1999.
        QTest::newRow("d.m.yy") << "5.3.24" << QDate(2024, 3, 5);
        QTest::newRow("d.m.yy last century") << "31.12.99" << QDate(1999, 12, 31);
        QTest::newRow("iso") << "2024-03-05" << QDate(2024, 3, 5);
        // A time after the date is dropped, whether it follows a T or a blank.
        QTest::newRow("iso with time") << "2024-03-05T00:00:00" << QDate(2024, 3, 5);
        QTest::newRow("with time") << "05.03.2024 12:30" << QDate(2024, 3, 5);
        // Dates that do not exist, month names, slashes and three-digit years all give a null
        // QDate.
        QTest::newRow("no such day") << "30.02.2024" << QDate();
        QTest::newRow("month name") << "5. März 2024" << QDate();
        QTest::newRow("slashes") << "03/05/2024" << QDate();
        QTest::newRow("three-digit year") << "05.03.202" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseDateText(text), date);
    }

    void serials_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("system");
        QTest::addColumn<QDate>("date");
        // In the 1900 system, day 1 is 1 January 1900.
        const int x1900 = int(DateSystem::Excel1900);
        QTest::newRow("day 1") << "1" << x1900 << QDate(1900, 1, 1);
        QTest::newRow("day 59") << "59" << x1900 << QDate(1900, 2, 28);
        // The 1900 system counts a 29 February 1900 that never was, so day 60 gives no date and
        // day 61 is 1 March.
        QTest::newRow("day 60 never was") << "60" << x1900 << QDate();
        QTest::newRow("day 61") << "61" << x1900 << QDate(1900, 3, 1);
        QTest::newRow("2024") << "45356" << x1900 << QDate(2024, 3, 5);
        QTest::newRow("time of day dropped") << "45356.75" << x1900 << QDate(2024, 3, 5);
        // In the 1904 system, the same day is 1462 days lower: 45356 − 43894.
        QTest::newRow("1904 system") << "43894" << int(DateSystem::Excel1904) << QDate(2024, 3, 5);
        // The ODS system has no phantom day, so its day 60 is 28 February.
        QTest::newRow("ods day 60") << "60" << int(DateSystem::Ods) << QDate(1900, 2, 28);
        QTest::newRow("negative") << "-3" << x1900 << QDate();
        QTest::newRow("beyond 9999") << "3000000" << x1900 << QDate();
    }
    void serials()
    {
        QFETCH(QString, serial);
        QFETCH(int, system);
        QFETCH(QDate, date);
        // Every serial in the table parses, so the optional is dereferenced directly.
        QCOMPARE(dateFromSerial(*Decimal::fromText(serial), DateSystem(system)), date);
    }
};

QTEST_GUILESS_MAIN(TestImportValues)
#include "test_import_values.moc"
