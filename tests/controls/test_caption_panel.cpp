/*
 * Tests the gradient caption panel TVistaGradPanel. The covered behaviour is the date, week and
 * time text it builds from an overridable clock, when its refresh timer runs, how auto size,
 * eliding, tooltip and accessible name follow the shown text, plus a screenshot of many styled
 * panels. Tests fix the clock with setNowOverride, and cleanup releases it after each one. Tests
 * whose expected text holds German month or weekday names are skipped under a non-German display
 * locale.
 */
#include "controls/locale_names.h"
#include "controls/vista_grad_panel.h"
#include "platform/clock.h"
#include "screenshot.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Builds a local date-time; the time defaults to 12:00:00 for rows where only the date matters.
QDateTime at(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

// A small picture without alpha whose corner colour should turn transparent.
QPixmap meterPicture()
{
    QPixmap pix(16, 16);
    // The magenta fill stays only outside the ellipse drawn from 2,2 with size 11, so the corners
    // keep that colour.
    pix.fill(QColor(255, 0, 255));
    QPainter p(&pix);
    p.setBrush(QColor(30, 110, 200));
    p.setPen(QColor(20, 60, 120));
    p.drawEllipse(2, 2, 11, 11);
    p.drawLine(8, 8, 11, 4);
    return pix;
}

} // namespace

// The slots are declared here and defined below; QTest runs them in declaration order.
class TestCaptionPanel : public QObject
{
    Q_OBJECT

private slots:
    // Any test may fix the clock, so it is released after each one.
    void cleanup() { zx::setNowOverride(QDateTime()); }

    void dateTimeText_data();
    void dateTimeText();
    void timerRunsWhileClockShown();
    void refreshOnlyWhenMinuteOrDateMoves();
    void autoSizeFollowsText();
    void accessibleNameIsShownText();
    void longCaptionElides_data();
    void longCaptionElides();
    void screenshots();
};

// Parts are joined by two spaces: weekday, day with leading zero, month name and year; then the
// week in brackets with KW; then HH:MM Uhr. A part after the date keeps its two leading spaces
// even when the date is off, as in "  00:00 Uhr".
void TestCaptionPanel::dateTimeText_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("kw");
    QTest::addColumn<bool>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("main window: date and time")
        << at(2026, 12, 14, 18, 5) << true << false << true << QStringLiteral("Montag, 14. Dezember 2026  18:05 Uhr");
    QTest::newRow("all three") << at(2026, 12, 14, 18, 5) << true << true << true
                               << QStringLiteral("Montag, 14. Dezember 2026  (51. KW)  18:05 Uhr");
    QTest::newRow("nothing shown") << at(2026, 12, 14) << false << false << false << QString();
    QTest::newRow("day with leading zero, umlaut month")
        << at(2027, 3, 1) << true << false << false << QStringLiteral("Montag, 01. März 2027");
    QTest::newRow("midnight") << at(2026, 6, 7, 0, 0) << false << false << true << QStringLiteral("  00:00 Uhr");
    QTest::newRow("seconds are not shown")
        << at(2026, 6, 7, 9, 7, 59) << false << false << true << QStringLiteral("  09:07 Uhr");
    // Weeks follow ISO 8601, so 1 Jan 2027, a Friday, is still week 53 of 2026, while 29 Dec 2025,
    // a Monday, already starts week 1 of 2026.
    QTest::newRow("week 53 on 31 Dec 2026")
        << at(2026, 12, 31) << false << true << false << QStringLiteral("  (53. KW)");
    QTest::newRow("1 Jan 2027 still in week 53")
        << at(2027, 1, 1) << false << true << false << QStringLiteral("  (53. KW)");
    QTest::newRow("4 Jan 2027 starts week 1")
        << at(2027, 1, 4) << false << true << false << QStringLiteral("  (1. KW)");
    QTest::newRow("29 Dec 2025 already week 1")
        << at(2025, 12, 29) << false << true << false << QStringLiteral("  (1. KW)");
    QTest::newRow("28 Dec 2025 in week 52")
        << at(2025, 12, 28) << false << true << false << QStringLiteral("  (52. KW)");
    QTest::newRow("3 Jan 2021 in week 53 of 2020")
        << at(2021, 1, 3) << false << true << false << QStringLiteral("  (53. KW)");
    QTest::newRow("leap day") << at(2024, 2, 29, 23, 59) << true << true << true
                              << QStringLiteral("Donnerstag, 29. Februar 2024  (9. KW)  23:59 Uhr");
}

