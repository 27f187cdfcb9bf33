// Values that another tool, an old version or a damaged file left in the database: the readings
// table, the meter list and the schedule show what the number and date rules give, never crash.
#include "calc/reading_table.h"
#include "db_fixture.h"
#include "schedule/next_termin.h"
#include "store/database.h"
#include "store/meters.h"

#include <QTest>

namespace {

// The number is built as lead, then zeros '0' characters, then tail; for example, digits("1", 3,
// ",0") gives "1000,0". This spells out 1e308 in full without writing 308 zeros.
QString digits(const char *lead, int zeros, const char *tail)
{
    return QString::fromLatin1(lead) + QString(zeros, QLatin1Char('0')) + QString::fromLatin1(tail);
}

} // namespace

class TestBadValues : public QObject
{
    Q_OBJECT

private slots:
    // One reading of an ordinary meter (start 100 on 01.01.2024, 0,50 per unit). Cells: Datum,
    // Zählerstand, Verbrauch, Ø Monat, Kosten, Ø Kosten, Bemerkung.
    void badReadingValues_data()
    {
        QTest::addColumn<QVariant>("datum");
        QTest::addColumn<QVariant>("stand");
        QTest::addColumn<QString>("bemerkung");
        QTest::addColumn<QStringList>("cells");

        // The date is stored in ISO form, and the table shows it as 31.01.2024.
        const QVariant date(QStringLiteral("2024-01-31"));
        // An unreadable date empties the date cell and both averages. The reading, the consumption
        // of 150 − 100 = 50,0 and the cost of 50 × 0,50 = 25,00 are still shown.
        const QStringList noDate{"", "150,0", "50,0", "", "25,00", "", ""};
        // From the start of 100 to the reading of 150 the consumption is 50,0 and the cost 25,00.
        // Both averages equal these here.
        QTest::newRow("valid") << date << QVariant("150") << ""
                               << QStringList{"31.01.2024", "150,0", "50,0", "50,0", "25,00", "25,00", ""};
        QTest::newRow("date empty") << QVariant("") << QVariant("150") << "" << noDate;
        QTest::newRow("date 2026-13-45") << QVariant("2026-13-45") << QVariant("150") << "" << noDate;
        QTest::newRow("date 99.99.9999") << QVariant("99.99.9999") << QVariant("150") << "" << noDate;
        QTest::newRow("date NULL") << QVariant() << QVariant("150") << "" << noDate;
        // A date with a time part counts as unreadable, just like the impossible dates above.
        QTest::newRow("date with time") << QVariant("2024-01-31 12:00") << QVariant("150") << "" << noDate;

        // Without a readable reading, every cell except the date stays empty, because consumption
        // and cost are derived from the reading.
        const QStringList noNumber{"31.01.2024", "", "", "", "", "", ""};
        QTest::newRow("reading abc") << date << QVariant("abc") << "" << noNumber;
        QTest::newRow("reading NaN") << date << QVariant("NaN") << "" << noNumber;
        QTest::newRow("reading inf") << date << QVariant("inf") << "" << noNumber;
        QTest::newRow("reading 1,2,3") << date << QVariant("1,2,3") << "" << noNumber;
        QTest::newRow("reading empty") << date << QVariant("") << "" << noNumber;
        QTest::newRow("reading NULL") << date << QVariant() << "" << noNumber;
        // 1e309 lies past the largest double and is treated as no number, while 1e308 below is
        // still finite.
        QTest::newRow("reading 1e309 (beyond double)") << date << QVariant("1e309") << "" << noNumber;
        // "-0" reads as zero, so consumption is 0 − 100 = −100,0 and cost is −100 × 0,50 = −50,00.
        // The averages then show 0 and 0,00.
        QTest::newRow("reading -0") << date << QVariant("-0") << ""
                                    << QStringList{"31.01.2024", "0,0", "-100,0", "0", "-50,00", "0,00", ""};
        // The average of 1e308 overflows a double: empty, the other cells as the rules give.
        QTest::newRow("reading 1e308")
            << date << QVariant("1e308") << ""
            << QStringList{
                   "31.01.2024", digits("1", 308, ",0"), digits("1", 308, ",0"), "", digits("5", 307, ",00"), "", ""};
        // A value stored as a real rather than as text is read too: 12,5 − 100 = −87,5, and the
        // cost is −87,5 × 0,50 = −43,75.
        QTest::newRow("reading stored as a number")
            << date << QVariant(12.5) << "" << QStringList{"31.01.2024", "12,5", "-87,5", "0", "-43,75", "0,00", ""};

        // Six characters times 1667 copies make 10002 characters, and left(10000) cuts this to
        // exactly 10000.
        const QString longRemark = QStringLiteral("Notiz ").repeated(1667).left(10000);
        QTest::newRow("remark of 10000 characters")
            << date << QVariant("150") << longRemark
            << QStringList{"31.01.2024", "150,0", "50,0", "50,0", "25,00", "25,00", longRemark};
        // The literal is split because a hex escape keeps taking hex digits; without the breaks,
        // \x01 would absorb the b and \x7f the e.
        const QString control = QStringLiteral("a\x01"
                                               "b\tc\r\nd\x7f"
                                               "e\x1b[31m");
        // The remark cell must hold the remark unchanged, control characters and line break
        // included.
        QTest::newRow("remark with control characters")
            << date << QVariant("150") << control
            << QStringList{"31.01.2024", "150,0", "50,0", "50,0", "25,00", "25,00", control};
    }
    void badReadingValues()
    {
        QFETCH(QVariant, datum);
        QFETCH(QVariant, stand);
        QFETCH(QString, bemerkung);
        QFETCH(QStringList, cells);

        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        zxtest::MeterValues m;
        // The price is stored with a dot as "0.5" and shown with a comma as 0,50.
        m.anfangsStand = QStringLiteral("100");
        m.anfangsDatum = QStringLiteral("2024-01-01");
        m.kosten = QStringLiteral("0.5");
        const QString meter = fx.addMeter(m);
        // Date and reading are passed as QVariant, so rows can supply NULL, text or a number.
        fx.addReading(meter, datum, stand, bemerkung);

        const zx::ReadingTable table = zx::buildReadingTable(fx.db(), meter, true, QStringLiteral("€"));
        QCOMPARE(table.rows.size(), 1);
        QCOMPARE(table.rows.first().cells, cells);
        // The summary must still produce text when every value cell is empty.
        QVERIFY(!table.summary.text.isEmpty());
        // The meter list still shows the meter when its reading is broken.
        const QList<zx::MeterCard> cards = zx::listMeterCards(fx.db(), QString());
        QCOMPARE(cards.size(), 1);
    }

