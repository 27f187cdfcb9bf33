/*
 * Qt Test cases for the chart dialog TDLG_Chart and the TAuswertungChart it builds. Each case
 * writes the INI settings it needs, constructs the dialog, and calls CreateChart with the cost
 * flag, title lines, meter colour and readings. It then checks the window's place, the chart's
 * series, marks and labels, the status bar, the clipboard, printing and the saved state. init
 * gives every case a fresh temporary home, a recording message presenter, reset settings, a
 * two-entry printer list and a help recorder; cleanup undoes them. Helpers in the anonymous
 * namespace build data, grab screen pixels, answer modal dialogs and run PDF tools.
 */
#include "app/app_icons.h"
#include "app_core/help_window.h"
#include "app_core/printers.h"
#include "app_core/settings.h"
#include "charts/auswertung_chart.h"
#include "charts/dlg_chart.h"
#include "controls/vista_grad_panel.h"
#include "output/dlg_printer.h"
#include "output/print_printer.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// n monthly points from January 2025 whose values rise and fall like a year of heating.
TChartDataList monthly(int n, double scale = 1.0)
{
    // Values come from a cosine with a period of 12 points plus a small sawtooth, so the first
    // year has one high and one low season and no two neighbouring points are equal.
    TChartDataList list;
    for (int i = 0; i < n; ++i) {
        // Worked values for scale 1: i=0 gives 120+80+0 = 200; i=3 gives 120+0+3*3.3 = 129.9; i=6
        // gives 120-80+1*3.3 = 43.3. The lowest possible value is 40*scale, so every value is
        // above zero.
        const double value = scale * (120 + 80 * std::cos(i * 2 * M_PI / 12.0) + (i % 5) * 3.3);
        // Day 28 exists in every month, so addMonths keeps the day and the labels run 28.01.2025,
        // 28.02.2025, and so on. The value is rounded to one decimal as round(value*10)/10.
        list.append({QDate(2025, 1, 28).addMonths(i).toString(QStringLiteral("dd.MM.yyyy")),
                     TReportArray{std::round(value * 10) / 10}});
    }
    // The list holds exactly n entries in date order; n = 0 gives an empty list.
    return list;
}

// The three title lines, in the order the chart's title expects them. The first line also becomes
// the caption of the info panel in the status bar (see windowLayout).
QStringList titles()
{
    // The second line is the meter number, and the third stays uncut in longTextsAreCut.
    return {QStringLiteral("Strom Haushalt"), QStringLiteral("Nummer: 1ESY1160 4711"),
            QStringLiteral("Auswertung der tatsächlichen Ablesewerte und Intervalle")};
}

// Writes raw INI text to the settings path, creating its folder first because the folder may not
// exist yet inside a fresh temporary home.
void writeIni(const QString &path, const QByteArray &text)
{
    // Creates the folder that will hold the settings file before the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Opening with Truncate replaces anything an earlier step wrote, so each case sees only its
    // own INI text.
    QFile f(path);
    // A failed open is recorded as a test failure; the write below is then skipped.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Reads the colour from where each series kind keeps it: the pen for lines, the brush for areas
// and the first bar set for bars. Bar series must have at least one set. Any other kind gives an
// invalid QColor, which equals no expected colour.
QColor seriesColor(QAbstractSeries *series)
{
    // Line series carry their colour in the pen.
    if (auto *line = qobject_cast<QLineSeries *>(series))
        return line->pen().color();
    // Area series carry their colour in the fill brush.
    if (auto *area = qobject_cast<QAreaSeries *>(series))
        return area->brush().color();
    // Bar series carry their colour in the first bar set.
    if (auto *bars = qobject_cast<QBarSeries *>(series))
        return bars->barSets().first()->color();
    // An invalid colour for any other series kind.
    return {};
}

// True as soon as one pixel has exactly the given colour; anti-aliased edges, which blend colours,
// never match.
bool containsColour(const QImage &image, const QColor &colour)
{
    // Converting to RGB32 first makes pixelColor return opaque colours in one format, so comparing
    // with an opaque QColor such as Qt::red works for any source format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Scans row by row and returns at the first match, so a large image without the colour is
    // scanned completely.
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (rgb.pixelColor(x, y) == colour)
                return true;
        }
    }
    // No pixel had the exact colour.
    return false;
}

// Answers the next modal window (the printer choice) once it is shown.
void onNextModal(const std::function<void(QWidget *)> &answer)
{
    // The timer lives on the heap because it must outlive this call. It only fires while an event
    // loop runs, such as the modal dialog's own loop, so it has to be set up before the click that
    // opens the dialog.
    auto *poll = new QTimer;
    // A 5 ms interval answers the dialog soon after it appears without slowing the test.
    poll->setInterval(5);
    // The timer and the answer are captured by value, so the lambda holds what it needs after this
    // function has returned.
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // Also waits for the dialog to be visible, so the clicks in the answer reach a window that
        // is on screen.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            // Stops the timer before answering, because the answer may spin nested event loops in
            // which a running timer would fire and answer a second time.
            poll->stop();
            // deleteLater rather than delete, because the timer is still inside its own timeout
            // signal here.
            poll->deleteLater();
            // Passes the modal widget to the caller's answer, which is called once at most.
            answer(modal);
        }
    });
    // Starts polling immediately; the first timeout comes once control reaches an event loop.
    poll->start();
}

