/*
 * Tests the list view control and the parsers it sorts with, using the Qt Test framework. Most
 * slots build their own TTavoDsgListView, through buildReadingsTable or fillValues, and then check
 * one behaviour: integer and date-time parsing, column sorting per sort style, hint texts,
 * searching, index numbering, refills, snapshots, selection signals, colour sets, painted pixels,
 * accessibility or a row source read on demand. Data-driven checks pair a _data slot, which
 * declares typed columns and named rows, with a slot that fetches them under the same names and
 * types. Slots that read rectangles, pixels or tooltips first show the view and wait until it is
 * exposed, because geometry and painting depend on that.
 */
#include "controls/list_compare.h"
#include "controls/tavo_dsg_list_view.h"

#include "screenshot.h"
#include "text_recorder.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

// A readings-style table: the number column, date, reading, consumption, remark.
void buildReadingsTable(TTavoDsgListView &view)
{
    view.addColumn(QStringLiteral("Nr"), 40, Qt::AlignLeft);
    view.addColumn(QStringLiteral("Datum"), 80, Qt::AlignLeft);
    view.addColumn(QStringLiteral("Zählerstand"), 90, Qt::AlignRight);
    view.addColumn(QStringLiteral("Verbrauch"), 90, Qt::AlignRight);
    view.addColumn(QStringLiteral("Bemerkung"), 150, Qt::AlignLeft);
    // With index drawing on, column 0 shows the 1-based row number instead of its stored text, and
    // hintText leaves that column out, as hintText and indexDrawNumbersCloseUp check.
    view.setIndexDraw(true);
}

// One column "Wert" after the caption column; the rows carry the given texts there and their
// position as caption, so the resulting order can be read back from the captions.
void fillValues(TTavoDsgListView &view, const QStringList &values)
{
    view.addColumn(QStringLiteral("Nr"), 40);
    view.addColumn(QStringLiteral("Wert"), 80);
    // Row i gets the cells {i, values[i]} and the key K<i>; for example, values {"10", "9"} give
    // the rows ("0", "10", K0) and ("1", "9", K1).
    for (int i = 0; i < values.size(); ++i)
        view.addRow({QString::number(i), values.at(i)}, QStringLiteral("K%1").arg(i));
}

// Collects the texts of column c through cellText, top row first, so the result follows the rows'
// current order after a sort or removal.
QStringList column(const TTavoDsgListView &view, int c)
{
    QStringList out;
    for (int r = 0; r < view.rowCount(); ++r)
        out.append(view.cellText(r, c));
    return out;
}

// Ten thousand readings-style rows made when asked for; counts the rows asked for.
class CountingSource : public TListRowSource
{
public:
    // The count is fixed at 10000, while rowCells is called only for the rows the view asks for;
    // rowSourceIsReadAsDrawn uses this to check that painting reads few of them.
    int rowCount() const override { return 10000; }
    QStringList rowCells(int row) const override
    {
        // asked is mutable so this const override can count its calls; row 7, for example, yields
        // {"", "Tag 7", "70", "10", "Zeile 7"}.
        ++asked;
        return {QString(), QStringLiteral("Tag %1").arg(row), QString::number(row * 10), QStringLiteral("10"),
                QStringLiteral("Zeile %1").arg(row)};
    }
    // Keys are DT followed by the row number, so a key maps straight back to its row, e.g. DT4711
    // to 4711.
    QString rowKey(int row) const override { return QStringLiteral("DT%1").arg(row); }
    // Total number of rowCells calls since construction; it is never reset, so the checks bound
    // the count taken after the first paint.
    mutable int asked = 0;
};

// Walks the accessibility tree depth first and appends each child's Name before descending into
// it; null interfaces and children are skipped, and recursion stops once depth passes 4.
void collectNames(QAccessibleInterface *iface, QStringList &names, int depth = 0)
{
    if (!iface || depth > 4)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        names.append(child->text(QAccessible::Name));
        collectNames(child, names, depth + 1);
    }
}

} // namespace

