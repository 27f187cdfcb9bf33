/*
 * Exercises TTavoDataLinesListBox, a list whose rows are cards carrying an ID, position, title,
 * header, data lines, active flag, symbol image, colour and type. Small helpers fill cards with
 * four fixed data lines, measure font line heights and inspect grabbed pixels by their darkest
 * colour. The non-visual tests cover the getters for the selected row, lookups by ID, updates and
 * deletion. The visual tests show the widget, wait until it is exposed, then check card heights,
 * key and mouse signals, pixel positions, elided text with its tooltip, accessibility texts and
 * saved screenshots. Each test builds its own box, so no state is shared.
 */
#include "controls/tavo_data_lines_list_box.h"

#include "screenshot.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

// Four data lines per card; accessibleCards expects them, joined by newlines, after the header in
// a card's description.
const QStringList kLines{"Datum: 01.01.2015", "Stand: 100 kWh", "Objekt: Haus", "Standort: Keller"};

void addMeter(TTavoDataLinesListBox &box, const QString &id, int position, const QString &title,
              const QColor &color = QColor(0, 128, 192), bool active = true, int typ = 0)
{
    // The header is built from the ID, so each card's header differs. The symbol is always an
    // empty QImage, so painted titles begin at the no-symbol offset.
    box.AddItemData(id, position, title, QStringLiteral("Nummer: ") + id, kLines, active, QImage(), color, typ);
}

int lineHeight(const QFont &f)
{
    // Pixel height of one line in the given font; the height rule adds one of these for the title,
    // one for the header and one per data line.
    return QFontMetrics(f).height();
}

// Darkest pixel inside the rectangle (the core of the glyph strokes).
QColor darkest(const QImage &img, const QRect &r)
{
    // Starting from white means a rectangle with nothing darker returns white, whose lightness
    // then equals that of a white background.
    QColor best(Qt::white);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Pixels are compared by lightness alone; of two pixels with equal lightness, the
            // first one found is kept.
            if (c.lightness() < best.lightness())
                best = c;
        }
    }
    return best;
}

bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    // Channel-wise check, by default within 12 on each of red, green and blue, so a glyph's
    // darkest pixel can match a pen colour even if rendering shifts it slightly.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestListBox : public QObject
{
    Q_OBJECT

private slots:
    // Adding many entries at once gives what adding them one by one gives.
    void batchAddMatchesSingleAdds()
    {
        // Item i gets i+1 data lines, so the three cards have different heights and a batch that
        // mixed up items would show in itemHeightAt.
        TTavoDataLinesListBox one, many;
        QList<TItemData> items;
        for (int i = 0; i < 3; ++i) {
            TItemData d;
            d.ID = QStringLiteral("ZH%1").arg(i);
            d.Position = i + 1;
            d.Title = QStringLiteral("Zähler %1").arg(i);
            d.Header = QStringLiteral("Nummer: %1").arg(i);
            d.Lines = QStringList(i + 1, QStringLiteral("Zeile"));
            d.Color = QColor(0, 128, 192);
            // Typ alternates 0, 1, 0, so the check shows the type travels with each item.
            d.Typ = i % 2;
            items << d;
            one.AddItemData(d.ID, d.Position, d.Title, d.Header, d.Lines, true, QImage(), d.Color, d.Typ);
        }
        // Each item is compared by index in both boxes, so the batch must also keep the list
        // order.
        many.AddItemsData(items);
        QCOMPARE(many.count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(many.itemHeightAt(i), one.itemHeightAt(i));
            QCOMPARE(many.itemText(i), one.itemText(i));
            QCOMPARE(many.itemData(i)->Lines, one.itemData(i)->Lines);
            QCOMPARE(many.GetItemDataIDFromIndex(i), one.GetItemDataIDFromIndex(i));
            QCOMPARE(many.itemData(i)->Typ, one.itemData(i)->Typ);
        }
        // An empty batch adds nothing and leaves the three cards in place.
        many.AddItemsData({});
        QCOMPARE(many.count(), 3);
    }

    void emptyList();
    void gettersOfSelectedItem();
    void noSelection();
    void itemWithoutData();
    void lookupsByIdActOnFirst();
    void setItemIndexFromIdNotFound();
    void updateKeepsListTextAndHeight();
    void deleteAndClear();
    void heightRule_data();
    void heightRule();
    void defaultsAndColours();
    void keysAndClicks();
    void painting();
    void longTextsEndInEllipsis_data();
    void longTextsEndInEllipsis();
    void accessibleCards();
    void screenshotMeterList();
};

