/*
 * Tests the chart helpers on readings reports built in memory, with no window involved. It checks
 * which rows become points and with which label and value, the proposed period, how texts are
 * shortened, how marks are formatted, and the fixed title lines and column captions. table()
 * builds a report shaped like the main window's, where every value cell encodes its row and
 * column. As a result, columnBase plus the row number predicts each point that collectChartData
 * should return. Each test calls the helpers directly.
 */
#include "calc/number_text.h"
#include "calc/reading_report.h"
#include "charts/chart_data.h"

#include <QTest>

namespace {

QDate firstDate()
{
    // The 15th exists in every month, so dateOfRow never clamps; row 3 is 15.04.2020.
    return QDate(2020, 1, 15);
}
QDate dateOfRow(int row)
{
    return firstDate().addMonths(row);
}

// The value columns hold 100 + row, 200 + row, 300 + row and 400 + row, so every point tells
// from which row and column it came.
int columnBase(int mode, bool kosten)
{
    // For example, actual costs for row 5 expect 305, and average quantities for row 5 expect 205.
    if (mode == zx::ChartModeActual)
        return kosten ? 300 : 100;
    return kosten ? 400 : 200;
}

// A readings report as the main window holds it, with or without the cost columns.
zx::ReadingReport table(int rows, bool withCosts = true, const QList<int> &blankValues = {},
                        const QList<int> &blankDates = {})
{
    zx::ReadingReport t;
    t.withCosts = withCosts;
    t.columns = zx::readingColumns(withCosts);
    for (int r = 0; r < rows; ++r) {
        zx::ReadingRow row;
        // Row ids are zero-padded to eight digits, so row 7 gets DT00000007.
        row.Daten_ID = QStringLiteral("DT%1").arg(r, 8, 10, QLatin1Char('0'));
        if (!blankDates.contains(r))
            row.date = dateOfRow(r);
        // A row listed in blankDates keeps an invalid date and gets an empty date cell.
        row.cells = QStringList{row.date.isValid() ? row.date.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                                zx::formatNumber(1000 + r, 0, 1)};
        const bool blank = blankValues.contains(r);
        // Value cells follow in the order 100, 200 and, with costs, 300 and 400. A blank row gets
        // empty strings in all of them, and the cost columns pass 2 instead of 1 as formatNumber's
        // last argument.
        for (int base : withCosts ? QList<int>{100, 200, 300, 400} : QList<int>{100, 200})
            row.cells << (blank ? QString() : zx::formatNumber(base + r, 0, base >= 300 ? 2 : 1));
        // Every row ends with an empty cell.
        row.cells << QString();
        t.rows << row;
    }
    return t;
}

QString label(int row)
{
    return dateOfRow(row).toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

class TestChartData : public QObject
{
    Q_OBJECT
private slots:
    void collect_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("kosten");
        QTest::addColumn<bool>("withCosts");
        QTest::addColumn<bool>("zeitraum");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QList<int>>("blankValues");
        QTest::addColumn<QList<int>>("blankDates");
        QTest::addColumn<QList<int>>("expectedRows");
        // limited tells whether the 60-reading cap dropped rows.
        QTest::addColumn<bool>("limited");

        const QDate none;
        // As the row names show, mode 1 asks for actual values, 2 for monthly averages, and 0 for
        // no chart.
        QTest::newRow("actual quantities from Verbrauch")
            << 3 << 1 << false << true << false << none << none << QList<int>{} << QList<int>{} << QList<int>{0, 1, 2}
            << false;
        QTest::newRow("average quantities from Ø Monat")
            << 3 << 2 << false << true << false << none << none << QList<int>{} << QList<int>{} << QList<int>{0, 1, 2}
            << false;
        QTest::newRow("actual costs from Kosten") << 3 << 1 << true << true << false << none << none << QList<int>{}
                                                  << QList<int>{} << QList<int>{0, 1, 2} << false;
        QTest::newRow("average costs from Ø Kosten") << 3 << 2 << true << true << false << none << none << QList<int>{}
                                                     << QList<int>{} << QList<int>{0, 1, 2} << false;
        QTest::newRow("exactly two readings") << 2 << 1 << false << true << false << none << none << QList<int>{}
                                              << QList<int>{} << QList<int>{0, 1} << false;
        // Rows 0 and 2 have empty value cells and give no point, so only rows 1 and 3 remain.
        QTest::newRow("empty value cell skipped") << 4 << 2 << false << true << false << none << none
                                                  << QList<int>{0, 2} << QList<int>{} << QList<int>{1, 3} << false;
        // Without a period, an undated row still gives a point, with an empty label.
        QTest::newRow("row without date kept without period")
            << 3 << 1 << false << true << false << none << none << QList<int>{} << QList<int>{1} << QList<int>{0, 1, 2}
            << false;
        QTest::newRow("period includes both ends") << 6 << 1 << false << true << true << dateOfRow(1) << dateOfRow(4)
                                                   << QList<int>{} << QList<int>{} << QList<int>{1, 2, 3, 4} << false;
        // Moving each end one day inward drops rows 1 and 4 and leaves rows 2 and 3.
        QTest::newRow("period one day inside the readings")
            << 6 << 1 << false << true << true << dateOfRow(1).addDays(1) << dateOfRow(4).addDays(-1) << QList<int>{}
            << QList<int>{} << QList<int>{2, 3} << false;
        // With a period, an undated row is left out.
        QTest::newRow("period skips rows without date")
            << 4 << 1 << false << true << true << dateOfRow(0) << dateOfRow(3) << QList<int>{} << QList<int>{2}
            << QList<int>{0, 1, 3} << false;
        QTest::newRow("period without readings")
            << 4 << 1 << false << true << true << QDate(2030, 1, 1) << QDate(2030, 12, 31) << QList<int>{}
            << QList<int>{} << QList<int>{} << false;
        QTest::newRow("sixty readings all taken") << 60 << 1 << false << true << false << none << none << QList<int>{}
                                                  << QList<int>{} <<
            [] {
                QList<int> r;
                for (int i = 0; i < 60; ++i)
                    r << i;
                return r;
            }() << false;
        // Over 60 rows, the first ones are dropped. Of 61 rows, rows 1 to 60 stay and limited is
        // set.
        QTest::newRow("sixty-one readings keep rows 2 to 61") << 61 << 1 << false << true << false << none << none
                                                              << QList<int>{} << QList<int>{} <<
            [] {
                QList<int> r;
                for (int i = 1; i < 61; ++i)
                    r << i;
                return r;
            }() << true;
        // The cap removes row 0 before the period is applied, so a period over rows 0 and 1 yields
        // only row 1.
        QTest::newRow("limit applies before the period")
            << 61 << 1 << false << true << true << dateOfRow(0) << dateOfRow(1) << QList<int>{} << QList<int>{}
            << QList<int>{1} << true;
        // Asking for costs from a table without cost columns gives no points at all.
        QTest::newRow("costs asked of a table without cost columns")
            << 3 << 1 << true << false << false << none << none << QList<int>{} << QList<int>{} << QList<int>{}
            << false;
        QTest::newRow("no chart chosen") << 3 << 0 << false << true << false << none << none << QList<int>{}
                                         << QList<int>{} << QList<int>{} << false;
    }
    void collect()
    {
        QFETCH(int, rows);
        QFETCH(int, mode);
        QFETCH(bool, kosten);
        QFETCH(bool, withCosts);
        QFETCH(bool, zeitraum);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QList<int>, blankValues);
        QFETCH(QList<int>, blankDates);
        QFETCH(QList<int>, expectedRows);
        QFETCH(bool, limited);

        const zx::ReadingReport t = table(rows, withCosts, blankValues, blankDates);
        zx::ChartRequest request;
        request.mode = mode;
        request.kosten = kosten;
        request.zeitraum = zeitraum;
        request.start = start;
        request.end = end;
        const zx::ChartRows result = zx::collectChartData(t, request);

        QStringList labels, expectedLabels;
        QList<double> values, expectedValues;
        // Each entry's text is its label, and data.Sumary is its value.
        for (const TChartEntry &e : result.entries) {
            labels << e.text;
            values << e.data.Sumary;
        }
        for (int r : expectedRows) {
            // Expected points follow the encoding. For average costs, row 2 gives 402 with the
            // label 15.03.2020.
            expectedLabels << (blankDates.contains(r) ? QString() : label(r));
            expectedValues << columnBase(mode, kosten) + r;
        }
        QCOMPARE(labels, expectedLabels);
        QCOMPARE(values, expectedValues);
        QCOMPARE(result.limited, limited);
    }

