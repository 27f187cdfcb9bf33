/*
 * Checks buildMeterSeries, valueAt and seriesInputFromQuery on small meters written as one-line
 * fixtures. parse turns a fixture into a MeterSeriesInput, buildMeterSeries turns that into
 * points, and describe renders the points as a kind letter plus step each, followed by the final
 * total. That makes every expectation a short string worked out by hand. The valueAt cases check
 * the source, the running total and the stand shown on a chosen day, across exchanges and
 * rollovers and for projections.
 */
#include "calc/meter_series.h"

#include <QTest>

using zx::Decimal;
using zx::MeterSeries;
using zx::MeterSeriesInput;
using zx::ValueSource;

namespace {

Decimal dec(const QString &text)
{
    // qFatal stops the whole run on a malformed number, so a typo in a fixture cannot slip through
    // as some default value.
    const auto d = Decimal::fromText(text);
    if (!d)
        qFatal("not a number in the fixture: %s", qPrintable(text));
    return *d;
}

// A meter in a line: "S <date> <stand>" the start, "R <date> <stand> [id]" a reading,
// "X <date> <old final> <new start>" an exchange, "D <digits>", "U <id>" a declared rollover.
MeterSeriesInput parse(const QString &fixture)
{
    MeterSeriesInput in;
    // One counter numbers both generated reading ids and exchange ids in fixture order, so "R, R,
    // X" gives DT1, DT2, ZW3. A reading with an explicit id does not advance it.
    int n = 0;
    for (const QString &part : fixture.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList t = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString kind = t.value(0);
        // The date is parsed for every kind. For "D" and "U" the second token is no date, so the
        // result is invalid and goes unused.
        const QDate date = QDate::fromString(t.value(1), Qt::ISODate);
        if (kind == QLatin1String("S")) {
            in.startDate = date;
            in.startStand = dec(t.value(2));
        } else if (kind == QLatin1String("R")) {
            // An optional fourth token sets the reading's id, which a "U" part can then name to
            // declare that reading a rollover.
            in.readings.append({t.size() > 3 ? t.at(3) : QStringLiteral("DT%1").arg(++n), date, dec(t.value(2))});
        } else if (kind == QLatin1String("X")) {
            in.exchanges.append({QStringLiteral("ZW%1").arg(++n), date, dec(t.value(2)), dec(t.value(3))});
        } else if (kind == QLatin1String("D")) {
            in.digits = t.value(1).toInt();
        } else if (kind == QLatin1String("U")) {
            // parse only collects ids and builds nothing, so a "U" part may come before the
            // reading it names, as every rollover row does.
            in.rolloverReadingIds.insert(t.value(1));
        }
    }
    return in;
}

// A figure without trailing zeros: "30", "449.8".
QString plain(Decimal d)
{
    // toStored(6) gives six decimals, which are then trimmed: "449.800000" becomes "449.8", and
    // "30.000000" becomes "30." and then "30".
    QString s = d.toStored(6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString describe(const MeterSeries &s)
{
    QStringList out;
    for (const zx::SeriesPoint &p : s.points) {
        // Start prints as S and Exchange as X; every other kind prints as R.
        const char *kind = p.kind == zx::SeriesPoint::Start ? "S" : p.kind == zx::SeriesPoint::Exchange ? "X" : "R";
        out << QString::fromLatin1(kind) + plain(p.step) + (p.rollover ? QStringLiteral("u") : QString());
    }
    // A series without points reports the default Decimal as its total.
    return out.join(QLatin1Char(' ')) + QStringLiteral(" = ") +
           plain(s.points.isEmpty() ? Decimal() : s.points.constLast().total);
}

} // namespace

// The consumption steps and the running total, each case computed by hand in its name and expectation.
class TestMeterSeries : public QObject
{
    Q_OBJECT
private slots:
    void steps_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected"); // kind + step per point ("u": rollover), " = " total
        auto row = [](const char *name, const char *fixture, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(fixture) << QString::fromUtf8(expected);
        };
        // Steps are differences of stands: 130 - 100 = 30 and 190 - 130 = 60.
        row("plain readings", "S 2024-01-01 100; R 2024-01-31 130; R 2024-03-01 190", "S0 R30 R60 = 90");
        // (1150 - 1100) + (35 - 5) = 80 across the exchange.
        row("exchange between two readings",
            "S 2024-01-01 1000; R 2024-02-01 1100; X 2024-02-15 1150 5; R 2024-03-01 35", "S0 R100 X50 R30 = 180");
        // The last reading already equals the old final stand 1150, so the exchange adds nothing,
        // and the new counter runs from 5 to 35.
        row("exchange on the day of the old counter's last reading",
            "S 2024-01-01 1000; R 2024-02-15 1150; X 2024-02-15 1150 5; R 2024-03-01 35", "S0 R150 X0 R30 = 180");
        // A reading on the exchange day counts against the new counter: the exchange (1150 - 1000)
        // comes first, then 6 - 5 = 1 and 35 - 6 = 29.
        row("reading of the new counter on the exchange day",
            "S 2024-01-01 1000; R 2024-02-15 6; X 2024-02-15 1150 5; R 2024-03-01 35", "S0 X150 R1 R29 = 180");
        // 300 + 150 + (400 - 150) + (110 - 10) = 800.
        row("two exchanges in one year",
            "S 2024-01-01 0; X 2024-04-01 300 0; R 2024-06-01 150; X 2024-09-01 400 10; R 2024-12-31 110",
            "S0 X300 R150 X250 R100 = 800");
        // 100000 - 99800.5 + 250.3 = 449.8
        row("rollover at 5 digits with decimals", "D 5; S 2024-01-01 99800.5; R 2024-06-01 250.3",
            "S0 R449.8u = 449.8");
        // 1000000 - 999990.25 + 12.5 = 22.25
        row("rollover at 6 digits", "D 6; S 2024-01-01 999990.25; R 2024-02-01 12.5", "S0 R22.25u = 22.25");
        // Without a digit count no wrap is considered, so a lower reading becomes a negative step.
        row("lower reading without digits", "S 2024-01-01 500; R 2024-02-01 450", "S0 R-50 = -50");
        // 100000 - 45000 + 120 = 55120 is no plausible consumption of a 5-digit counter.
        row("implausible wrap stays a lower reading", "D 5; S 2024-01-01 45000; R 2024-02-01 120",
            "S0 R-44880 = -44880");
        // Once the reading is declared and the digit count is known, the wrap 100000 - 45000 + 120
        // = 55120 is taken even though it is implausible.
        row("declared rollover", "D 5; U A; S 2024-01-01 45000; R 2024-02-01 120 A", "S0 R55120u = 55120");
        // Without "D" the declaration has no wrap point, so the reading stays a plain drop of
        // 44880.
        row("declared rollover needs digits", "U A; S 2024-01-01 45000; R 2024-02-01 120 A", "S0 R-44880 = -44880");
        // Without a start, the first reading becomes the base with step 0, and 25 - 10 = 15
        // follows.
        row("no start reading", "R 2024-01-01 10; R 2024-02-01 25", "R0 R15 = 15");
    }
    void steps()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        QCOMPARE(describe(zx::buildMeterSeries(parse(fixture))), expected);
    }