void TestListBox::emptyList()
{
    TTavoDataLinesListBox box;
    QSignalSpy clicked(&box, &TTavoDataLinesListBox::itemClicked);
    // With no items, every getter falls back: empty strings, 0 for position and type, and grey
    // (127,127,127) for colour. SetItemIndexFromID reports failure without emitting itemClicked.
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.GetItemDataID(), QString());
    QCOMPARE(box.GetItemDataTitle(), QString());
    QCOMPARE(box.GetItemDataHeader(), QString());
    QCOMPARE(box.GetItemDataLines(), QString());
    QCOMPARE(box.GetItemPosition(), 0);
    QCOMPARE(box.GetItemDataTyp(), 0);
    QCOMPARE(box.GetItemDataColor(), QColor(127, 127, 127));
    QCOMPARE(box.GetItemDataIDFromIndex(0), QString());
    QCOMPARE(box.GetItemPositionFromIndex(-1), 0);
    QVERIFY(!box.SetItemIndexFromID(QStringLiteral("ZH00000001")));
    QCOMPARE(clicked.size(), 0);

    // Sentinel values show that GetItemData returns false and leaves id, position, lines and
    // active untouched when there are no rows.
    QString id = "keep";
    int position = 7;
    QString title = "keep", header = "keep";
    QStringList lines{"keep"};
    bool active = false;
    QVERIFY(!box.GetItemData(id, position, title, header, lines, active));
    QCOMPARE(id, QStringLiteral("keep"));
    QCOMPARE(position, 7);
    QCOMPARE(lines, QStringList{"keep"});
    QCOMPARE(active, false);
}

void TestListBox::gettersOfSelectedItem()
{
    TTavoDataLinesListBox box;
    addMeter(box, "ZH1", 1, "Strom");
    // The second card differs from the first in every field and is inactive, so each getter proves
    // it reads the selected row.
    box.AddItemData("ZH2", 5, "Gas", "Nummer: 4711", {"a", "b"}, false, QImage(), QColor(226, 70, 3), 1);
    box.setItemIndex(1);
    QCOMPARE(box.GetItemDataID(), QStringLiteral("ZH2"));
    QCOMPARE(box.GetItemDataTitle(), QStringLiteral("Gas"));
    QCOMPARE(box.GetItemDataHeader(), QStringLiteral("Nummer: 4711"));
    // GetItemDataLines ends every line with CR LF, the last one included: {"a","b"} gives
    // "a\r\nb\r\n".
    QCOMPARE(box.GetItemDataLines(), QStringLiteral("a\r\nb\r\n"));
    QCOMPARE(box.GetItemPosition(), 5);
    QCOMPARE(box.GetItemDataTyp(), 1);
    QCOMPARE(box.GetItemDataColor(), QColor(226, 70, 3));
    QCOMPARE(box.GetItemDataIDFromIndex(0), QStringLiteral("ZH1"));
    QCOMPARE(box.GetItemPositionFromIndex(1), 5);
    // Index 2 is one past the end and yields an empty ID rather than failing.
    QCOMPARE(box.GetItemDataIDFromIndex(2), QString());

    QString id, title, header;
    int position = 0;
    QStringList lines;
    bool active = true;
    // With a selected card, GetItemData returns true and fills all six out-parameters from it,
    // including active as false.
    QVERIFY(box.GetItemData(id, position, title, header, lines, active));
    QCOMPARE(id, QStringLiteral("ZH2"));
    QCOMPARE(position, 5);
    QCOMPARE(title, QStringLiteral("Gas"));
    QCOMPARE(header, QStringLiteral("Nummer: 4711"));
    QCOMPARE(lines, (QStringList{"a", "b"}));
    QCOMPARE(active, false);
}

void TestListBox::noSelection()
{
    TTavoDataLinesListBox box;
    addMeter(box, "ZH1", 1, "Strom");
    box.setItemIndex(0);
    // Setting -1 after 0 shows that a selection can be removed, after which the getters return
    // their empty values.
    box.setItemIndex(-1);
    QCOMPARE(box.itemIndex(), -1);
    QCOMPARE(box.GetItemDataID(), QString());
    QCOMPARE(box.GetItemDataColor(), QColor(127, 127, 127));
}