    // Values come as the table shows them, not recomputed: decimals and signs as in the cell.
    void valuesReadAsShown_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        // A decimal comma, a sign and leading blanks are all accepted.
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << true << 12.5;
        QTest::newRow("two decimals") << QStringLiteral("0,05") << true << 0.05;
        QTest::newRow("negative") << QStringLiteral("-3,0") << true << -3.0;
        QTest::newRow("padded with blanks") << QStringLiteral("  7,2") << true << 7.2;
        QTest::newRow("empty") << QString() << false << 0.0;
        // Text that does not read as a number gives no point, just like an empty cell.
        QTest::newRow("text") << QStringLiteral("n. v.") << false << 0.0;
    }
    void valuesReadAsShown()
    {
        QFETCH(QString, cell);
        QFETCH(bool, taken);
        QFETCH(double, value);
        zx::ReadingReport t = table(1);
        // The report holds what the Verbrauch cell shows.
        t.rows[0].cells[zx::CellVerbrauch] = cell;
        zx::ChartRequest request;
        // Actual quantities read the Verbrauch cell, so the replaced text alone decides whether
        // the single point exists and what its value is.
        request.mode = zx::ChartModeActual;
        const zx::ChartRows result = zx::collectChartData(t, request);
        QCOMPARE(result.entries.size(), taken ? 1 : 0);
        if (taken)
            QCOMPARE(result.entries.first().data.Sumary, value);
    }

    void proposedPeriod_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("blankDates");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("first and last reading") << 5 << QList<int>{} << dateOfRow(0) << dateOfRow(4);
        // Rows without a date do not count: the period runs from the first to the last dated reading.
        QTest::newRow("first without date") << 5 << QList<int>{0} << dateOfRow(1) << dateOfRow(4);
        QTest::newRow("last without date") << 5 << QList<int>{4} << dateOfRow(0) << dateOfRow(3);
        QTest::newRow("first two and last without date") << 6 << QList<int>{0, 1, 5} << dateOfRow(2) << dateOfRow(4);
        QTest::newRow("one dated reading") << 3 << QList<int>{0, 2} << dateOfRow(1) << dateOfRow(1);
        // When no row has a date, the proposal is the calendar year of today, here 2026.
        QTest::newRow("no dated reading") << 3 << QList<int>{0, 1, 2} << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        QTest::newRow("no rows") << 0 << QList<int>{} << QDate(2026, 1, 1) << QDate(2026, 12, 31);
    }
    void proposedPeriod()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, blankDates);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const zx::ReadingReport t = table(rows, true, {}, blankDates);
        const QDate today(2026, 7, 9);
        QCOMPARE(zx::proposedStart(t, today), start);
        QCOMPARE(zx::proposedEnd(t, today), end);
        // Start is never after end in any row, including the single dated reading, where both are
        // 15.02.2020.
        QVERIFY(zx::proposedStart(t, today) <= zx::proposedEnd(t, today));
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // This character lies outside the Basic Multilingual Plane, so it takes two UTF-16 code
        // units.
        const QString clef = QString::fromUcs4(U"\U0001D11E");
        QTest::newRow("shorter") << QStringLiteral("Gas") << QStringLiteral("Gas");
        QTest::newRow("exactly the limit") << QStringLiteral("Wasser") << QStringLiteral("Wasser");
        // A longer text keeps limit minus one characters plus an ellipsis, so "Wasserzähler" with
        // limit 6 becomes "Wasse…".
        QTest::newRow("longer") << QStringLiteral("Wasserzähler") << QStringLiteral("Wasse…");
        // Cutting at five code units would fall inside the surrogate pair. The whole pair is
        // dropped, so the result is one unit shorter than the limit.
        QTest::newRow("pair not split") << (QStringLiteral("Gas_") + clef + QStringLiteral("xyz"))
                                        << QStringLiteral("Gas_…");
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(zx::chartShownText(text, 6), shown);
    }

    void markText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("kosten");
        QTest::addColumn<QString>("text");
        // Marks use a decimal comma, with two decimals for amounts and one for quantities.
        QTest::newRow("amount two decimals") << 12.5 << true << QStringLiteral("12,50");
        QTest::newRow("quantity one decimal") << 12.5 << false << QStringLiteral("12,5");
        // 12.25 is exact in binary, so this row checks that a true tie rounds up.
        QTest::newRow("quantity rounded half up") << 12.25 << false << QStringLiteral("12,3");
        // No thousands separator appears, even for large amounts.
        QTest::newRow("large amount without grouping") << 12345.678 << true << QStringLiteral("12345,68");
        QTest::newRow("zero") << 0.0 << false << QStringLiteral("0,0");
    }
    void markText()
    {
        QFETCH(double, value);
        QFETCH(bool, kosten);
        QFETCH(QString, text);
        QCOMPARE(zx::chartMarkText(value, kosten), text);
    }

    void titleLineAndColumns()
    {
        // The mode line is the chart's third title line. The captions name the column read for
        // each mode and cost choice.
        QCOMPARE(zx::chartModeLine(zx::ChartModeActual),
                 QStringLiteral("Auswertung der tatsächlichen Ablesewerte und Intervalle"));
        QCOMPARE(zx::chartModeLine(zx::ChartModeAverage),
                 QStringLiteral("Auswertung des monatlichen Durchschnittsverbrauch"));
        QCOMPARE(zx::chartValueColumn(zx::ChartModeActual, false), QStringLiteral("Verbrauch"));
        QCOMPARE(zx::chartValueColumn(zx::ChartModeAverage, true), QStringLiteral("Ø Kosten"));
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI application, since no widget is used.
QTEST_GUILESS_MAIN(TestChartData)
#include "test_chart_data.moc"