// QTest runs the private slots in declaration order, and each _data slot feeds the test slot of
// the same name.
class TestListView : public QObject
{
    Q_OBJECT

private slots:
    void parseInteger_data();
    void parseInteger();
    void parseDateTime_data();
    void parseDateTime();
    void columnSort_data();
    void columnSort();
    void columnSortOutOfRangeDoesNothing_data();
    void columnSortOutOfRangeDoesNothing();
    void sortKeepsSelectionAndKeys();
    void hintText();
    void cellTooNarrowForItsNumber_data();
    void cellTooNarrowForItsNumber();
    void findSubItem();
    void findSubItemWithoutMatchClearsSelection();
    void findSubItemEmptyInputs();
    void indexDrawNumbersCloseUp();
    void columnWidthsSurviveRefill();
    void snapshotIsWhatIsShown();
    void selectionApiAndSignals();
    void styleColourSets();
    void rowAndFixedColumnColours();
    void accessibleCells();
    void screenshotReadings();
    void rowSourceIsReadAsDrawn();
};

void TestListView::parseInteger_data()
{
    // value is what the parser read before it stopped, and complete tells whether it consumed the
    // whole text; for example, "12,5" stops at the comma with 12 and complete false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("complete");
    QTest::newRow("decimal") << "10" << 10 << true;
    QTest::newRow("leading blanks and sign") << "  -42" << -42 << true;
    QTest::newRow("plus sign") << "+7" << 7 << true;
    QTest::newRow("dollar hex") << "$1F" << 31 << true;
    QTest::newRow("x hex") << "x10" << 16 << true;
    QTest::newRow("0x hex") << "0x1a" << 26 << true;
    QTest::newRow("negative hex") << "-$10" << -16 << true;
    // Eight hex digits fill 32 bits, so the all-ones pattern comes back as -1 rather than as an
    // overflow.
    QTest::newRow("hex full width is negative") << "$FFFFFFFF" << -1 << true;
    QTest::newRow("decimal comma stops") << "12,5" << 12 << false;
    QTest::newRow("letters after digits") << "7abc" << 7 << false;
    QTest::newRow("letters only") << "abc" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("sign only") << "-" << 0 << false;
    QTest::newRow("prefix only") << "$" << 0 << false;
    // Leading blanks are skipped, as the "  -42" row shows, but a trailing blank counts as text
    // left unread.
    QTest::newRow("trailing blank") << "5 " << 5 << false;
    QTest::newRow("largest") << "2147483647" << 2147483647 << true;
    // The cast from a long long literal avoids writing -2147483648 as a negated int, whose
    // positive part does not fit in int.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL) << true;
    // Reading the tenth digit would exceed 2147483647, so parsing stops after the first nine
    // digits, 214748364, and reports the text as incomplete.
    QTest::newRow("overflow stops before the digit") << "2147483648" << 214748364 << false;
}

void TestListView::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, complete);
    // The result carries both value and complete even when nothing was read, so both fields are
    // compared on every row.
    const zx::ListInteger r = zx::parseListInteger(text);
    QCOMPARE(r.value, value);
    QCOMPARE(r.complete, complete);
}

void TestListView::parseDateTime_data()
{
    // Values are days counted from 30.12.1899 with the time as a fraction: 01.01.1900 is day 2,
    // 12:00 adds 0.5, and 06:00 on its own is 0.25 of day 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("epoch") << "30.12.1899" << true << 0.0;
    QTest::newRow("date") << "01.01.1900" << true << 2.0;
    QTest::newRow("short day and month") << "1.1.1900" << true << 2.0;
    QTest::newRow("date and time") << "01.01.1900 12:00" << true << 2.5;
    QTest::newRow("time alone") << "06:00" << true << 0.25;
    // Only the day.month.year display form parses, so a date written year first yields no value at
    // all.
    QTest::newRow("stored form is not the program format") << "2015-01-01" << false << 0.0;
    // 31.02.2015 is rejected rather than rolled over into March.
    QTest::newRow("impossible day") << "31.02.2015" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestListView::parseDateTime()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    // An empty optional marks unparseable text, and the value is compared only where one is
    // expected, since dereferencing an empty optional is undefined.
    const std::optional<double> r = zx::parseListDateTime(text);
    QCOMPARE(r.has_value(), valid);
    if (valid)
        QCOMPARE(*r, value);
}