void TestListBox::itemWithoutData()
{
    TTavoDataLinesListBox box;
    box.setItemHeight(90);
    box.addItem(QStringLiteral("ohne Daten"));
    // A plain addItem row without card data is 8 pixels taller than itemHeight: 90 becomes 98.
    QCOMPARE(box.itemHeightAt(0), 98);
    QVERIFY(!box.itemData(0));
    box.setItemIndex(0);

    QString id = "x", title = "x", header = "x";
    int position = 3;
    QStringList lines{"x"};
    bool active = false;
    // Unlike the empty list, a selected row without data makes GetItemData return false after
    // clearing id, title, header and lines and setting active to true. Position is left at 3.
    QVERIFY(!box.GetItemData(id, position, title, header, lines, active));
    QCOMPARE(id, QString());
    QCOMPARE(title, QString());
    QCOMPARE(header, QString());
    QVERIFY(lines.isEmpty());
    QCOMPARE(active, true);
    QCOMPARE(position, 3);
    QCOMPARE(box.GetItemDataTitle(), QString());
    QCOMPARE(box.GetItemDataColor(), QColor(127, 127, 127));
    QCOMPARE(box.GetItemDataIDFromIndex(0), QString());
}

void TestListBox::lookupsByIdActOnFirst()
{
    TTavoDataLinesListBox box;
    // Two cards share the ID ZH2, at indexes 1 and 2; each lookup by ID below must act on index 1
    // only.
    addMeter(box, "ZH1", 1, "Erster");
    addMeter(box, "ZH2", 2, "Zweiter");
    addMeter(box, "ZH2", 3, "Dritter");
    QSignalSpy clicked(&box, &TTavoDataLinesListBox::itemClicked);

    // A successful lookup selects the row and emits itemClicked once.
    QVERIFY(box.SetItemIndexFromID("ZH2"));
    QCOMPARE(box.itemIndex(), 1);
    QCOMPARE(clicked.size(), 1);
    QVERIFY(!box.SetItemIndexFromID("zh2")); // exact, case-sensitive
    QCOMPARE(box.itemIndex(), 1);

    QVERIFY(box.UpdateItemDataStrings("ZH2", 9, "Neu", "Nummer: 9", {"x"}, false));
    QCOMPARE(box.itemData(1)->Title, QStringLiteral("Neu"));
    QCOMPARE(box.itemData(2)->Title, QStringLiteral("Dritter"));

    QImage symbol(16, 16, QImage::Format_RGB32);
    symbol.fill(Qt::red);
    // A symbol update stores the image on the first match only; an empty QImage clears it again.
    QVERIFY(box.UpdateItemDataSymbol("ZH2", symbol));
    QCOMPARE(box.itemData(1)->Symbol.size(), QSize(16, 16));
    QVERIFY(box.itemData(2)->Symbol.isNull());
    QVERIFY(box.UpdateItemDataSymbol("ZH2", QImage()));
    QVERIFY(box.itemData(1)->Symbol.isNull());

    // Deleting removes index 1, so the former third card "Dritter" moves to index 1.
    QVERIFY(box.DeleteItemDataFromID("ZH2"));
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(1), QStringLiteral("Dritter"));
    // An unknown ID makes update, symbol update and delete each return false.
    QVERIFY(!box.UpdateItemDataStrings("ZH9", 0, "", "", {}, true));
    QVERIFY(!box.UpdateItemDataSymbol("ZH9", QImage()));
    QVERIFY(!box.DeleteItemDataFromID("ZH9"));
}

void TestListBox::setItemIndexFromIdNotFound()
{
    TTavoDataLinesListBox box;
    addMeter(box, "ZH1", 1, "Erster");
    box.setItemIndex(0);
    QSignalSpy clicked(&box, &TTavoDataLinesListBox::itemClicked);
    // A failed lookup keeps the current selection and emits nothing.
    QVERIFY(!box.SetItemIndexFromID("ZH7"));
    QCOMPARE(box.itemIndex(), 0);
    QCOMPARE(clicked.size(), 0);
}

void TestListBox::updateKeepsListTextAndHeight()
{
    TTavoDataLinesListBox box;
    box.AddItemData("ZH1", 1, "Alt", "Nummer: 1", {"a"});
    const int height = box.itemHeightAt(0);
    // The update changes the title and grows the data lines from one to four. The list text stays
    // the title given when adding, and the height stays as computed then; only the stored data,
    // such as Position, changes.
    QVERIFY(box.UpdateItemDataStrings("ZH1", 2, "Neu", "", {"a", "b", "c", "d"}, true));
    QCOMPARE(box.itemText(0), QStringLiteral("Alt"));
    QCOMPARE(box.itemHeightAt(0), height);
    QCOMPARE(box.itemData(0)->Position, 2);
}