    // Bad values in the meter itself, with one ordinary reading of 150 on 31.01.2024.
    void badMeterValues_data()
    {
        QTest::addColumn<QVariant>("typ");
        QTest::addColumn<QVariant>("farbe");
        QTest::addColumn<QVariant>("anfangsStand");
        QTest::addColumn<QVariant>("anfangsDatum");
        QTest::addColumn<QVariant>("zusatzzahl");
        QTest::addColumn<QVariant>("intervall");
        QTest::addColumn<QStringList>("cells"); // Zählerstand, Verbrauch, Ø Monat
        QTest::addColumn<QString>("dateLine");  // of the meter list card
        QTest::addColumn<int>("colourCode");    // of the meter list card
        QTest::addColumn<bool>("scheduled");    // listed by the reading schedule

        const QVariant start("2024-01-01");
        QTest::newRow("ordinary") << QVariant(0) << QVariant(2) << QVariant("100") << start << QVariant("")
                                  << QVariant(3) << QStringList{"150,0", "50,0", "50,0"} << "Datum: 01.01.2024" << 2
                                  << true;
        // For typ 1 the reading is shown with three decimals. A factor of 0 gives a consumption of
        // 0,00, and a factor that is text or NULL leaves consumption and average empty.
        QTest::newRow("gas factor 0") << QVariant(1) << QVariant(1) << QVariant("100") << start << QVariant("0")
                                      << QVariant(3) << QStringList{"150,000", "0,00", "0"} << "Datum: 01.01.2024" << 1
                                      << true;
        QTest::newRow("gas factor text") << QVariant(1) << QVariant(1) << QVariant("100") << start << QVariant("Text")
                                         << QVariant(3) << QStringList{"150,000", "", ""} << "Datum: 01.01.2024" << 1
                                         << true;
        QTest::newRow("gas factor NULL") << QVariant(1) << QVariant(1) << QVariant("100") << start << QVariant()
                                         << QVariant(3) << QStringList{"150,000", "", ""} << "Datum: 01.01.2024" << 1
                                         << true;
        // A typ stored as text gives the cells of typ 0, with one decimal.
        QTest::newRow("meter type text") << QVariant("Gas") << QVariant(0) << QVariant("100") << start << QVariant("0")
                                         << QVariant(3) << QStringList{"150,0", "50,0", "50,0"} << "Datum: 01.01.2024"
                                         << 0 << true;
        // The colours 99 and "-1" both give a card colour code of 0, while 2 and 1 above pass
        // through unchanged.
        QTest::newRow("colour 99") << QVariant(0) << QVariant(99) << QVariant("100") << start << QVariant("")
                                   << QVariant(3) << QStringList{"150,0", "50,0", "50,0"} << "Datum: 01.01.2024" << 0
                                   << true;
        QTest::newRow("colour -1 as text")
            << QVariant(0) << QVariant("-1") << QVariant("100") << start << QVariant("") << QVariant(3)
            << QStringList{"150,0", "50,0", "50,0"} << "Datum: 01.01.2024" << 0 << true;
        // An unreadable or missing start date empties the average and shows [unbekannt] on the
        // card, but the consumption of 50,0 remains.
        QTest::newRow("start date 99.99.9999")
            << QVariant(0) << QVariant(0) << QVariant("100") << QVariant("99.99.9999") << QVariant("") << QVariant(3)
            << QStringList{"150,0", "50,0", ""} << "Datum: [unbekannt]" << 0 << true;
        QTest::newRow("start date NULL") << QVariant(0) << QVariant(0) << QVariant("100") << QVariant() << QVariant("")
                                         << QVariant(3) << QStringList{"150,0", "50,0", ""} << "Datum: [unbekannt]" << 0
                                         << true;
        // An unreadable start reading empties consumption and average, while the reading itself is
        // still shown.
        QTest::newRow("start reading abc")
            << QVariant(0) << QVariant(0) << QVariant("abc") << start << QVariant("") << QVariant(3)
            << QStringList{"150,0", "", ""} << "Datum: 01.01.2024" << 0 << true;
        // 150 − 1e308 gives −1e308, written in full, and the average shows 0.
        QTest::newRow("start reading 1e308")
            << QVariant(0) << QVariant(0) << QVariant("1e308") << start << QVariant("") << QVariant(3)
            << QStringList{"150,0", digits("-1", 308, ",0"), "0"} << "Datum: 01.01.2024" << 0 << true;
        // 2147483648 is one more than the largest 32-bit int. This row and the three after it
        // leave the cells unchanged, but the meter drops out of the schedule.
        QTest::newRow("interval 2147483648")
            << QVariant(0) << QVariant(0) << QVariant("100") << start << QVariant("") << QVariant("2147483648")
            << QStringList{"150,0", "50,0", "50,0"} << "Datum: 01.01.2024" << 0 << false;
        QTest::newRow("interval -5") << QVariant(0) << QVariant(0) << QVariant("100") << start << QVariant("")
                                     << QVariant(-5) << QStringList{"150,0", "50,0", "50,0"} << "Datum: 01.01.2024" << 0
                                     << false;
        QTest::newRow("interval 9e18 as a number")
            << QVariant(0) << QVariant(0) << QVariant("100") << start << QVariant("") << QVariant(qint64(9e18))
            << QStringList{"150,0", "50,0", "50,0"} << "Datum: 01.01.2024" << 0 << false;
        QTest::newRow("interval text") << QVariant(0) << QVariant(0) << QVariant("100") << start << QVariant("")
                                       << QVariant("monatlich") << QStringList{"150,0", "50,0", "50,0"}
                                       << "Datum: 01.01.2024" << 0 << false;
    }
    void badMeterValues()
    {
        QFETCH(QVariant, typ);
        QFETCH(QVariant, farbe);
        QFETCH(QVariant, anfangsStand);
        QFETCH(QVariant, anfangsDatum);
        QFETCH(QVariant, zusatzzahl);
        QFETCH(QVariant, intervall);
        QFETCH(QStringList, cells);
        QFETCH(QString, dateLine);
        QFETCH(int, colourCode);
        QFETCH(bool, scheduled);

        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        zxtest::MeterValues m;
        m.zaehlerTyp = typ;
        m.farbe = farbe;
        m.anfangsStand = anfangsStand;
        m.anfangsDatum = anfangsDatum;
        m.zusatzzahl = zusatzzahl;
        // The Brennwert is the same for every row, so only the columns in the data vary.
        m.brennwert = QStringLiteral("11.2");
        m.intervall = intervall;
        const QString meter = fx.addMeter(m);
        fx.addReading(meter, QStringLiteral("2024-01-31"), QStringLiteral("150"));

        const zx::ReadingTable table = zx::buildReadingTable(fx.db(), meter, false, QStringLiteral("€"));
        QCOMPARE(table.rows.size(), 1);
        // mid(CellStand, 3) keeps only Zählerstand, Verbrauch and Ø Monat, the three cells the
        // rows give.
        QCOMPARE(table.rows.first().cells.mid(zx::CellStand, 3), cells);
        QVERIFY(!table.summary.text.isEmpty());

        const QList<zx::MeterCard> cards = zx::listMeterCards(fx.db(), QString());
        QCOMPARE(cards.size(), 1);
        // The first line of the card is its date line, compared together with the colour code.
        QCOMPARE(cards.first().lines.first(), dateLine);
        QCOMPARE(cards.first().colourCode, colourCode);

        const QList<zx::TerminRow> termine = zx::loadTermine(fx.db(), zx::TerminFilter::All);
        // With the All filter, the single meter is listed exactly when its interval was readable.
        QCOMPARE(termine.size(), scheduled ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestBadValues)
#include "test_bad_values.moc"