void TestCaptionPanel::dateTimeText()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, date);
    QFETCH(bool, kw);
    QFETCH(bool, time);
    QFETCH(QString, expected);
    // Skipped only when the date is shown, since week and time texts contain no names.
    if (date && zx::displayLocale().language() != QLocale::German)
        QSKIP("month and weekday names follow a non-German system locale");

    zx::setNowOverride(now);
    TVistaGradPanel panel;
    panel.setShowDate(date);
    panel.setShowKW(kw);
    panel.setShowTime(time);
    QCOMPARE(panel.dateTimeText(), expected);
}

// The timer runs while any of date, week or time is shown, and stops only when all three are off.
void TestCaptionPanel::timerRunsWhileClockShown()
{
    TVistaGradPanel panel;
    QVERIFY(!panel.isTimerActive());
    panel.setShowDate(true);
    QVERIFY(panel.isTimerActive());
    panel.setShowTime(true);
    panel.setShowDate(false);
    QVERIFY(panel.isTimerActive());
    panel.setShowTime(false);
    QVERIFY(!panel.isTimerActive());
    panel.setShowKW(true);
    QVERIFY(panel.isTimerActive());
}

// refreshClock returns true only when the shown minute or date differs from the last one: 23:58:10
// to 23:58:59 is no change, 23:59:00 is one, and asking again at once is not.
void TestCaptionPanel::refreshOnlyWhenMinuteOrDateMoves()
{
    zx::setNowOverride(at(2026, 12, 31, 23, 58, 10));
    TVistaGradPanel panel;
    panel.setShowTime(true);
    QVERIFY(!panel.refreshClock());
    zx::setNowOverride(at(2026, 12, 31, 23, 58, 59));
    QVERIFY(!panel.refreshClock());
    zx::setNowOverride(at(2026, 12, 31, 23, 59, 0));
    QVERIFY(panel.refreshClock());
    QVERIFY(!panel.refreshClock());
    // Same minute of the next day still counts as a change.
    zx::setNowOverride(at(2027, 1, 1, 23, 59, 0));
    QVERIFY(panel.refreshClock());
}