void TestListView::columnSort_data()
{
    // The style is carried as an int in the data table and cast back to TSortStyle in columnSort.
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("sorted");

    // Numeric order compares values, so 9 comes before 10, although "10" sorts before "9" as text.
    QTest::newRow("numeric 10 and 9") << int(sNumeric) << QStringList{"10", "9"} << QStringList{"9", "10"};
    // Neither text parses completely, so the pair counts as equal and the input order stays,
    // although 12 and 3 were read.
    QTest::newRow("numeric decimal commas count as equal")
        << int(sNumeric) << QStringList{"12,5", "3,1"} << QStringList{"12,5", "3,1"};
    // Against a complete number, text that does not parse counts as 0, so "abc" sorts before 10.
    QTest::newRow("numeric text counts as 0 against a number")
        << int(sNumeric) << QStringList{"10", "abc"} << QStringList{"abc", "10"};
    // A partial parse is compared by what was read: "7abc" counts as 7, which is below 8.
    QTest::newRow("numeric partial against complete")
        << int(sNumeric) << QStringList{"8", "7abc"} << QStringList{"7abc", "8"};
    // Read as x1f = 31, $10 = 16, 0x1A = 26 and 15, the values order to 15, 16, 26, 31.
    QTest::newRow("numeric hex prefixes")
        << int(sNumeric) << QStringList{"x1f", "$10", "0x1A", "15"} << QStringList{"15", "$10", "0x1A", "x1f"};
    // " -5" counts as -5 despite its blank, and "+4" counts as 4, giving -5, 3, 4.
    QTest::newRow("numeric signs and blanks")
        << int(sNumeric) << QStringList{"3", " -5", "+4"} << QStringList{" -5", "3", "+4"};
    // Compared as dates, 31.12.2014 < 15.01.2015 < 01.02.2015, whereas text order would put
    // 01.02.2015 first.
    QTest::newRow("date by day, not by text") << int(sDateTime) << QStringList{"01.02.2015", "31.12.2014", "15.01.2015"}
                                              << QStringList{"31.12.2014", "15.01.2015", "01.02.2015"};
    // An empty date sorts before any valid date.
    QTest::newRow("date empty counts as earliest")
        << int(sDateTime) << QStringList{"01.02.2015", ""} << QStringList{"", "01.02.2015"};
    QTest::newRow("date with time") << int(sDateTime) << QStringList{"01.02.2015 10:30", "01.02.2015 09:15"}
                                    << QStringList{"01.02.2015 09:15", "01.02.2015 10:30"};
    // When neither text parses as a date the pair counts as equal and the input order stays.
    QTest::newRow("date neither parses keeps order")
        << int(sDateTime) << QStringList{"b", "a"} << QStringList{"b", "a"};
    QTest::newRow("alphanumeric") << int(sAlphaNum) << QStringList{"Keller", "Dach", "Garage"}
                                  << QStringList{"Dach", "Garage", "Keller"};
    // As text, "10" comes before "9" because '1' sorts before '9'.
    QTest::newRow("alphanumeric digits as text") << int(sAlphaNum) << QStringList{"9", "10"} << QStringList{"10", "9"};
}

void TestListView::columnSort()
{
    QFETCH(int, style);
    QFETCH(QStringList, values);
    QFETCH(QStringList, sorted);
    TTavoDsgListView view;
    fillValues(view, values);
    // The rows are read right after setColumnSort, so the sort takes effect within that call; the
    // style is set first so that it is the one applied.
    view.setSortStyle(TSortStyle(style));
    view.setColumnSort(1);
    QCOMPARE(view.columnSort(), 1);
    // Column 1 holds the values, and column 0 keeps each row's original position, which the key
    // check below relies on.
    QCOMPARE(column(view, 1), sorted);
    // Keys travel with their rows.
    for (int r = 0; r < view.rowCount(); ++r)
        QCOMPARE(view.rowKey(r), QStringLiteral("K") + view.cellText(r, 0));
}

void TestListView::columnSortOutOfRangeDoesNothing_data()
{
    QTest::addColumn<int>("column");
    // fillValues makes two columns, 0 and 1, so both -1 and 2 lie outside the valid range and the
    // rows keep their order.
    QTest::newRow("minus one, the readings table's setting") << -1;
    QTest::newRow("beyond the last column") << 2;
}

void TestListView::columnSortOutOfRangeDoesNothing()
{
    QFETCH(int, column);
    TTavoDsgListView view;
    fillValues(view, {"c", "a", "b"});
    view.setColumnSort(column);
    // The leading :: reaches the file's helper function, because the fetched int named column
    // hides it inside this function.
    QCOMPARE(::column(view, 1), (QStringList{"c", "a", "b"}));
}