    void valueAtADay_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("day");
        // The source travels as int, since this file registers no metatype for ValueSource;
        // valueAtADay compares it as int too.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("stand");
        auto row = [](const char *name, const char *fixture, const char *day, ValueSource source, const char *total,
                      const char *stand) {
            QTest::newRow(name) << QString::fromUtf8(fixture) << QString::fromUtf8(day) << int(source)
                                << QString::fromUtf8(total) << QString::fromUtf8(stand);
        };
        const char *plainMeter = "S 2024-01-01 100; R 2024-01-31 130; R 2024-03-01 190";
        // On a reading day the total is the consumption since the start, 130 - 100 = 30, and the
        // stand is the reading itself.
        row("on a reading", plainMeter, "2024-01-31", ValueSource::Abgelesen, "30", "130");
        row("on the start", plainMeter, "2024-01-01", ValueSource::Abgelesen, "0", "100");
        // 31.01. to 01.03.2024 are 30 days (leap February); 15 of them: 60 x 15 / 30 = 30.
        row("between two readings", plainMeter, "2024-02-15", ValueSource::Interpoliert, "60", "160");
        // A day before the start has no value at all: None with zero total and stand.
        row("before the first", plainMeter, "2023-12-31", ValueSource::None, "0", "0");
        // 90 in the 60 days since the start (fewer than 365 days of history): 1.5 a day, 10 days.
        row("after the last", plainMeter, "2024-03-11", ValueSource::Hochgerechnet, "105", "205");
        // The total runs on across the exchange, while the stand is that of the counter in place
        // on the day: after the exchange, 100 + 50 + 10 = 160, yet 5 + 10 = 15.
        const char *exchanged = "S 2024-01-01 1000; R 2024-02-01 1100; X 2024-02-15 1150 5; R 2024-03-01 35";
        // Old counter: 50 in 14 days, 7 days: 25.
        row("before an exchange", exchanged, "2024-02-08", ValueSource::Interpoliert, "125", "1125");
        // New counter: 30 in the 15 days 15.02. to 01.03.2024, 5 days: 10.
        row("after an exchange", exchanged, "2024-02-20", ValueSource::Interpoliert, "160", "15");
        // Wrapped counter: 449.8 in 152 days, 76 days: 224.9; 99800.5 + 224.9 = 100025.4 shows 25.4.
        row("across a rollover", "D 5; S 2024-01-01 99800.5; R 2024-06-01 250.3", "2024-03-17",
            ValueSource::Interpoliert, "224.9", "25.4");
        // The last 365 days before 31.12.2025: from 31.12.2024 (total 366) to 731, 365 a year,
        // one a day, 10 days after.
        row("projection over the last year", "S 2024-01-01 0; R 2024-12-31 366; R 2025-12-31 731", "2026-01-10",
            ValueSource::Hochgerechnet, "741", "741");
        // A single reading without a start gives no period to take a rate from, so nothing is
        // projected.
        row("projection without a period", "R 2024-01-01 10", "2024-02-01", ValueSource::None, "0", "0");
    }
    void valueAtADay()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, day);
        QFETCH(int, source);
        QFETCH(QString, total);
        QFETCH(QString, stand);
        const MeterSeries series = zx::buildMeterSeries(parse(fixture));
        // With no third argument valueAt projects past the last reading, as projectionCanBeRefused
        // shows against an explicit false.
        const zx::SeriesValue v = zx::valueAt(series, QDate::fromString(day, Qt::ISODate));
        QCOMPARE(int(v.source), source);
        QCOMPARE(plain(v.total), total);
        QCOMPARE(plain(v.stand), stand);
    }

    void projectionCanBeRefused()
    {
        const MeterSeries series = zx::buildMeterSeries(parse("S 2024-01-01 100; R 2024-01-31 130"));
        // false refuses projection, so a day after the last reading has no value.
        QCOMPARE(zx::valueAt(series, QDate(2024, 2, 10), false).source, ValueSource::None);
        const zx::SeriesValue projected = zx::valueAt(series, QDate(2024, 2, 10));
        QCOMPARE(projected.source, ValueSource::Hochgerechnet);
        // The projection starts from point 1, the 31.01. reading, and takes its rate from the
        // start day, since the 30 days from there are all the history this meter has.
        QCOMPARE(projected.before, 1);
        QCOMPARE(projected.rateFrom, QDate(2024, 1, 1));
    }

    // Every row repeats the meter's start columns, and only rows with a date and a readable stand
    // become readings. DT1 has no date and DT2 no number, so only DT3 remains, and its
    // display-form "20,5" is read as 20.5 - 10.5 = 10 above the start.
    void fromQuery()
    {
        QList<zx::ReadingQueryRow> rows(3);
        for (auto &r : rows) {
            r.Anfangsstand = QStringLiteral("10.5");
            r.AnfangsDatum = QStringLiteral("2024-01-01");
        }
        rows[0].Daten_ID = QStringLiteral("DT1"); // no date: left out
        rows[0].Stand = QStringLiteral("11");
        rows[1].Daten_ID = QStringLiteral("DT2");
        rows[1].Datum = QStringLiteral("2024-02-01");
        rows[1].Stand = QStringLiteral("kaputt"); // no number: left out
        rows[2].Daten_ID = QStringLiteral("DT3");
        rows[2].Datum = QStringLiteral("2024-03-01");
        rows[2].Stand = QStringLiteral("20,5");
        const MeterSeriesInput in = zx::seriesInputFromQuery(rows);
        QCOMPARE(in.startDate, QDate(2024, 1, 1));
        QCOMPARE(in.startStand, Decimal::fromText(u"10.5"));
        QCOMPARE(in.readings.size(), 1);
        QCOMPARE(in.readings.at(0).id, QStringLiteral("DT3"));
        QCOMPARE(describe(zx::buildMeterSeries(in)), QStringLiteral("S0 R10 = 10"));
    }
};

QTEST_GUILESS_MAIN(TestMeterSeries)
#include "test_meter_series.moc"