void TestListBox::deleteAndClear()
{
    TTavoDataLinesListBox box;
    addMeter(box, "ZH1", 1, "A");
    addMeter(box, "ZH2", 2, "B");
    addMeter(box, "ZH3", 3, "C");
    // Indexes -1 and 3 are out of range for three cards and are ignored.
    box.DeleteItemData(-1);
    box.DeleteItemData(3);
    QCOMPARE(box.count(), 3);
    box.DeleteItemData(0);
    QCOMPARE(box.GetItemDataIDFromIndex(0), QStringLiteral("ZH2"));
    // ClearItemsData leaves no rows and no selection.
    box.ClearItemsData();
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.GetItemDataID(), QString());
}

void TestListBox::heightRule_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("showLines");
    QTest::addColumn<QString>("header");
    // Rows vary the data-line count, the header text and whether lines are shown, all checked
    // against one height formula.
    QTest::newRow("three lines") << 3 << true << "Nummer: 1";
    QTest::newRow("no lines") << 0 << true << "Nummer: 1";
    QTest::newRow("empty header still counts") << 3 << true << "";
    QTest::newRow("lines hidden") << 3 << false << "Nummer: 1";
}

void TestListBox::heightRule()
{
    QFETCH(int, lines);
    QFETCH(bool, showLines);
    QFETCH(QString, header);
    TTavoDataLinesListBox box;
    box.setShowLines(showLines);
    QStringList data;
    for (int i = 0; i < lines; ++i)
        data.append(QStringLiteral("Zeile %1").arg(i));
    box.AddItemData("ZH1", 0, "Titel", header, data);
    // Height = title line + header line + data lines (only when shown) + 8. With three shown lines
    // that is one font() line, one fontHeader() line, three fontLines() lines and 8 pixels. An
    // empty header still adds its line.
    const int expected = lineHeight(box.font()) + lineHeight(box.fontHeader()) +
                         (showLines ? lines * lineHeight(box.fontLines()) : 0) + 8;
    QCOMPARE(box.itemHeightAt(0), expected);
    // The view lays the card out with that height.
    box.resize(240, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.visualRect(box.model()->index(0, 0)).height(), expected);
}

void TestListBox::defaultsAndColours()
{
    TTavoDataLinesListBox box;
    // Defaults: item height 75, drawMods and showLines on, showColors off, a bold 10-point title,
    // a 9-point header and 8-point lines.
    QCOMPARE(box.itemHeight(), 75);
    QVERIFY(box.drawMods());
    QVERIFY(box.showLines());
    QVERIFY(!box.showColors());
    QVERIFY(box.font().bold());
    QCOMPARE(box.font().pointSize(), 10);
    QCOMPARE(box.fontHeader().pointSize(), 9);
    QCOMPARE(box.fontLines().pointSize(), 8);
    QCOMPARE(box.titleColor(), QColor(30, 57, 91));
    QCOMPARE(box.barColors().BarFocused1, QColor(213, 232, 253));

    TBarColors colors = box.barColors();
    colors.LineColor = Qt::red;
    colors.ModsColor2 = Qt::blue;
    box.setBarColors(colors);
    QCOMPARE(box.barColors().LineColor, QColor(Qt::red));
    // SetDefaultColors discards the changed LineColor and ModsColor2 and restores exactly the
    // values of a default-constructed TBarColors.
    box.SetDefaultColors();
    QCOMPARE(box.barColors(), TBarColors());
    QCOMPARE(box.barColors().LineColor, QColor(123, 139, 145));
}