void TestListView::sortKeepsSelectionAndKeys()
{
    TTavoDsgListView view;
    fillValues(view, {"3", "1", "2"});
    view.selectRow(0); // "3"
    view.setSortStyle(sNumeric);
    view.setColumnSort(1);
    // After sorting to 1, 2, 3, the row that held "3" (key K0) is last at row 2, and K1, which
    // holds "1", is first; the selection follows its row rather than its position.
    QCOMPARE(view.selectedRow(), 2);
    QCOMPARE(view.selectedKey(), QStringLiteral("K0"));
    QCOMPARE(view.rowOfKey(QStringLiteral("K1")), 0);
}

void TestListView::hintText()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.addRow({"x", "01.02.2015", "100,0", "12,0", "Heizung"});
    // Column 0 is left out while index drawing is on; every other column gives "caption: text" on
    // its own line.
    QCOMPARE(view.hintText(0),
             QStringLiteral("Datum: 01.02.2015\nZählerstand: 100,0\nVerbrauch: 12,0\nBemerkung: Heizung"));

    view.setIndexDraw(false);
    // With index drawing off, column 0 appears as "Nr: x"; with column 3's caption emptied, its
    // line is just the bare text "12,0".
    view.setColumnCaption(3, QString());
    QCOMPARE(view.hintText(0),
             QStringLiteral("Nr: x\nDatum: 01.02.2015\nZählerstand: 100,0\n12,0\nBemerkung: Heizung"));
    // Rows outside 0 to rowCount - 1 give an empty hint.
    QCOMPARE(view.hintText(-1), QString());
    QCOMPARE(view.hintText(1), QString());

    // Resting the mouse on the row shows that text as the hint.
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint pos = view.visualRect(view.model()->index(0, 1)).center();
    // A ToolTip help event sent to the viewport at the centre of row 0, column 1, carries the
    // local and the global point, which is what a resting mouse would produce.
    QHelpEvent help(QEvent::ToolTip, pos, view.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view.viewport(), &help);
    // QTRY_COMPARE keeps retrying until the tooltip shows the row's hint text or the timeout
    // expires.
    QTRY_COMPARE(QToolTip::text(), view.hintText(0));
}

void TestListView::cellTooNarrowForItsNumber_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("whole"); // drawn as it stands, else shortened with a mark
    QTest::newRow("fits") << QStringLiteral("12345,5") << true;
    // In the 90-pixel reading column, seven characters are drawn whole while fourteen have to be
    // shortened.
    QTest::newRow("twelve digits") << QStringLiteral("123456789012,5") << false;
}

void TestListView::cellTooNarrowForItsNumber()
{
    QFETCH(QString, reading);
    QFETCH(bool, whole);
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.addRow({QString(), QStringLiteral("01.02.2015"), reading, QStringLiteral("12,0"), QStringLiteral("Heizung")});
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The recorder is used as a paint device: rendering the viewport into it yields the drawn
    // texts together with the rectangles they occupy.
    zxtest::TextRecorder recorder(*view.viewport());
    {
        // The painter lives in its own scope so that painting ends, through its destructor, before
        // the recorded texts are read.
        QPainter p(&recorder);
        view.viewport()->render(&p);
    }
    const QRect cell = view.visualRect(view.model()->index(0, 2));
    QString shown;
    for (const zxtest::DrawnText &t : std::as_const(recorder.texts)) {
        // Only texts centred inside row 0, column 2 belong to the cell, and they are joined in
        // drawing order.
        if (!cell.contains(t.shown.center().toPoint()))
            continue;
        shown += t.text;
        // Nothing of it lies outside the cell, where it would be cut away.
        QVERIFY2(t.shown.left() >= cell.left() && t.shown.right() <= cell.right() + 1, qPrintable(t.text));
    }
    if (whole) {
        QCOMPARE(shown, reading);
    } else {
        // U+2026 is the horizontal ellipsis; the part before it must be a prefix of the reading
        // and longer than three characters, since size() counts the mark too.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.size() > 4 && reading.startsWith(shown.chopped(1)), qPrintable(shown));
    }
    // The hint holds the whole value.
    QVERIFY(view.hintText(0).split(QLatin1Char('\n')).contains(QStringLiteral("Zählerstand: ") + reading));
}