void TestCaptionPanel::autoSizeFollowsText()
{
    // A status part aligned to the left: width follows the caption, height stays the layout's.
    QWidget bar;
    bar.resize(600, 30);
    auto *layout = new QHBoxLayout(&bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *name = new TVistaGradPanel;
    name->setAlign(TVistaGradPanel::Align::Left);
    name->setAutoSize(true);
    name->setCaption(QStringLiteral("Stromzähler Keller"));
    layout->addWidget(name);
    layout->addStretch();
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    const QFontMetrics fm(name->font());
    // Width is the caption's advance plus 10, so an advance of 120 gives 130, while the height
    // stays the 30 given by the bar's layout.
    QCOMPARE(name->width(), fm.horizontalAdvance(QStringLiteral("Stromzähler Keller")) + 10);
    QCOMPARE(name->height(), 30);
    name->setCaption(QStringLiteral("Gas"));
    QCOMPARE(name->width(), fm.horizontalAdvance(QStringLiteral("Gas")) + 10);
    QCOMPARE(name->height(), 30);

    // Free-standing: both sides follow; a picture adds its width and may raise the height.
    zx::setNowOverride(at(2026, 12, 14, 18, 5));
    TVistaGradPanel clock;
    clock.setAutoSize(true);
    clock.setShowCaption(false);
    clock.setShowDate(true);
    clock.setShowTime(true);
    const QFontMetrics cfm(clock.font());
    // Free-standing, the size is the text advance plus 10 by the font height plus 4.
    QCOMPARE(clock.size(), QSize(cfm.horizontalAdvance(clock.dateTimeText()) + 10, cfm.height() + 4));
    const QPixmap tall(12, 40);
    clock.setPicIdle(tall);
    // The 12 x 40 picture widens the panel to text advance + 12 + 16 and, being taller than the
    // text line, raises the height to 44.
    QCOMPARE(clock.size(), QSize(cfm.horizontalAdvance(clock.dateTimeText()) + 12 + 16, 44));

    // Aligned to fill: keeps its size.
    TVistaGradPanel fill;
    fill.setAlign(TVistaGradPanel::Align::Client);
    fill.resize(300, 50);
    fill.setAutoSize(true);
    QCOMPARE(fill.size(), QSize(300, 50));
}

// The role is static text, and the name is the caption unchanged, ampersand included; with the
// caption hidden, the clock's name is its date-time text.
void TestCaptionPanel::accessibleNameIsShownText()
{
    TVistaGradPanel caption;
    caption.setCaption(QStringLiteral("Zähler & Objekte"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&caption);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Zähler & Objekte"));

    // The caption check above runs in any locale; only the clock part needs German names.
    if (zx::displayLocale().language() != QLocale::German)
        QSKIP("month and weekday names follow a non-German system locale");
    zx::setNowOverride(at(2026, 12, 14, 18, 5));
    TVistaGradPanel clock;
    clock.setShowCaption(false);
    clock.setShowDate(true);
    clock.setShowTime(true);
    QCOMPARE(QAccessible::queryAccessibleInterface(&clock)->text(QAccessible::Name),
             QStringLiteral("Montag, 14. Dezember 2026  18:05 Uhr"));
}

// 900 pixels fits the summary and 300 does not; with ElideNone the narrow panel clips the text
// instead of ending in an ellipsis, and gives no hint.
void TestCaptionPanel::longCaptionElides_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    const int wide = 900;
    const int narrow = 300;
    QTest::newRow("fits: drawn whole, no hint") << int(Qt::ElideRight) << wide << false;
    QTest::newRow("too long: ends in ellipsis, whole text as hint") << int(Qt::ElideRight) << narrow << true;
    QTest::newRow("eliding off: clipped as before, no hint") << int(Qt::ElideNone) << narrow << false;
}

void TestCaptionPanel::longCaptionElides()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(bool, cut);
    const QString summary =
        QStringLiteral("Ø Gesamtverbrauch  Monat: 1609,85 kWh  (502,27 €)  /  Jahr: 19318,20 kWh  (6027,28 €)");
    TVistaGradPanel panel;
    panel.setElideMode(Qt::TextElideMode(mode));
    panel.setCaption(summary);
    panel.resize(width, 22);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    if (cut) {
        // 0x2026 is the Unicode horizontal ellipsis.
        QVERIFY(panel.shownCaption().endsWith(QChar(0x2026)));
        QVERIFY(panel.shownCaption().size() < summary.size());
        QCOMPARE(panel.toolTip(), summary);
    } else {
        QCOMPARE(panel.shownCaption(), summary);
        QCOMPARE(panel.toolTip(), QString());
    }
    // What assistive technology reads is the whole caption either way.
    QCOMPARE(QAccessible::queryAccessibleInterface(&panel)->text(QAccessible::Name), summary);

    // The hint follows the width and the caption.
    panel.resize(900, 22);
    QCOMPARE(panel.shownCaption(), summary);
    QCOMPARE(panel.toolTip(), QString());
    panel.resize(width, 22);
    // At the narrow width the short caption fits, so the hint left by the long caption is cleared.
    panel.setCaption(QStringLiteral("Keine Daten vorhanden"));
    QCOMPARE(panel.shownCaption(), QStringLiteral("Keine Daten vorhanden"));
    QCOMPARE(panel.toolTip(), QString());
}