void TestListBox::keysAndClicks()
{
    TTavoDataLinesListBox box;
    addMeter(box, "ZH1", 1, "A");
    addMeter(box, "ZH2", 2, "B");
    box.resize(240, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Focus and the selection at 0 are set before the spies exist, so they are not counted.
    box.setFocus();
    box.setItemIndex(0);
    QSignalSpy clicked(&box, &TTavoDataLinesListBox::itemClicked);
    QSignalSpy enter(&box, &TTavoDataLinesListBox::enterPressed);
    QSignalSpy del(&box, &TTavoDataLinesListBox::deletePressed);
    QSignalSpy dbl(&box, &TTavoDataLinesListBox::itemDoubleClicked);

    // Down sent to the viewport moves the selection to 1 and emits itemClicked, as a click would.
    QTest::keyClick(box.viewport(), Qt::Key_Down);
    QCOMPARE(box.itemIndex(), 1);
    QCOMPARE(clicked.size(), 1);
    // Return and Delete are sent to the box itself, and each raises its own signal once.
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(enter.size(), 1);
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(del.size(), 1);

    // Centre of the first card's rectangle, in viewport coordinates as the mouse events expect.
    const QPoint first = box.visualRect(box.model()->index(0, 0)).center();
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(box.itemIndex(), 0);
    QCOMPARE(clicked.size(), 2);
    // A double click emits itemDoubleClicked once; clicked is not checked after it.
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(dbl.size(), 1);
}

void TestListBox::painting()
{
    TTavoDataLinesListBox box;
    // Colour bars are off by default and must be on for the bar pixels checked below.
    box.setShowColors(true);
    addMeter(box, "ZH1", 1, "Aktiv", QColor(0, 132, 0));
    addMeter(box, "ZH2", 2, "Inaktiv", QColor(231, 174, 3), false);
    addMeter(box, "ZH3", 3, "Dritter", QColor(226, 70, 3));
    box.resize(240, 400);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    // Waits until the box reports focus, since the separator colours checked below are the focused
    // ones.
    QTRY_VERIFY(box.focusFlag());
    box.setItemIndex(2);

    const QImage img = box.viewport()->grab().toImage();
    const QRect r0 = box.visualRect(box.model()->index(0, 0));
    const QRect r1 = box.visualRect(box.model()->index(1, 0));
    const QRect r2 = box.visualRect(box.model()->index(2, 0));
    // A default TBarColors holds the values the box starts with, as defaultsAndColours shows, so
    // its fields serve as the expected pixel colours.
    const TBarColors c;

    // Colour bar: 6 pixels wide from left + 4, from top + 2 to bottom - 3.
    QCOMPARE(img.pixelColor(r0.left() + 4, r0.top() + 2), QColor(0, 132, 0));
    // The bar runs from x=left+4 to left+9 and from y=top+2 to bottom-3; left+10 and left+3 are
    // just outside it.
    QCOMPARE(img.pixelColor(r0.left() + 9, r0.bottom() - 3), QColor(0, 132, 0));
    QVERIFY(img.pixelColor(r0.left() + 10, r0.top() + 10) != QColor(0, 132, 0));
    QVERIFY(img.pixelColor(r0.left() + 3, r0.top() + 10) != QColor(0, 132, 0));

    // Title of a meter without symbol starts at left + 16; nothing drawn between bar and there.
    const int titleHeight = QFontMetrics(box.font()).height();
    // Nothing in the gap from left+10 to left+15 is darker than the background at (left+12,
    // top+1), while the title area from left+16 holds text with lightness below 150.
    const QRect gap(r0.left() + 10, r0.top() + 2, 6, titleHeight);
    QCOMPARE(darkest(img, gap).lightness(), img.pixelColor(r0.left() + 12, r0.top() + 1).lightness());
    QVERIFY(darkest(img, QRect(r0.left() + 16, r0.top() + 2, 10, titleHeight)).lightness() < 150);

    // Inactive card: grey title, unchanged shaded background of an odd index.
    const QRect title1(r1.left() + 16, r1.top() + 2, 60, titleHeight);
    // The inactive title's darkest pixel must be near (80,116,121), and the active title's near
    // titleColor (30,57,91).
    QVERIFY(near(darkest(img, title1), QColor(80, 116, 121)));
    QVERIFY(near(darkest(img, QRect(r0.left() + 16, r0.top() + 2, 60, titleHeight)), QColor(30, 57, 91)));
    // Sampled near the right edge of card 1, away from the bar and text.
    QCOMPARE(img.pixelColor(r1.right() - 2, r1.top() + 5), c.ModsColor1);

    // Separator lines: first card has no top line; the focused selection draws its top line over
    // the previous card's bottom line.
    QCOMPARE(img.pixelColor(r0.right() - 2, r0.top()), c.BarColor1);
    // Card 0's top row shows the BarColor1 background, and its bottom row shows LineColor.
    QCOMPARE(img.pixelColor(r0.right() - 2, r0.bottom()), c.LineColor);
    // r2.top() - 1 is card 1's bottom row, which the focused, selected card 2 overdraws with
    // LineFocused.
    QCOMPARE(img.pixelColor(r2.right() - 2, r2.top() - 1), c.LineFocused);
    QCOMPARE(img.pixelColor(r2.right() - 2, r2.bottom()), c.LineFocused);

    // A symbol sits at left + 12 with its top-left pixel's colour transparent; the texts follow
    // 4 pixels after it.
    QImage symbol(10, 10, QImage::Format_RGB32);
    // The symbol is magenta with one blue pixel at (5,5); magenta, the top-left colour, must come
    // out transparent.
    symbol.fill(Qt::magenta);
    symbol.setPixel(5, 5, qRgb(0, 0, 255));
    QVERIFY(box.UpdateItemDataSymbol("ZH1", symbol));
    // r0 is reused after the update, which relies on a symbol update leaving the card's rectangle
    // unchanged.
    const QImage withSymbol = box.viewport()->grab().toImage();
    // The symbol's origin is (left+12, top+2): its blue pixel lands at (left+17, top+7), and its
    // magenta pixel at (1,1) shows the BarColor1 background through it.
    QCOMPARE(withSymbol.pixelColor(r0.left() + 12 + 5, r0.top() + 2 + 5), QColor(0, 0, 255));
    QCOMPARE(withSymbol.pixelColor(r0.left() + 12 + 1, r0.top() + 2 + 1), c.BarColor1);
    // A 10-pixel symbol at left+12 ends at left+21; left+23 to left+25 stays background, and the
    // title begins at left+26, 4 pixels after the symbol.
    QCOMPARE(darkest(withSymbol, QRect(r0.left() + 23, r0.top() + 2, 3, titleHeight)).lightness(),
             c.BarColor1.lightness());
    QVERIFY(darkest(withSymbol, QRect(r0.left() + 26, r0.top() + 2, 10, titleHeight)).lightness() < 150);
}

void TestListBox::longTextsEndInEllipsis_data()
{
    QTest::addColumn<int>("line"); // 0 title, 1 header, 2 first data line, -1 none too long
    QTest::newRow("nothing too long: no hint") << -1;
    QTest::newRow("title") << 0;
    QTest::newRow("header (meter number)") << 1;
    QTest::newRow("data line") << 2;
}

// A text wider than the card must not run into the edge with its end cut off (a number that
// silently loses digits reads as another number): it ends in "…" with room to spare, and the
// card shows its texts whole as its hint.
void TestListBox::longTextsEndInEllipsis()
{
    QFETCH(int, line);
    // A 50-digit string with no spaces, placed in whichever text the row selects.
    const QString longText = QStringLiteral("12345678901234567890123456789012345678901234567890");
    const QString title = line == 0 ? longText : QStringLiteral("Strom");
    const QString header = line == 1 ? QStringLiteral("Nummer: ") + longText : QStringLiteral("Nummer: 1");
    const QStringList lines{line == 2 ? QStringLiteral("Standort: ") + longText : QStringLiteral("Standort: Keller")};
    TTavoDataLinesListBox box;
    box.setShowColors(true);
    box.AddItemData("ZH1", 1, title, header, lines, true, QImage(), QColor(0, 128, 192), 0);
    box.resize(220, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    const QRect card = box.visualRect(box.model()->index(0, 0));
    // A tooltip help event at the card centre, with local and global positions, asks the viewport
    // for the card's hint.
    QHelpEvent tip(QEvent::ToolTip, card.center(), box.viewport()->mapToGlobal(card.center()));
    QApplication::sendEvent(box.viewport(), &tip);
    // In the row where no text is too long, no tooltip may appear at all.
    if (line < 0) {
        QVERIFY(!QToolTip::isVisible());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    // The tooltip lists the title, the header and each data line in full, one per line.
    QCOMPARE(QToolTip::text(), (QStringList{title, header} + lines).join(QLatin1Char('\n')));
    QToolTip::hideText();

    const QImage img = box.viewport()->grab().toImage();
    const int titleH = lineHeight(box.font());
    const int headerH = lineHeight(box.fontHeader());
    int top = card.top() + 2;
    int height = titleH;
    if (line >= 1) {
        top += titleH + 2;
        height = headerH;
    }
    if (line == 2) {
        top += headerH + 2;
        height = lineHeight(box.fontLines());
    }
    // Background sampled at the card's right edge, mid-band, where no text may reach.
    const QColor background = img.pixelColor(card.right() - 1, top + height / 2);
    // Nothing drawn in the last four pixels before the card's right edge ...
    const QRect edge(card.right() - 3, top, 4, height);
    QCOMPARE(darkest(img, edge).lightness(), background.lightness());
    // ... but text right up to that margin (the ellipsis), so the line does not just stop.
    QVERIFY(darkest(img, QRect(card.right() - 16, top, 12, height)).lightness() < 160);
    // The card's full texts stay what the list reports.
    QCOMPARE(box.itemData(0)->Title, title);
    // Elision affects painting only; the stored title and header keep their full length.
    QCOMPARE(box.itemData(0)->Header, header);
}

void TestListBox::accessibleCards()
{
    TTavoDataLinesListBox box;
    addMeter(box, "ZH1", 1, "Hauptzähler Strom");
    box.AddItemData("ZH2", 2, "Gas", "", {"Datum: [unbekannt]"});
    box.resize(240, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // The box's accessible children are read by name and description; null children are skipped.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(iface);
    QHash<QString, QString> cards;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (child)
            cards.insert(child->text(QAccessible::Name), child->text(QAccessible::Description));
    }
    QVERIFY(cards.contains(QStringLiteral("Hauptzähler Strom")));
    // A card's description is its header followed by each data line, joined by newlines. The Gas
    // card's empty header is left out rather than giving a leading blank line.
    QCOMPARE(cards.value(QStringLiteral("Hauptzähler Strom")), QStringLiteral("Nummer: ZH1\n") + kLines.join('\n'));
    QCOMPARE(cards.value(QStringLiteral("Gas")), QStringLiteral("Datum: [unbekannt]"));

    // Updated texts are what assistive technology reads, as on screen.
    box.UpdateItemDataStrings("ZH2", 2, "Gas neu", "Nummer: 5", {}, true);
    bool found = false;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (child && child->text(QAccessible::Name) == QStringLiteral("Gas neu")) {
            found = true;
            QCOMPARE(child->text(QAccessible::Description), QStringLiteral("Nummer: 5"));
        }
    }
    QVERIFY(found);
}

void TestListBox::screenshotMeterList()
{
    TTavoDataLinesListBox box;
    // Cards 90 pixels high with colour bars on, holding four meters of mixed type, one of them
    // inactive.
    box.setItemHeight(90);
    box.setShowColors(true);
    auto lines = [](const QString &date, const QString &stand, const QString &objekt, const QString &ort) {
        return QStringList{QStringLiteral("Datum: ") + date, QStringLiteral("Stand: ") + stand,
                           QStringLiteral("Objekt: ") + objekt, QStringLiteral("Standort: ") + ort};
    };
    box.AddItemData("ZH00000001", 1, "Strom Haus", "Nummer: 1ESY1160",
                    lines("01.01.2015", "12000 kWh", "Wohnhaus", "Keller"), true, QImage(), QColor(0, 128, 192), 0);
    box.AddItemData("ZH00000002", 2, "Gas", "Nummer: G-4711", lines("15.03.2014", "830.5 m³", "Wohnhaus", "Keller"),
                    true, QImage(), QColor(226, 70, 3), 1);
    box.AddItemData("ZH00000003", 3, "Wasser Garten", "Nummer: W 22",
                    lines("[unbekannt]", "10 m³", "[nicht zugewiesen]", "[unbekannt]"), false, QImage(),
                    QColor(127, 127, 127), 0);
    box.AddItemData("ZH00000004", 4, "Wärmemengenzähler", "Nummer: 88-123",
                    lines("01.10.2016", "0 MWh", "Ferienwohnung", "Flur"), true, QImage(), QColor(231, 174, 3), 0);
    box.resize(240, 420);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    box.setItemIndex(1);
    // The first screenshot is focused with card 1 selected. The second clears focus and turns
    // colour bars off. saveScreenshot must return a non-empty result each time.
    QVERIFY(!zxtest::saveScreenshot(&box, QStringLiteral("list_box_meters_focused")).isEmpty());
    box.clearFocus();
    box.setShowColors(false);
    QVERIFY(!zxtest::saveScreenshot(&box, QStringLiteral("list_box_meters_unfocused_no_colors")).isEmpty());
}

// Creates a QApplication, which these tests need because they show widgets, use fonts and grab
// pixels.
QTEST_MAIN(TestListBox)
#include "test_list_box.moc"