void TestListView::findSubItem()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.addRow({"", "01.01.2015", "1,0", "", "Zähler getauscht"});
    view.addRow({"", "01.02.2015", "2,0", "", "Heizung an"});
    view.addRow({"", "01.03.2015", "3,0", "", "heizung aus"});

    // The first argument counts from the column after column 0, so 3 searches column 4 (Bemerkung)
    // and 0 searches the date column. Matching ignores case and finds the text anywhere in the
    // cell, returning the first hit: row 1 of the matching rows 1 and 2.
    QCOMPARE(view.FindSubItem(3, QStringLiteral("HEIZUNG"), false), 1);
    QCOMPARE(view.selectedRow(), -1);
    // The third argument selects the found row; the false above left the selection at -1, while
    // true here selects row 2.
    QCOMPARE(view.FindSubItem(3, QStringLiteral("G AUS"), true), 2);
    QCOMPARE(view.selectedRow(), 2);
    QCOMPARE(view.FindSubItem(0, QStringLiteral("01.01."), false), 0);
    QCOMPARE(view.selectedRow(), 2); // the first row matched, so nothing cleared the selection
}

void TestListView::findSubItemWithoutMatchClearsSelection()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.addRow({"", "01.01.2015", "1,0", "", "a"});
    view.addRow({"", "01.02.2015", "2,0", "", "b"});
    view.selectRow(1);
    // A search with selecting on that finds nothing returns -1 and clears the earlier selection of
    // row 1.
    QCOMPARE(view.FindSubItem(3, QStringLiteral("zzz"), true), -1);
    QCOMPARE(view.selectedRow(), -1);
}

void TestListView::findSubItemEmptyInputs()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    // Without any rows the search returns -1.
    QCOMPARE(view.FindSubItem(0, QStringLiteral("x"), true), -1);
    // addRow accepts fewer cells than there are columns.
    view.addRow({"", "01.01.2015"});
    view.selectRow(0);
    // An empty search text returns -1 and leaves the selection at row 0 instead of clearing it.
    QCOMPARE(view.FindSubItem(0, QString(), true), -1);
    QCOMPARE(view.selectedRow(), 0);
}

void TestListView::indexDrawNumbersCloseUp()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.addRows({{"A", "01.01.2015"}, {"B", "01.02.2015"}, {"C", "01.03.2015"}});
    // The shown number is the row position plus one, and the model's display data gives the same
    // number.
    QCOMPARE(view.shownText(0, 0), QStringLiteral("1"));
    QCOMPARE(view.shownText(2, 0), QStringLiteral("3"));
    QCOMPARE(view.model()->index(1, 0).data().toString(), QStringLiteral("2"));
    // After row 0 is removed the numbers close up to 1 and 2 instead of keeping 2 and 3, while
    // cellText returns the stored texts that moved up.
    view.removeRow(0);
    QCOMPARE(view.shownText(0, 0), QStringLiteral("1"));
    QCOMPARE(view.shownText(1, 0), QStringLiteral("2"));
    QCOMPARE(view.cellText(0, 1), QStringLiteral("01.02.2015"));
    view.setIndexDraw(false);
    // With index drawing off, the stored text "B" is shown again.
    QCOMPARE(view.shownText(0, 0), QStringLiteral("B"));
}

void TestListView::columnWidthsSurviveRefill()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    QCOMPARE(view.columnWidth(2), 90);
    view.setColumnWidth(2, 123);
    // setRows replaces every row and key but keeps the columns' captions, alignments and widths,
    // including the width of 123 set by hand, across both refills.
    view.setRows({{"", "01.01.2015", "1,0"}, {"", "01.02.2015", "2,0"}}, {"DT1", "DT2"});
    view.setRows({{"", "01.03.2015", "3,0"}}, {"DT3"});
    QCOMPARE(view.columnWidth(2), 123);
    QCOMPARE(view.columnWidth(1), 80);
    QCOMPARE(view.rowCount(), 1);
    QCOMPARE(view.rowKey(0), QStringLiteral("DT3"));
    QCOMPARE(view.columnAlignment(2), Qt::Alignment(Qt::AlignRight));

    // Clearing the columns removes the rows as well.
    view.clearColumns();
    QCOMPARE(view.columnCount(), 0);
    QCOMPARE(view.rowCount(), 0);
}