// Lays out a clock in a tab row, caption panels, a status bar made of nested panels, a
// word-wrapped panel, one panel per gradient style and a week-number panel. It then saves the
// window as caption_panels, checking only that a file name comes back.
void TestCaptionPanel::screenshots()
{
    zx::setNowOverride(at(2026, 12, 14, 18, 5));
    const QFont segoe(QStringLiteral("Segoe UI"), 9);
    // mainPanel sets one gradient, line and font colour plus left, right and bottom lines; callers
    // change colours or lines afterwards.
    auto mainPanel = [&](QWidget *parent, const QString &caption) {
        auto *p = new TVistaGradPanel(parent);
        p->setGradStyle(gsDEFAULT);
        p->setLineColor(QColor(123, 139, 145));
        p->setStartColor(QColor(231, 238, 248));
        p->setEndColor(QColor(207, 222, 241));
        p->setFontColor(QColor(30, 57, 91));
        p->setLeftLine(true);
        p->setRightLine(true);
        p->setButtomLine(true);
        p->setCaption(caption);
        return p;
    };

    QWidget window;
    window.resize(520, 320);
    auto *v = new QVBoxLayout(&window);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    // Date-and-time panel of the tab row.
    auto *tabRow = new QWidget;
    tabRow->setFixedHeight(25);
    tabRow->setAutoFillBackground(true);
    QPalette pal = tabRow->palette();
    pal.setColor(QPalette::Window, QColor(223, 233, 245));
    tabRow->setPalette(pal);
    auto *row = new QHBoxLayout(tabRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto *clock = new TVistaGradPanel;
    clock->setGradStyle(gsDEFAULT);
    clock->setStartColor(QColor(223, 233, 245));
    clock->setEndColor(QColor(207, 222, 241));
    clock->setGradOrientation(goRightToLeft);
    clock->setFontColor(QColor(30, 57, 91));
    clock->setShowCaption(false);
    clock->setShowDate(true);
    clock->setShowTime(true);
    clock->setAutoSize(true);
    row->addWidget(clock);
    v->addWidget(tabRow);

    TVistaGradPanel *objekt = mainPanel(nullptr, QStringLiteral("Objekt: Mehrfamilienhaus Lindenstraße 4"));
    objekt->setStartColor(QColor(59, 115, 183));
    objekt->setEndColor(QColor(42, 106, 168));
    objekt->setFontColor(QColor(239, 240, 241));
    objekt->setFixedHeight(22);
    v->addWidget(objekt);

    TVistaGradPanel *daten = mainPanel(nullptr, QStringLiteral("Ablesedaten"));
    daten->setPicIdle(meterPicture());
    daten->setFixedHeight(22);
    v->addWidget(daten);

    // status hosts name and text in its own layout: name sizes itself to its caption, and text
    // takes the rest through stretch factor 1.
    auto *status = mainPanel(nullptr, QString());
    status->setFixedHeight(22);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(0);
    TVistaGradPanel *name = mainPanel(nullptr, QStringLiteral("Stromzähler Keller"));
    name->setAlign(TVistaGradPanel::Align::Left);
    name->setAutoSize(true);
    statusRow->addWidget(name);
    TVistaGradPanel *text = mainPanel(nullptr, QStringLiteral("12 Ablesungen, Verbrauch 3.412,50 kWh"));
    text->setLeftLine(false);
    statusRow->addWidget(text, 1);
    v->addWidget(status);

    auto *wrapped = new TVistaGradPanel;
    wrapped->setCaption(
        QStringLiteral("Word break: a longer caption wraps inside the panel instead of running off its right edge."));
    wrapped->setWordBreak(true);
    wrapped->setOrientation(Qt::AlignHCenter);
    wrapped->setGradOrientation(goTopToBottom);
    wrapped->setTopLine(true);
    wrapped->setButtomLine(true);
    wrapped->setFixedHeight(40);
    v->addWidget(wrapped);

    auto *styles = new QWidget;
    auto *grid = new QHBoxLayout(styles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (TVistaGradStyle s : {gsBLUE, gsYELLOW, gsGREEN, gsRED, gsGRAY, gsSILVER, gsSAPHIR, gsDARKBLUE, gsORANGE,
                              gsDARKGREEN, gsDARKGRAY}) {
        auto *p = new TVistaGradPanel;
        p->setGradStyle(s);
        // The caption is the style's numeric enum value, so each panel shows which value it was
        // drawn with.
        p->setCaption(QString::number(s));
        p->setOrientation(Qt::AlignHCenter);
        if (s == gsDARKBLUE || s == gsDARKGREEN || s == gsDARKGRAY || s == gsSAPHIR)
            p->setFontColor(Qt::white);
        grid->addWidget(p);
    }
    v->addWidget(styles);
    auto *kw = new TVistaGradPanel;
    kw->setCaption(QStringLiteral("Standard"));
    kw->setShowKW(true);
    kw->setGradOrientation(goBottomToTop);
    v->addWidget(kw);
    v->addStretch();

    // Only the five panels built by mainPanel get Segoe UI 9 pt; every other panel is skipped by
    // the continue.
    for (TVistaGradPanel *p : window.findChildren<TVistaGradPanel *>())
        if (p != objekt && p != daten && p != name && p != text && p != status)
            continue;
        else
            p->setFont(segoe);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!zxtest::saveScreenshot(&window, QStringLiteral("caption_panels")).isEmpty());
}

// QTEST_MAIN creates the application and runs each private slot as a test.
QTEST_MAIN(TestCaptionPanel)
#include "test_caption_panel.moc"