// Folder for pictures and PDFs kept for inspection. ZX_SCREENSHOT_DIR overrides the default
// "screenshots" folder under the current directory.
QString screenshotDir()
{
    // The environment variable, when set and not empty, names the folder.
    QString dir = qEnvironmentVariable("ZX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    // mkpath succeeds if the folder already exists, so calling this repeatedly is fine.
    QDir().mkpath(dir);
    // Returns an absolute path in both cases.
    return dir;
}

// What the screen shows of the widget, as painted by the window's updates (a fresh rendering
// would hide what an update left standing).
QImage shownPicture(QWidget *w)
{
    // The grab works on the top-level window, because only it has a native window id to grab from.
    QWidget *window = w->window();
    // The widget's offset inside that window is where the grab starts.
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    // grabWindow takes coordinates relative to the window, so the rectangle at that offset with
    // the widget's size covers the widget alone.
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// Runs an external program and returns its standard output. It returns an empty string if the
// program does not finish within 60 seconds or cannot be started, so the checks made on its output
// then fail and print the empty text.
QString runTool(const QString &program, const QStringList &args)
{
    // A local QProcess; the program runs to completion before this function returns.
    QProcess p;
    // start is asynchronous; the wait below blocks until the program exits.
    p.start(program, args);
    // waitForFinished returns false both on a timeout and when the program never started.
    if (!p.waitForFinished(60000))
        return QString();
    // Only standard output is read and decoded as UTF-8; error output is dropped.
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The private slots are run by Qt Test in declaration order, each _data slot supplying rows for
// the slot of the same name. init and cleanup wrap every row. The private members hold what init
// creates, for the cases to use.
class TestDlgChart : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each row. Settings are reset after the temporary home exists, and the printer
    // list is overridden so status-bar and print cases do not depend on the machine's printers.
    void init()
    {
        // A new temporary home per row, so INI files written by one row do not reach the next.
        m_home = std::make_unique<zxtest::TempHome>();
        // Records message boxes instead of showing them, so the cases can read their texts, kinds
        // and buttons.
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // Resets the in-memory settings to defaults, including printerIndex and chartFarbe, which
        // some cases set.
        zx::settings().reset(zx::SettingsEnvironment{});
        // Two printers with the first one as default; printerInStatusBar replaces this list per
        // row.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Büro"), QStringLiteral("Keller")}, 0});
        // Help requests are collected in m_topics instead of opening help, and keysAndHelp
        // compares them.
        zx::setHelpTopicHandler([this](int topic) { m_topics << topic; });
        // Clears topics recorded by an earlier row.
        m_topics.clear();
        // Gives the dialog real application icons, which windowLayout checks to be non-null.
        TDLG_Chart::setIconProvider([](const QString &name) { return zx::appIcon(name); });
    }
    // Removes every global hook init or a case installed, then frees the presenter and the home in
    // reverse order of creation.
    void cleanup()
    {
        // An empty handler removes the hook that captured this object.
        zx::setHelpTopicHandler({});
        // nullopt returns to the real printer list.
        zx::setPrinterListOverride(std::nullopt);
        // The clipboard hook set in copyPutsThePictureOnTheClipboard captures a local image by
        // reference, so it must go before that local's case ends and the next case can reach it.
        TDLG_Chart::setClipboardOverride({});
        // The presenter goes before the home it was created after.
        m_messages.reset();
        // The temporary home goes last.
        m_home.reset();
    }

    // Rows pair an INI text with the rectangle, kind and checked menu action expected at opening.
    // The defaults are 80,50 with 900x650 and bars (3). Negative positions open at 0; kinds
    // outside 1..3 and values that are no numbers fall back to the defaults; sizes below 600x500
    // are raised to that minimum.
    void opensAtStoredPlace_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("checked");
        QTest::newRow("no CHART section")
            << QByteArray("[CONFIG]\nKosten=1\n") << QRect(80, 50, 900, 650) << 3 << QStringLiteral("PM_Type_Bar");
        QTest::newRow("stored place and line")
            << QByteArray("[CHART]\nLeft=120\nTop=70\nWidth=700\nHeight=520\nTyp=1\n") << QRect(120, 70, 700, 520) << 1
            << QStringLiteral("PM_Type_Line");
        QTest::newRow("area") << QByteArray("[CHART]\nTyp=2\n") << QRect(80, 50, 900, 650) << 2
                              << QStringLiteral("PM_Type_Area");
        QTest::newRow("left -30 opens at 0")
            << QByteArray("[CHART]\nLeft=-30\nTop=-5\n") << QRect(0, 0, 900, 650) << 3 << QStringLiteral("PM_Type_Bar");
        QTest::newRow("kind 7 gives bars")
            << QByteArray("[CHART]\nTyp=7\n") << QRect(80, 50, 900, 650) << 3 << QStringLiteral("PM_Type_Bar");
        QTest::newRow("kind 0 gives bars")
            << QByteArray("[CHART]\nTyp=0\n") << QRect(80, 50, 900, 650) << 3 << QStringLiteral("PM_Type_Bar");
        QTest::newRow("values that are no numbers give the defaults")
            << QByteArray("[CHART]\nLeft=abc\nWidth=breit\nTyp=Linie\n") << QRect(80, 50, 900, 650) << 3
            << QStringLiteral("PM_Type_Bar");
        QTest::newRow("smaller than the minimum") << QByteArray("[CHART]\nWidth=200\nHeight=100\n")
                                                  << QRect(80, 50, 600, 500) << 3 << QStringLiteral("PM_Type_Bar");
    }
    // Writes the INI before constructing the dialog, because the stored place and kind are
    // expected to be applied when the dialog is built.
    void opensAtStoredPlace()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QRect, place);
        QFETCH(int, typ);
        QFETCH(QString, checked);
        writeIni(zx::settingsFilePath(), ini);
        TDLG_Chart dlg;
        dlg.CreateChart(false, titles(), Qt::red, monthly(12));
        // Compares the whole geometry at once: position and size together.
        QCOMPARE(QRect(dlg.pos(), dlg.size()), place);
        // The dialog's chartTyp and the chart's kind must agree.
        QCOMPARE(dlg.chartTyp(), typ);
        // The chart must draw in the same kind the dialog reports.
        QCOMPARE(dlg.chart()->kind(), typ);
        // The kind menu holds exactly three actions, found by objectName.
        const QList<QAction *> items = dlg.PopupMenu_Type->actions();
        QCOMPARE(items.size(), 3);
        // Exactly the action for the kind in use is checked; every other action is unchecked.
        for (QAction *a : items)
            QCOMPARE(a->isChecked(), a->objectName() == checked);
        // No row stores Maximized, so the dialog must open in its normal state.
        QVERIFY(!dlg.isMaximized());
    }

    // A place beyond every screen (a monitor that is gone) comes back onto the desktop.
    void placeOutsideTheDesktopComesBack()
    {
        // virtualGeometry spans all screens, so a place is "outside" only if it is beyond every
        // monitor.
        const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
        // Left and Top lie 3000 and 2000 pixels beyond the desktop's right and bottom, with a size
        // far larger than any screen.
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nLeft=%1\nTop=%2\nWidth=100000\nHeight=90000\n")
                                             .arg(desk.right() + 3000)
                                             .arg(desk.bottom() + 2000)
                                             .toLatin1());
        TDLG_Chart dlg;
        // Requires a 100x40 patch at the window's top-left to lie on the desktop, enough of the
        // title bar to reach and drag the window.
        QVERIFY(desk.intersects(QRect(dlg.pos(), QSize(100, 40))));
        // The width may not exceed the desktop or the default 900, whichever is larger; the same
        // rule holds for the height with 650.
        QVERIFY(dlg.width() <= qMax(desk.width(), 900));
        QVERIFY(dlg.height() <= qMax(desk.height(), 650));
    }

    // Checks captions, tooltips, tool-button sizes and icons, the menu captions and the title
    // font. Some checks only hold after the window is shown and laid out.
    void windowLayout()
    {
        TDLG_Chart dlg;
        dlg.CreateChart(false, titles(), Qt::red, monthly(3));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Grafische Auswertung"));
        // 600x500 is also the size that opensAtStoredPlace expects for too-small stored values.
        QCOMPARE(dlg.minimumSize(), QSize(600, 500));
        QCOMPARE(dlg.VGradPanel_Status_Info->caption(), QStringLiteral("Strom Haushalt"));
        QCOMPARE(dlg.TB_Type->toolTip(), QStringLiteral("Darstellung wählen"));
        QCOMPARE(dlg.tb_Print->toolTip(), QStringLiteral("Drucken"));
        QCOMPARE(dlg.tb_Copy->toolTip(), QStringLiteral("Auswertung in die Zwischenablage kopieren"));
        QCOMPARE(dlg.tb_Help->toolTip(), QStringLiteral("Hilfe"));
        // Each of the five tool buttons is 31x32 and has an icon from the provider set in init.
        for (QToolButton *b : {dlg.TB_Type, dlg.tb_Print, dlg.tb_Copy, dlg.tb_Help, dlg.tb_Close}) {
            QCOMPARE(b->size(), QSize(31, 32));
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        }
        QStringList captions;
        for (QAction *a : dlg.PopupMenu_Type->actions())
            captions << a->text();
        // The & marks the key of each entry: L, A and B, which kindChangeDrawsLikeAFreshChart
        // presses.
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("&Linie"), QStringLiteral("&Ausgefüllt"), QStringLiteral("&Balken")}));
        // The status bar gets its final height only after the window is laid out, so the window is
        // shown first.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The printer panel's parent is the status bar, checked to be 20 pixels high.
        QCOMPARE(dlg.VGradPanel_Status_Printer->parentWidget()->height(), 20);
        // The kind button drops the menu down.
        QTest::mouseClick(dlg.TB_Type, Qt::LeftButton);
        // QTRY waits, because the popup may open only after events are processed.
        QTRY_VERIFY(dlg.PopupMenu_Type->isVisible());
        // The menu's top is at or below the button's top, so it opens downwards rather than above
        // the button.
        QVERIFY(dlg.PopupMenu_Type->geometry().top() >= dlg.TB_Type->mapToGlobal(QPoint(0, 0)).y());
        // Closes the popup so it does not stay open while the rest of the case runs.
        dlg.PopupMenu_Type->hide();
        // The title text and font are read through dlgTitle as one snapshot.
        const QTitles t = dlgTitle(dlg);
        for (const QString &line : titles())
            QVERIFY(t.title.contains(line));
        QCOMPARE(t.bold, true);
        // pixelSize is the font's size in pixels: 15 here, against 12 for the marks.
        QCOMPARE(t.pixelSize, 15);
    }

    // Rows set the printer list and the stored index. An index inside the list names that printer;
    // an index past the end, -1 or an empty list gives "[Unbekannt]".
    void printerInStatusBar_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const QStringList two{QStringLiteral("Büro"), QStringLiteral("Keller")};
        QTest::newRow("stored printer") << two << 1 << QStringLiteral("Drucker: Keller");
        QTest::newRow("first printer") << two << 0 << QStringLiteral("Drucker: Büro");
        QTest::newRow("index beyond the list") << two << 2 << QStringLiteral("Drucker: [Unbekannt]");
        QTest::newRow("no index") << two << -1 << QStringLiteral("Drucker: [Unbekannt]");
        QTest::newRow("no printers") << QStringList{} << 0 << QStringLiteral("Drucker: [Unbekannt]");
    }
    void printerInStatusBar()
    {
        QFETCH(QStringList, printers);
        QFETCH(int, index);
        QFETCH(QString, text);
        // An empty list gets default index -1, so no printer is chosen as default.
        zx::setPrinterListOverride(zx::PrinterList{printers, printers.isEmpty() ? -1 : 0});
        // The stored index is set before construction, because the caption is expected to be
        // filled in when the dialog is built.
        zx::settings().printerIndex = index;
        TDLG_Chart dlg;
        QCOMPARE(dlg.VGradPanel_Status_Printer->caption(), text);
        // Sized to its text, the meter's name takes the rest.
        QVERIFY(dlg.VGradPanel_Status_Printer->sizeHint().width() <
                dlg.VGradPanel_Status_Printer->fontMetrics().horizontalAdvance(text) + 40);
    }

    // Kind 1 maps to a line series, 2 to an area series and 3 to a bar series.
    void seriesOfEachKind_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("seriesType");
        QTest::newRow("line") << 1 << int(QAbstractSeries::SeriesTypeLine);
        QTest::newRow("area") << 2 << int(QAbstractSeries::SeriesTypeArea);
        QTest::newRow("bars") << 3 << int(QAbstractSeries::SeriesTypeBar);
    }
    void seriesOfEachKind()
    {
        QFETCH(int, typ);
        QFETCH(int, seriesType);
        // The kind comes in through the INI, as it would when a user reopens the dialog.
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nTyp=%1\n").arg(typ).toLatin1());
        const TChartDataList data = monthly(12);
        TDLG_Chart dlg;
        dlg.CreateChart(false, titles(), Qt::red, data);
        TAuswertungChart *chart = dlg.chart();
        QCOMPARE(int(chart->valueSeries()->type()), seriesType);
        // One series only, whatever the kind.
        QCOMPARE(chart->series().size(), 1);
        QStringList labels;
        QList<double> values;
        // Expected labels and values are the entries' text and Sumary, in input order.
        for (const TChartEntry &e : data) {
            labels << e.text;
            values << e.data.Sumary;
        }
        QCOMPARE(chart->pointLabels(), labels);
        QCOMPARE(chart->seriesValues(), values);
        // The value axis starts at zero.
        QCOMPARE(chart->axisValues()->min(), 0.0);
        // Its maximum lies strictly above the largest value, leaving room above the highest point.
        QVERIFY(chart->axisValues()->max() > *std::max_element(values.begin(), values.end()));
        // Each date label is rotated to stand upright.
        for (QGraphicsSimpleTextItem *label : chart->dateLabels())
            QCOMPARE(label->rotation(), -90.0);
        // Only bars have a border colour, which is a fixed dark blue that does not follow the
        // meter colour.
        if (auto *bars = qobject_cast<QBarSeries *>(chart->valueSeries()))
            QCOMPARE(bars->barSets().first()->borderColor(), QColor(32, 70, 108));
    }

    // Two readings on one day stay two points with the same label.
    void sameDayTwice()
    {
        // Two readings share 01.02.2025; they must stay two points and not be merged or summed
        // into one.
        TChartDataList data{{QStringLiteral("01.02.2025"), {5}},
                            {QStringLiteral("01.02.2025"), {7}},
                            {QStringLiteral("01.03.2025"), {9}}};
        TDLG_Chart dlg;
        dlg.CreateChart(false, titles(), Qt::red, data);
        QCOMPARE(dlg.chart()->pointLabels(), (QStringList{QStringLiteral("01.02.2025"), QStringLiteral("01.02.2025"),
                                                          QStringLiteral("01.03.2025")}));
        QCOMPARE(dlg.chart()->seriesValues(), (QList<double>{5, 7, 9}));
    }

    // The kind picked from the menu is applied at once and saved together with the window's place
    // when the dialog closes. A new dialog then opens in that kind at that place.
    void kindChosenFromMenuIsRemembered()
    {
        {
            TDLG_Chart dlg;
            dlg.CreateChart(false, titles(), Qt::red, monthly(4));
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            // trigger runs the action as a menu click would, without opening the menu.
            dlg.PM_Type_Line->trigger();
            QCOMPARE(dlg.chartTyp(), 1);
            QCOMPARE(int(dlg.chart()->valueSeries()->type()), int(QAbstractSeries::SeriesTypeLine));
            QVERIFY(dlg.PM_Type_Line->isChecked());
            QVERIFY(!dlg.PM_Type_Bar->isChecked());
            // The data, and one mark per point, survive the change of kind.
            QCOMPARE(dlg.chart()->seriesValues().size(), 4);
            QCOMPARE(dlg.chart()->marks().size(), 4);
            // The window is moved and resized while shown, so the saved place is the one the user
            // set.
            dlg.move(140, 90);
            dlg.resize(720, 540);
            // Escape closes the dialog, which hides it and saves its state.
            QTest::keyClick(&dlg, Qt::Key_Escape);
            QVERIFY(!dlg.isVisible());
        }
        // QSettings reads the values back as strings, hence the comparisons with "1", "0", "140",
        // and so on.
        const QSettings ini(zx::settingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("CHART/Typ")).toString(), QStringLiteral("1"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Maximized")).toString(), QStringLiteral("0"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Left")).toString(), QStringLiteral("140"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Top")).toString(), QStringLiteral("90"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Width")).toString(), QStringLiteral("720"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Height")).toString(), QStringLiteral("540"));
        TDLG_Chart next;
        next.CreateChart(false, titles(), Qt::red, monthly(4));
        QCOMPARE(int(next.chart()->valueSeries()->type()), int(QAbstractSeries::SeriesTypeLine));
        QVERIFY(next.PM_Type_Line->isChecked());
        QCOMPARE(QRect(next.pos(), next.size()), QRect(140, 90, 720, 540));
    }

    // A maximised window saves Maximized=1 but keeps the earlier normal place and kind. The next
    // dialog opens maximised and returns to that place when restored.
    void maximisedKeepsTheNormalPlace()
    {
        // The string converts directly to the QByteArray writeIni takes.
        writeIni(zx::settingsFilePath(), "[CHART]\nLeft=110\nTop=60\nWidth=700\nHeight=550\nTyp=2\n");
        {
            TDLG_Chart dlg;
            dlg.CreateChart(false, titles(), Qt::red, monthly(4));
            // Shown maximised by the test, as a user would maximise it.
            dlg.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            // QTRY because the window system may apply the maximised state a moment later.
            QTRY_VERIFY(dlg.isMaximized());
            // close saves the state before the scope ends.
            dlg.close();
        }
        const QSettings ini(zx::settingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("CHART/Maximized")).toString(), QStringLiteral("1"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Left")).toString(), QStringLiteral("110"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Width")).toString(), QStringLiteral("700"));
        QCOMPARE(ini.value(QStringLiteral("CHART/Typ")).toString(), QStringLiteral("2"));
        TDLG_Chart next;
        // The maximised state is already set on construction, before any show.
        QVERIFY(next.windowState() & Qt::WindowMaximized);
        next.showNormal();
        // After restoring, the window returns to the stored normal place, not to the maximised
        // size.
        QTRY_COMPARE(QRect(next.pos(), next.size()), QRect(110, 60, 700, 550));
    }

    // With chartFarbe on, the series takes the meter colour passed to CreateChart (green here).
    // With it off, every kind uses a fixed light blue of 58,163,218, whatever colour is passed.
    void pointColour_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("chartFarbe");
        QTest::addColumn<QColor>("expected");
        const QColor meter(0, 128, 0);
        const QColor lightBlue(58, 163, 218);
        // Every kind gets both a meter-colour row and a fixed-colour row.
        for (int typ : {1, 2, 3}) {
            QTest::addRow("kind %d, meter colour", typ) << typ << true << meter;
            QTest::addRow("kind %d, fixed light blue", typ) << typ << false << lightBlue;
        }
    }
    void pointColour()
    {
        QFETCH(int, typ);
        QFETCH(bool, chartFarbe);
        QFETCH(QColor, expected);
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nTyp=%1\n").arg(typ).toLatin1());
        // Set in the in-memory settings, which init reset to defaults.
        zx::settings().chartFarbe = chartFarbe;
        TDLG_Chart dlg;
        // The meter colour passed here equals the row's "meter" colour.
        dlg.CreateChart(false, titles(), QColor(0, 128, 0), monthly(5));
        // The colour the chart reports must match the one the series actually draws with, read
        // through seriesColor.
        QCOMPARE(dlg.chart()->pointColor(), expected);
        QCOMPARE(seriesColor(dlg.chart()->valueSeries()), expected);
    }

    // Amounts (kosten true) show two decimals, quantities one, with a decimal comma. Worked: 12.5
    // gives "12,50" or "12,5", 3 gives "3,00" or "3,0", 0.125 gives "0,13" or "0,1".
    void marks_data()
    {
        QTest::addColumn<bool>("kosten");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("amounts") << true
                                 << QStringList{QStringLiteral("12,50"), QStringLiteral("3,00"),
                                                QStringLiteral("0,13")};
        QTest::newRow("quantities") << false
                                    << QStringList{QStringLiteral("12,5"), QStringLiteral("3,0"),
                                                   QStringLiteral("0,1")};
    }
    void marks()
    {
        QFETCH(bool, kosten);
        QFETCH(QStringList, texts);
        TDLG_Chart dlg;
        dlg.CreateChart(kosten, titles(), Qt::red,
                        {{QStringLiteral("01.01.2025"), {12.5}},
                         {QStringLiteral("01.02.2025"), {3}},
                         {QStringLiteral("01.03.2025"), {0.125}}});
        // One mark per point, in point order.
        QCOMPARE(dlg.chart()->markTexts(), texts);
        // Marks use a 12-pixel font.
        for (QGraphicsSimpleTextItem *m : dlg.chart()->marks())
            QCOMPARE(m->font().pixelSize(), 12);
        // The marks follow a change of kind.
        dlg.PM_Type_Area->trigger();
        QCOMPARE(dlg.chart()->markTexts(), texts);
    }

    // Every mark lies inside the drawing, also the largest value's, for few and for many points,
    // in a small and in a large window.
    void marksInsideTheChart_data()
    {
        // Rows cover every kind with 12 and 60 points, at the default and at the smallest window
        // size. apart says whether neighbouring dates and marks must also not overlap; that is off
        // for 60 points at 600x500.
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("apart");
        for (int typ : {1, 2, 3}) {
            QTest::addRow("12 points, kind %d", typ) << 12 << typ << QSize(900, 650) << true;
            QTest::addRow("12 points, kind %d, smallest window", typ) << 12 << typ << QSize(600, 500) << true;
            QTest::addRow("60 points, kind %d", typ) << 60 << typ << QSize(900, 650) << true;
            // 60 upright marks and dates need more than 8 pixels each: in the smallest window they touch.
            QTest::addRow("60 points, kind %d, smallest window", typ) << 60 << typ << QSize(600, 500) << false;
        }
    }
    void marksInsideTheChart()
    {
        QFETCH(int, points);
        QFETCH(int, typ);
        QFETCH(QSize, size);
        QFETCH(bool, apart);
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nTyp=%1\n").arg(typ).toLatin1());
        TDLG_Chart dlg;
        // Amounts with values scaled by 10 (for example 2000 for the first point) give the widest
        // mark texts to fit.
        dlg.CreateChart(true, titles(), Qt::red, monthly(points, 10));
        // Resized before show, so the first layout already uses the row's size.
        dlg.resize(size);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Lets the layout triggered by show finish before positions are read.
        QCoreApplication::processEvents();
        TAuswertungChart *chart = dlg.chart();
        const QRectF plot = chart->plotArea();
        // A plot area over 100 pixels high rules out a collapsed layout, in which every check
        // below would pass trivially.
        QVERIFY(plot.height() > 100);
        const QList<QGraphicsSimpleTextItem *> marks = chart->marks();
        QCOMPARE(marks.size(), points);
        for (QGraphicsSimpleTextItem *m : marks) {
            const QRectF r = m->sceneBoundingRect();
            // A one-pixel margin around the plot area absorbs rounding of fractional positions.
            QVERIFY2(plot.adjusted(-1, -1, 1, 1).contains(r),
                     qPrintable(QStringLiteral("mark %1 at %2,%3 %4x%5 outside the plot %6,%7 %8x%9")
                                    .arg(m->text())
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())
                                    .arg(plot.x())
                                    .arg(plot.y())
                                    .arg(plot.width())
                                    .arg(plot.height())));
        }
        // Every date stands below the drawing, whole and inside the chart.
        const QRectF whole(QPointF(0, 0), chart->size());
        // The chart's own rectangle is taken from 0,0 with the chart's size, and each date label's
        // scene rectangle must lie inside it.
        const QList<QGraphicsSimpleTextItem *> dates = chart->dateLabels();
        QCOMPARE(dates.size(), points);
        for (QGraphicsSimpleTextItem *d : dates) {
            const QRectF r = d->sceneBoundingRect();
            // Dates must be whole inside the chart and start at or below the plot's bottom edge.
            QVERIFY2(whole.contains(r) && r.top() >= plot.bottom(), qPrintable(d->text()));
        }
        // Dates may overlap their neighbour by at most 1 pixel; the check only runs when apart is
        // true.
        for (int i = 1; apart && i < dates.size(); ++i)
            QVERIFY(dates.at(i - 1)->sceneBoundingRect().right() <= dates.at(i)->sceneBoundingRect().left() + 1);
        // Neighbouring marks do not run into each other.
        for (int i = 1; apart && i < marks.size(); ++i)
            QVERIFY(marks.at(i - 1)->sceneBoundingRect().right() <= marks.at(i)->sceneBoundingRect().left() + 2);
    }

    // A window resized after it opened shows the same axis, marks and dates as one opened at that
    // size: the chart fits its value axis ahead of each layout and must not keep that guess.
    void resizedLikeOpenedAtThatSize_data()
    {
        // Rows cover growing and shrinking in both directions, growing only in height, and
        // shrinking only in width, for bars with 60 points and for line and area with 12.
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("points");
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addRow("bars grow") << 3 << 60 << QSize(600, 500) << QSize(1100, 800);
        QTest::addRow("bars shrink") << 3 << 60 << QSize(1100, 800) << QSize(600, 500);
        QTest::addRow("line, only taller") << 1 << 12 << QSize(900, 500) << QSize(900, 780);
        QTest::addRow("area, only narrower") << 2 << 12 << QSize(1000, 650) << QSize(620, 650);
    }
    void resizedLikeOpenedAtThatSize()
    {
        QFETCH(int, typ);
        QFETCH(int, points);
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nTyp=%1\n").arg(typ).toLatin1());
        // Shared opening sequence: data, size, show, wait until exposed, then process events so
        // the layout is done.
        auto open = [&](TDLG_Chart &dlg, QSize size) {
            dlg.CreateChart(false, titles(), Qt::red, monthly(points));
            dlg.resize(size);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QCoreApplication::processEvents();
        };
        // The reference window is opened directly at the target size.
        TDLG_Chart opened;
        open(opened, to);
        TDLG_Chart resized;
        // The second window opens at the start size and is resized afterwards.
        open(resized, from);
        resized.resize(to);
        // Lets the resize's layout run before the two windows are compared.
        QCoreApplication::processEvents();

        // The chart widgets must end up the same size, or the comparisons below would say nothing.
        QCOMPARE(resized.Chart1->size(), opened.Chart1->size());
        TAuswertungChart *a = opened.chart();
        TAuswertungChart *b = resized.chart();
        // Exact comparisons with no tolerance: plot area, axis maximum, tick interval and label
        // format must be identical.
        QCOMPARE(b->plotArea(), a->plotArea());
        QCOMPARE(b->axisValues()->max(), a->axisValues()->max());
        QCOMPARE(b->axisValues()->tickInterval(), a->axisValues()->tickInterval());
        QCOMPARE(b->axisValues()->labelFormat(), a->axisValues()->labelFormat());
        // Every mark and every date must have the same scene rectangle in both windows.
        for (int i = 0; i < points; ++i) {
            QCOMPARE(b->marks().at(i)->sceneBoundingRect(), a->marks().at(i)->sceneBoundingRect());
            QCOMPARE(b->dateLabels().at(i)->sceneBoundingRect(), a->dateLabels().at(i)->sceneBoundingRect());
        }
    }

    // A kind chosen from the menu draws the chart as a window opened in that kind does: nothing of
    // the kind before is left in the picture.
    void kindChangeDrawsLikeAFreshChart_data()
    {
        // The key is the menu entry's & letter: L for line, A for area, B for bars.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("line to area") << 1 << int(Qt::Key_A) << 2;
        QTest::newRow("area to line") << 2 << int(Qt::Key_L) << 1;
        QTest::newRow("line to bars") << 1 << int(Qt::Key_B) << 3;
        QTest::newRow("bars to area") << 3 << int(Qt::Key_A) << 2;
    }
    void kindChangeDrawsLikeAFreshChart()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nTyp=%1\n").arg(from).toLatin1());
        // Both windows use the same data, size and settling, so any pixel difference comes from
        // the change of kind.
        auto open = [](TDLG_Chart &dlg) {
            dlg.CreateChart(false, titles(), Qt::red, monthly(12));
            dlg.resize(900, 650);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QCoreApplication::processEvents();
        };
        QImage after;
        {
            TDLG_Chart changed;
            open(changed);
            // The menu is opened by clicking the kind button, as a user would.
            QTest::mouseClick(changed.TB_Type, Qt::LeftButton);
            QTRY_VERIFY(changed.PopupMenu_Type->isVisible());
            // The key picks the entry by its & letter.
            QTest::keyClick(changed.PopupMenu_Type, Qt::Key(key));
            // The menu closes once an entry is chosen.
            QTRY_VERIFY(!changed.PopupMenu_Type->isVisible());
            QCOMPARE(changed.chartTyp(), to);
            QCoreApplication::processEvents();
            // Grabbed from the screen rather than re-rendered, so leftovers from the old kind
            // would show up.
            after = shownPicture(changed.Chart1);
        }
        // The next window opens in the kind chosen last.
        TDLG_Chart fresh;
        // The fresh window reads the kind saved by the changed one.
        open(fresh);
        QCOMPARE(fresh.chartTyp(), to);
        const QImage expected = shownPicture(fresh.Chart1);
        // On a mismatch both pictures are saved before the checks fail, so they can be compared by
        // eye.
        if (after != expected) {
            after.save(screenshotDir() + QStringLiteral("/chart_kind_changed_%1_%2.png").arg(from).arg(to));
            expected.save(screenshotDir() + QStringLiteral("/chart_kind_fresh_%1.png").arg(to));
        }
        // Sizes are compared first, so a size mismatch is reported as such rather than as
        // different pixels.
        QCOMPARE(after.size(), expected.size());
        QVERIFY(after == expected);
    }

    // A period without readings: both axes keep a scale, the period's ends stand below the axis and
    // the drawing says why it is empty.
    void emptyDataShowsTitleAndAxes_data()
    {
        // One row per kind; every kind must handle zero readings.
        QTest::addColumn<int>("typ");
        QTest::newRow("line") << 1;
        QTest::newRow("area") << 2;
        QTest::newRow("bars") << 3;
    }
    void emptyDataShowsTitleAndAxes()
    {
        QFETCH(int, typ);
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nTyp=%1\n").arg(typ).toLatin1());
        TDLG_Chart dlg;
        // The period is set before CreateChart, because with no readings the two date labels come
        // from the period's start and end.
        dlg.setPeriod(QDate(2030, 1, 1), QDate(2030, 2, 1));
        // An empty list of readings.
        dlg.CreateChart(false, titles(), Qt::red, {});
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCoreApplication::processEvents();
        TAuswertungChart *chart = dlg.chart();
        QVERIFY(chart->seriesValues().isEmpty());
        QVERIFY(chart->marks().isEmpty());
        QVERIFY(!chart->title().isEmpty());
        const QRectF plot = chart->plotArea();
        // The plot keeps a usable size with no data: more than 400 by 200 pixels.
        QVERIFY(plot.width() > 400 && plot.height() > 200);

        QValueAxis *values = chart->axisValues();
        QVERIFY(values->isVisible() && values->labelsVisible());
        QCOMPARE(values->min(), 0.0);
        // With no values the axis runs from 0 to 1.
        QCOMPARE(values->max(), 1.0);
        // Several ticks, each with a label.
        QVERIFY2(values->tickInterval() > 0 && values->tickInterval() <= 0.5, qPrintable(values->labelFormat()));

        QCOMPARE(chart->pointLabels(), (QStringList{QStringLiteral("01.01.2030"), QStringLiteral("01.02.2030")}));
        const QRectF first = chart->dateLabels().first()->sceneBoundingRect();
        const QRectF last = chart->dateLabels().last()->sceneBoundingRect();
        QVERIFY(first.top() >= plot.bottom() && last.top() >= plot.bottom());
        // The first date is centred within 2 pixels of the plot's left edge, and the last one of
        // its right edge.
        QVERIFY(qAbs(first.center().x() - plot.left()) < 2);
        QVERIFY(qAbs(last.center().x() - plot.right()) < 2);
        // Both dates fit inside the chart's rectangle.
        QVERIFY(QRectF(QPointF(0, 0), chart->size()).contains(first.united(last)));

        // The note explaining the empty drawing must exist, must say no readings fall in the
        // period, and must lie inside the plot.
        QVERIFY(chart->emptyNote());
        QCOMPARE(chart->emptyNote()->text(), QStringLiteral("Keine Ablesewerte im Zeitraum"));
        QVERIFY(plot.contains(chart->emptyNote()->sceneBoundingRect()));
        // A non-empty result from saveScreenshot counts as saved.
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("chart_empty_%1").arg(typ)).isEmpty());
    }

    // Texts from a file written elsewhere can be any length: the chart lays out only what a window
    // can show, cut with "…".
    void longTextsAreCut()
    {
        // 10000-character name and number lines, plus 10000 extra characters on each of 60 date
        // labels.
        const QString name = QStringLiteral("Strom ") + QString(10000, QLatin1Char('x'));
        const QString number = QStringLiteral("Nummer: ") + QString(10000, QLatin1Char('7'));
        TChartDataList data = monthly(60);
        for (TChartEntry &e : data)
            e.text += QString(10000, QLatin1Char('y'));
        TDLG_Chart dlg;
        dlg.CreateChart(false, {name, number, titles().last()}, Qt::red, data);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCoreApplication::processEvents();
        // The title is kept as three lines.
        const QStringList lines = dlg.chart()->titleLines();
        QCOMPARE(lines.size(), 3);
        // The two long lines are cut to at most 200 characters, ending in the ellipsis U+2026.
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(lines.at(i).size() <= 200, qPrintable(QString::number(lines.at(i).size())));
            QVERIFY(lines.at(i).endsWith(QChar(0x2026)));
        }
        // Cutting keeps the start of the text.
        QVERIFY(lines.at(0).startsWith(QStringLiteral("Strom xxx")));
        // A short line passes through unchanged.
        QCOMPARE(lines.at(2), titles().last());
        // The full title stays under 1000 characters.
        QVERIFY(dlg.chart()->title().size() < 1000);
        const QStringList labels = dlg.chart()->pointLabels();
        QCOMPARE(labels.size(), 60);
        for (const QString &label : labels) {
            // Each date label is cut to at most 40 characters and ends in the ellipsis.
            QVERIFY2(label.size() <= 40, qPrintable(label));
            QVERIFY(label.endsWith(QChar(0x2026)));
        }
        // The status-bar caption is cut as well, from its start.
        QVERIFY(dlg.VGradPanel_Status_Info->caption().size() <= 200);
        QVERIFY(dlg.VGradPanel_Status_Info->caption().startsWith(QStringLiteral("Strom xxx")));
    }

    // F1 and the help button both ask for topic 1010. Escape on the chart and the close button
    // both hide the dialog, and a hidden dialog can be shown again.
    void keysAndHelp()
    {
        TDLG_Chart dlg;
        dlg.CreateChart(false, titles(), Qt::red, monthly(3));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Keys go to the chart widget, so the shortcuts must work while the chart has focus.
        QTest::keyClick(dlg.Chart1, Qt::Key_F1);
        QTest::mouseClick(dlg.tb_Help, Qt::LeftButton);
        // Each request lands in m_topics through the handler set in init.
        QCOMPARE(m_topics, (QList<int>{1010, 1010}));
        QTest::keyClick(dlg.Chart1, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.tb_Close, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    }

    // The clipboard hook captures the image instead of the system clipboard. One information
    // message with an OK button must follow the copy.
    void copyPutsThePictureOnTheClipboard()
    {
        QImage copied;
        // The hook captures the local image by reference; cleanup removes it.
        TDLG_Chart::setClipboardOverride([&](const QImage &image) { copied = image; });
        TDLG_Chart dlg;
        dlg.CreateChart(false, titles(), Qt::red, monthly(6));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.tb_Copy, Qt::LeftButton);
        // The copied picture has the size of the chart widget.
        QCOMPARE(copied.size(), dlg.Chart1->size());
        QCOMPARE(m_messages->texts(),
                 QStringList{QStringLiteral("Die Auswertung wurde in die Zwischenablage kopiert.")});
        QCOMPARE(m_messages->messages.first().kind, zx::DialogKind::Information);
        QCOMPARE(m_messages->messages.first().buttons, zx::BtnOk);
        // The picture of the chart, not a blank one: the bars are in it.
        QVERIFY(containsColour(copied, Qt::red));
    }

    // Rows give the printer a portrait or a landscape orientation before printing.
    void printsOneLandscapePage_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait printer") << int(QPageLayout::Portrait);
        QTest::newRow("landscape printer") << int(QPageLayout::Landscape);
    }
    void printsOneLandscapePage()
    {
        QFETCH(int, orientation);
        // The PDF goes into the temporary home, so each row starts without an old file.
        const QString pdf = m_home->path() + QStringLiteral("/chart.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Orientation(orientation));
        TDLG_Chart dlg;
        const TChartDataList data = monthly(12);
        dlg.CreateChart(true, titles(), Qt::red, data);
        // printOn returns true on success; the printer's orientation afterwards must be the one
        // set before the call.
        QVERIFY(dlg.printOn(printer));
        QCOMPARE(int(printer.pageLayout().orientation()), orientation);

        // The pdfinfo tool must be on the path; without it runTool returns empty text and the
        // checks fail with that text.
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // Exactly one page.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
        QVERIFY(size.hasMatch());
        // The page is wider than high, so the page is landscape whatever the printer's own
        // orientation.
        QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info));

        // pdftotext with "-" writes the extracted text to standard output.
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Every title line and every date must be in the PDF as text.
        for (const QString &line : titles())
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + text));
        for (const TChartEntry &e : data)
            QVERIFY2(text.contains(e.text), qPrintable(e.text + QStringLiteral(" missing in:\n") + text));
        // The mark text of the first value is formatted as an amount, because CreateChart got
        // kosten true.
        QVERIFY(text.contains(zx::chartMarkText(data.first().data.Sumary, true)));

        // Kept next to the screenshots, to be looked at.
        const QString kept = screenshotDir() + QStringLiteral("/chart_print_%1.pdf").arg(orientation);
        // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
        QFile::remove(kept);
        QFile::copy(pdf, kept);
    }

    // "Drucken" in the tool bar: the printer choice, then the chart on the program's printer.
    void printButton_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("printed") << true << true << QStringList{};
        QTest::newRow("choice cancelled") << false << true << QStringList{};
        QTest::newRow("printer fails") << true << false
                                       << QStringList{QStringLiteral("Die Auswertung konnte nicht gedruckt werden.")};
    }
    void printButton()
    {
        QFETCH(bool, choose);
        QFETCH(bool, folderExists);
        QFETCH(QStringList, messages);
        // The missing folder "fehlt" below the temporary home makes writing the PDF fail.
        const QString pdf =
            m_home->path() + (folderExists ? QStringLiteral("/gedruckt.pdf") : QStringLiteral("/fehlt/gedruckt.pdf"));
        // The program's shared printer is set up here, and the guard below clears its file name
        // when the case ends.
        QPrinter &printer = zx::programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setOutputFileName(pdf);
        // Clearing the output file name keeps later cases from writing to this case's path.
        const auto reset = qScopeGuard([&printer] { printer.setOutputFileName(QString()); });

        TDLG_Chart dlg;
        const TChartDataList data = monthly(12);
        dlg.CreateChart(false, titles(), Qt::red, data);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QString heading;
        // Set up before the click, because the click blocks in the dialog's event loop and only
        // the polling timer can answer from inside it.
        onNextModal([&](QWidget *modal) {
            auto *chooser = qobject_cast<TDLG_Printer *>(modal);
            // A modal that is not the printer dialog is left unanswered.
            if (!chooser)
                return;
            heading = chooser->Label_Title->text();
            // Clicking Print or Cancel ends the dialog's event loop, so mouseClick on the print
            // button returns.
            QTest::mouseClick(choose ? chooser->Button_Print : chooser->Button_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.tb_Print, Qt::LeftButton);
        // The printer dialog's heading names what is being printed.
        QCOMPARE(heading, QStringLiteral("Grafische Auswertung drucken"));
        QCOMPARE(m_messages->texts(), messages);
        // The shared printer stays in portrait after printing, even though the page came out
        // landscape.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        // A PDF exists only when Print was chosen and its folder exists.
        QCOMPARE(QFile::exists(pdf), choose && folderExists);
        if (!QFile::exists(pdf))
            return;
        // Same one-page check as printsOneLandscapePage.
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.contains(titles().first()));
        QVERIFY(text.contains(data.last().text));
    }

    // Printing into a folder that does not exist fails, and the printer keeps its portrait
    // orientation afterwards.
    void printFailureRestoresOrientation()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_home->path() + QStringLiteral("/kein/ordner/chart.pdf"));
        printer.setPageOrientation(QPageLayout::Portrait);
        TDLG_Chart dlg;
        dlg.CreateChart(false, titles(), Qt::red, monthly(3));
        // printOn reports the failure by returning false.
        QVERIFY(!dlg.printOn(printer));
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    }

    // Screenshots of every kind for a year of quantities and for 60 amounts. Amounts use scale
    // 0.31, so the first value is 200*0.31 = 62.
    void screenshots_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("kosten");
        QTest::addColumn<QString>("name");
        for (int typ : {1, 2, 3}) {
            QTest::addRow("year, kind %d", typ) << 12 << typ << false << QStringLiteral("chart_year_%1").arg(typ);
            QTest::addRow("60 readings, kind %d", typ) << 60 << typ << true << QStringLiteral("chart_60_%1").arg(typ);
        }
    }
    void screenshots()
    {
        QFETCH(int, points);
        QFETCH(int, typ);
        QFETCH(bool, kosten);
        QFETCH(QString, name);
        writeIni(zx::settingsFilePath(), QStringLiteral("[CHART]\nTyp=%1\n").arg(typ).toLatin1());
        TDLG_Chart dlg;
        // An orange meter colour, so the pictures show the meter colour when chartFarbe is on.
        dlg.CreateChart(kosten, titles(), QColor(255, 140, 0), monthly(points, kosten ? 0.31 : 1.0));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCoreApplication::processEvents();
        // Only the saving is checked; the pictures themselves are for inspection.
        QVERIFY(!zxtest::saveScreenshot(&dlg, name).isEmpty());
    }

private:
    // Snapshot of what windowLayout checks about the chart title: its text and its font's boldness
    // and pixel size.
    struct QTitles
    {
        QString title;
        bool bold;
        int pixelSize;
    };
    // Reads the three values from the dialog's current chart in one call.
    static QTitles dlgTitle(TDLG_Chart &dlg)
    {
        return {dlg.chart()->title(), dlg.chart()->titleFont().bold(), dlg.chart()->titleFont().pixelSize()};
    }

    // Owned per case: created in init, destroyed in cleanup.
    std::unique_ptr<zxtest::TempHome> m_home;
    // Collects the messages the dialog shows; reset in cleanup before the home.
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // Help topics requested during the current case, in order.
    QList<int> m_topics;
};

// QTEST_MAIN creates the application object that widgets need and runs every slot of the class.
QTEST_MAIN(TestDlgChart)
#include "test_dlg_chart.moc"