void TestListView::snapshotIsWhatIsShown()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.setRows({{"x", "01.01.2015", "1,0", "", "a"}, {"y", "01.02.2015", "2,0", "1,0", "b"}}, {"DT1", "DT2"});
    view.setColumnWidth(4, 210);
    // The snapshot copies columns, rows and keys; removing a row afterwards still leaves two rows
    // in it.
    const TListSnapshot snap = view.snapshot();
    view.removeRow(0); // later changes do not reach the copy
    QCOMPARE(snap.columns.size(), 5);
    QCOMPARE(snap.columns.at(3).caption, QStringLiteral("Verbrauch"));
    QCOMPARE(snap.columns.at(4).width, 210);
    QCOMPARE(snap.columns.at(2).alignment, Qt::Alignment(Qt::AlignRight));
    QCOMPARE(snap.rows.size(), 2);
    // Rows are taken as shown: column 0 holds the row number "2" rather than the stored "y".
    QCOMPARE(snap.rows.at(1), QStringList({"2", "01.02.2015", "2,0", "1,0", "b"}));
    QCOMPARE(snap.keys, QStringList({"DT1", "DT2"}));
}

void TestListView::selectionApiAndSignals()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.setRows({{"", "a"}, {"", "b"}, {"", "c"}}, {"DT1", "DT2", "DT3"});
    // Spies attached before any selection change record every emission with its arguments.
    QSignalSpy selected(&view, &TTavoDsgListView::rowSelected);
    QSignalSpy enter(&view, &TTavoDsgListView::enterPressed);
    QSignalSpy del(&view, &TTavoDsgListView::deletePressed);

    QCOMPARE(view.selectedRow(), -1);
    QCOMPARE(view.selectedKey(), QString());
    view.selectRow(1);
    QCOMPARE(view.selectedKey(), QStringLiteral("DT2"));
    // rowSelected carries the new row index as its first argument.
    QCOMPARE(selected.last().at(0).toInt(), 1);

    // The view gets the key events directly: Down moves the selection from row 1 to row 2, Return
    // emits enterPressed with the selected row, and Delete emits deletePressed.
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.selectedRow(), 2);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(enter.size(), 1);
    QCOMPARE(enter.last().at(0).toInt(), 2);
    QTest::keyClick(&view, Qt::Key_Delete);
    QCOMPARE(del.size(), 1);

    // Selecting -1 clears the selection and emits rowSelected with -1.
    view.selectRow(-1);
    QCOMPARE(view.selectedRow(), -1);
    QCOMPARE(selected.last().at(0).toInt(), -1);
}

void TestListView::styleColourSets()
{
    TTavoDsgListView view;
    QCOMPARE(view.listViewStyle(), dsStandard);
    QCOMPARE(view.listViewColors().HeaderColor4, QColor(198, 205, 212));
    QCOMPARE(view.listViewColors().ModsColor1, QColor(240, 240, 240));
    // Colours set by hand do not survive a style change: setListViewStyle loads that style's whole
    // set, so BarFocused1 is no longer red afterwards.
    TListViewColors custom = view.listViewColors();
    custom.BarFocused1 = Qt::red;
    view.setListViewColors(custom);
    view.setListViewStyle(dsWindows7);
    QCOMPARE(view.listViewColors().HeaderColor1, QColor(231, 238, 248));
    QCOMPARE(view.listViewColors().HeaderColor4, QColor(231, 238, 248));
    QCOMPARE(view.listViewColors().ModsColor2, QColor(236, 245, 252));
    QCOMPARE(view.listViewColors().BarFocused1, QColor(207, 227, 244));

    // TListColors can be built for a style and switched later with setStyle, which replaces its
    // colours just as the view's style change does.
    TListColors list(dsWindows7);
    QCOMPARE(list.BarSelected1, QColor(235, 235, 235));
    QCOMPARE(list.BarFocused2, QColor(186, 216, 252));
    QCOMPARE(list.LineFocused, QColor(126, 162, 206));
    QCOMPARE(list.ModsColor1, QColor(236, 245, 252));
    list.setStyle(dsStandard);
    QCOMPARE(list.BarSelected1, QColor(223, 232, 240));
    QCOMPARE(list.LineFocused, QColor(79, 91, 96));
}

void TestListView::rowAndFixedColumnColours()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    // With fixed columns on, column 0 is painted in the header colours and has its own frame
    // lines, which the pixel checks below read.
    view.setFixedCols(true);
    view.setRows({{"", "a"}, {"", "b"}, {"", "c"}});
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.selectRow(2);
    // Without focus, the selected row is painted in the BarSelected colours rather than the
    // focused ones.
    view.clearFocus();
    const QImage img = view.viewport()->grab().toImage();
    const TListViewColors &c = view.listViewColors();
    // near allows a difference of 4 per channel, for samples taken inside colour runs where exact
    // values need not hold.
    auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 && qAbs(a.blue() - b.blue()) <= 4;
    };
    const QRect r0 = view.visualRect(view.model()->index(0, 4));
    const QRect r1 = view.visualRect(view.model()->index(1, 4));
    const QRect r2 = view.visualRect(view.model()->index(2, 4));
    const int h = r0.height();
    // The offsets below assume a 20-pixel row: h / 3 = 6, h / 2 = 10 and h - 3 = 17.
    QCOMPARE(h, 20);

    // Plain, shaded and selected (without focus) backgrounds in an empty cell.
    QCOMPARE(img.pixelColor(r0.center()), c.BarColor1);
    QCOMPARE(img.pixelColor(r1.center()), c.ModsColor1);
    // 20 pixels into the selected row, its top line and the line at h - 2 give the selection's
    // upper and lower colours.
    QVERIFY(near(img.pixelColor(r2.left() + 20, r2.top()), c.BarSelected1));
    QVERIFY(near(img.pixelColor(r2.left() + 20, r2.top() + h - 2), c.BarSelected2));

    // Fixed column: an unselected row turns to the lower colours at a third of its height, the
    // selected row at half its height and runs back to the first header colour.
    const int x = 3;
    // x = 3 lies inside column 0, which is 40 pixels wide.
    QVERIFY(near(img.pixelColor(x, r0.top()), c.HeaderColor1));
    QVERIFY(near(img.pixelColor(x, r0.top() + h / 3), c.HeaderColor3));
    QVERIFY(near(img.pixelColor(x, r0.top() + h - 3), c.HeaderColor4));
    // One pixel past a third of the height, row 2 has not yet reached HeaderColor3, because for a
    // selected row the change comes at half height, y + 10.
    QVERIFY(!near(img.pixelColor(x, r2.top() + h / 3 + 1), c.HeaderColor3));
    QVERIFY(near(img.pixelColor(x, r2.top() + h / 2), c.HeaderColor2));
    QVERIFY(near(img.pixelColor(x, r2.top() + h - 3), c.HeaderColor1));
    // Its frame lines: along bottom - 2 and at the column's right edge.
    QCOMPARE(img.pixelColor(x, r0.top() + h - 2), c.LineColor);
    QCOMPARE(img.pixelColor(view.columnWidth(0) - 1, r0.top() + 5), c.LineColor);
}

void TestListView::accessibleCells()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    // "Kopf" is stored in column 0 of both rows but is drawn as the row numbers 1 and 2.
    view.addRow({"Kopf", "01.02.2015", "100,0", "12,0", "Heizung"});
    view.addRow({"Kopf", "01.03.2015", "110,0", "10,0", ""});
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(iface);
    QStringList names;
    collectNames(iface, names);
    // The names must contain column captions, row numbers and cell texts, and each missing one is
    // reported by its text.
    const QStringList expected{"Datum", "Zählerstand", "1", "2", "01.02.2015", "110,0", "Heizung"};
    for (const QString &text : expected)
        QVERIFY2(names.contains(text), qPrintable(text));
    // Row numbers replace the captions, as on screen.
    QVERIFY(!names.contains(QStringLiteral("Kopf")));
}

void TestListView::screenshotReadings()
{
    TTavoDsgListView view;
    view.addColumn(QStringLiteral("Nr"), 40);
    view.addColumn(QStringLiteral("Datum"), 80);
    view.addColumn(QStringLiteral("Zählerstand"), 90, Qt::AlignRight);
    view.addColumn(QStringLiteral("Verbrauch"), 90, Qt::AlignRight);
    view.addColumn(QStringLiteral("Ø Monat"), 90, Qt::AlignRight);
    view.addColumn(QStringLiteral("Kosten"), 70, Qt::AlignRight);
    view.addColumn(QStringLiteral("Ø Kosten"), 70, Qt::AlignRight);
    view.addColumn(QStringLiteral("Bemerkung"), 150);
    view.setIndexDraw(true);
    view.setFixedCols(true);
    view.setListViewStyle(dsWindows7);
    QList<QStringList> rows;
    // use = 250 + 37 * (m % 4): for m = 1 this is 287, so the reading becomes 12287.0, written
    // "12287,0" once the point is replaced by a comma.
    double stand = 12000;
    for (int m = 1; m <= 9; ++m) {
        const double use = 250 + 37 * (m % 4);
        stand += use;
        rows.append({QString(), QStringLiteral("01.%1.2015").arg(m, 2, 10, QLatin1Char('0')),
                     QString::number(stand, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')),
                     QString::number(use, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')),
                     QString::number(use, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                     QString::number(use * 0.28, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                     QString::number(use * 0.28, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                     m == 3 ? QStringLiteral("Zähler getauscht") : QString()});
    }
    rows[5][2] = QStringLiteral("123456789012,5"); // too wide: shortened with a mark
    view.setRows(rows);
    view.resize(700, 260);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The view gets focus before row 3 is selected, so the first screenshot shows the focused
    // selection colours.
    view.setFocus();
    view.selectRow(3);
    // The check needs only a non-empty result from saveScreenshot.
    QVERIFY(!zxtest::saveScreenshot(&view, QStringLiteral("list_view_readings")).isEmpty());

    // The second screenshot shows the same rows without focus, in the standard style and without
    // fixed columns.
    view.clearFocus();
    view.setListViewStyle(dsStandard);
    view.setFixedCols(false);
    QVERIFY(!zxtest::saveScreenshot(&view, QStringLiteral("list_view_standard_unfocused")).isEmpty());
}

// A list of very many rows reads only the rows it draws; asking for any row or key works as for
// stored rows, and changing one keeps every other row as it was.
void TestListView::rowSourceIsReadAsDrawn()
{
    TTavoDsgListView view;
    buildReadingsTable(view);
    view.resize(500, 300);
    // The stored row with key A is replaced once the row source is set, so rowOfKey("A") gives -1
    // further down.
    view.addRow({QString(), QStringLiteral("alt")}, QStringLiteral("A"));
    auto source = std::make_shared<CountingSource>();
    view.setRowSource(source);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // grab paints the view, so asked now counts only the rows that painting read.
    view.grab();
    QCOMPARE(view.rowCount(), 10000);
    QVERIFY(source->asked > 0);
    // At 300 pixels high only a few dozen rows are visible, so fewer than 100 of the 10000 rows
    // are read.
    QVERIFY(source->asked < 100);

    QCOMPARE(view.cellText(9876, 1), QStringLiteral("Tag 9876"));
    // The shown number is the row plus one, 9876 + 1 = 9877, even for a row that was never
    // painted.
    QCOMPARE(view.shownText(9876, 0), QStringLiteral("9877"));
    QCOMPARE(view.rowKey(42), QStringLiteral("DT42"));
    QCOMPARE(view.rowOfKey(QStringLiteral("DT4711")), 4711);
    QCOMPARE(view.rowOfKey(QStringLiteral("A")), -1);
    view.selectRow(9999);
    QCOMPARE(view.selectedKey(), QStringLiteral("DT9999"));

    // setCellText overrides one cell while row 6 is still read from the source.
    view.setCellText(5, 4, QStringLiteral("geändert"));
    QCOMPARE(view.cellText(5, 4), QStringLiteral("geändert"));
    QCOMPARE(view.cellText(6, 4), QStringLiteral("Zeile 6"));
    // After row 0 is removed every row moves up by one: key DT1 is now row 0, the changed cell is
    // now row 4, and the selection stays on key DT9999.
    view.removeRow(0);
    QCOMPARE(view.rowCount(), 9999);
    QCOMPARE(view.rowKey(0), QStringLiteral("DT1"));
    QCOMPARE(view.cellText(4, 4), QStringLiteral("geändert"));
    QCOMPARE(view.selectedKey(), QStringLiteral("DT9999"));

    // clearRows drops the source's rows too; setting the source again and then nullptr leaves the
    // view empty.
    view.clearRows();
    QCOMPARE(view.rowCount(), 0);
    view.setRowSource(source);
    view.setRowSource(nullptr);
    QCOMPARE(view.rowCount(), 0);
}

// QTEST_MAIN creates the QApplication that widget tests need and runs the slots, and the moc
// include compiles the meta-object code for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestListView)
#include "test_list_view.moc"
