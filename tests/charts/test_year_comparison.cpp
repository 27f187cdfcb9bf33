// The year-on-year chart: its data from the year overview, its choice in the chart choice dialog,
// and the chart window showing, printing and copying it.

#include "app/app_icons.h"
#include "app/extras.h"
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/printers.h"
#include "charts/auswertung.h"
#include "charts/auswertung_chart.h"
#include "charts/dlg_chart.h"
#include "charts/dlg_chart_change.h"
#include "charts/jahresvergleich_chart.h"
#include "controls/tavo_command_link.h"
#include "controls/tavo_data_lines_list_box.h"
#include "db_fixture.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QDir>
#include <QLineSeries>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// A meter read on every 31.12. from `first` to `last`, using (year - 2000) a day.
zx::YearOverview overview(int first, int last, int billingMonth = 1)
{
    zx::YearOverviewMeter m;
    m.unit = QStringLiteral("kWh");
    m.billingMonth = billingMonth;
    zx::MeterSeriesInput input;
    // The series starts at stand 0 on 31.12. of the year before first, so the first reading covers
    // exactly the year first.
    input.startDate = QDate(first - 1, 12, 31);
    input.startStand = zx::Decimal::fromInt(0);
    qint64 stand = 0;
    for (int y = first; y <= last; ++y) {
        // Each year adds its days times (year - 2000): 2023 adds 365 * 23 = 8395 and 2024 adds 366
        // * 24 = 8784.
        stand += QDate(y, 1, 1).daysInYear() * (y - 2000);
        input.readings.append({QString::number(y), QDate(y, 12, 31), zx::Decimal::fromInt(stand)});
    }
    m.series = zx::buildMeterSeries(input);
    // The overview is computed from this single meter.
    return zx::computeYearOverview({m});
}

} // namespace

class TestYearComparison : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // Holds the started main program of chartWindowThroughTheMainWindow; cleanup clears it before
    // the overrides and the home go away.
    zx::StartupResult m_started;

private slots:
    void initTestCase()
    {
        // The program loads the charts on first use; this test links them.
        zx::useLinkedExtras(zx::linkedExtras());
    }

    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // One printer entry and a clock fixed at 1 March 2025, 10:00 make printing and the current
        // date the same on every machine.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Büro")}, 0});
        zx::setNowOverride(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    }
    void cleanup()
    {
        // Torn down in reverse of setup, so the main window goes before the clipboard, clock and
        // printer overrides and the temporary home.
        m_started = {};
        TDLG_Chart::setClipboardOverride({});
        zx::setNowOverride(QDateTime());
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // Each row gives the years asked for, the labels expected back, and each kept year's January
    // value divided by 31, joined with |.
    void data_data()
    {
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("january");
        QTest::newRow("two years") << QList<int>{2021, 2023} << QStringList{"2021", "2023"} << "21.0|23.0";
        // Of seven years asked for, only the latest five are kept.
        QTest::newRow("more than five: the latest five")
            << QList<int>{2018, 2019, 2020, 2021, 2022, 2023, 2024}
            << QStringList{"2020", "2021", "2022", "2023", "2024"} << "20.0|21.0|22.0|23.0|24.0";
        // 2010 lies before the overview's first year 2018, so only 2024 remains.
        QTest::newRow("a year without a row is left out") << QList<int>{2010, 2024} << QStringList{"2024"} << "24.0";
    }
    void data()
    {
        QFETCH(QList<int>, asked);
        QFETCH(QStringList, labels);
        QFETCH(QString, january);
        // The overview covers 2018 to 2024; for 2021 January holds 31 * 21 = 651, and 651 / 31
        // gives 21.0.
        const zx::YearComparison c = zx::yearComparison(overview(2018, 2024), asked);
        QStringList names, firstMonth;
        for (const zx::YearSeries &s : c.years) {
            names << s.label;
            QCOMPARE(s.values.size(), 12);
            // 31 days of (year - 2000) a day
            firstMonth << QString::number(*s.values.at(0) / 31, 'f', 1);
        }
        QCOMPARE(names, labels);
        QCOMPARE(firstMonth.join(QLatin1Char('|')), january);
        QCOMPARE(c.unit, QStringLiteral("kWh"));
        QCOMPARE(c.months.first(), QStringLiteral("Jan"));
    }

    // With billing month 7 the months run Jul to Jun, and a year is labelled across two calendar
    // years, 2021 as 2021/22.
    void billingYearsStartAtTheirMonth()
    {
        const zx::YearComparison c = zx::yearComparison(overview(2020, 2024, 7), {2021});
        QCOMPARE(c.months.first(), QStringLiteral("Jul"));
        QCOMPARE(c.months.last(), QStringLiteral("Jun"));
        QCOMPARE(c.years.value(0).label, QStringLiteral("2021/22"));
    }

    // Chart3 stays disabled until years are set, and of seven years the latest five are preset. A
    // click that would tick a sixth is refused with one message and changes nothing. J with no
    // year ticked gives a second message and keeps the dialog open.
    void choiceTicksTheLatestFiveAndRefusesASixth()
    {
        TDLG_Chart_Change dlg(nullptr, QDate(2018, 1, 1), QDate(2024, 12, 31));
        QVERIFY(!dlg.VCommLink_Chart3->isEnabled());
        dlg.setYears({2018, 2019, 2020, 2021, 2022, 2023, 2024}, {});
        QVERIFY(dlg.VCommLink_Chart3->isEnabled());
        QCOMPARE(dlg.GetYears(), (QList<int>{2020, 2021, 2022, 2023, 2024}));
        dlg.show();
        QListWidget *list = dlg.List_Jahre;
        const QRect first = list->visualItemRect(list->item(0));
        // A click on the check box of 2018.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 10, first.center().y()));
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(dlg.GetYears(), (QList<int>{2020, 2021, 2022, 2023, 2024}));
        // Without any year ticked the comparison asks for one.
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        QTest::keyClick(&dlg, Qt::Key_J);
        QCOMPARE(m_messages->messages.size(), 2);
        QVERIFY(dlg.isVisible());
        // Ticking 2024, the last row, is enough on its own for J to accept with the year mode.
        list->item(6)->setCheckState(Qt::Checked);
        QTest::keyClick(&dlg, Qt::Key_J);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetChartMode(), int(zx::ChartModeYears));
    }

    // Ctrl+G, J: the chart window shows one series per year in the chart's colours, prints and copies.
    void chartWindowThroughTheMainWindow()
    {
        {
            // The fixture lives in its own block, so it is destroyed before startMainProgram runs.
            zxtest::DbFixture fx(m_home->databasePath());
            zxtest::MeterValues meter;
            meter.bezeichnung = QStringLiteral("Strom Haushalt");
            meter.anfangsStand = QStringLiteral("0");
            meter.anfangsDatum = QStringLiteral("2022-12-31");
            const QString id = fx.addMeter(meter);
            // From stand 0 on 2022-12-31: 3650 by the end of 2023 is 10 a day over 365 days, 7310
            // adds 3660 over 366 days, and 7900 adds 590 over the 59 days of 2025.
            fx.addReading(id, QStringLiteral("2023-06-30"), QStringLiteral("1810"));
            fx.addReading(id, QStringLiteral("2023-12-31"), QStringLiteral("3650"));
            fx.addReading(id, QStringLiteral("2024-12-31"), QStringLiteral("7310"));
            fx.addReading(id, QStringLiteral("2025-02-28"), QStringLiteral("7900"));
        }
        m_started = zx::startMainProgram();
        TForm_Verbrauch *w = m_started.window.get();
        QVERIFY(w);
        w->meterList()->setItemIndex(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        m_messages->clear();

        QImage copied;
        // The copy button's image lands in copied instead of the system clipboard.
        TDLG_Chart::setClipboardOverride([&](const QImage &image) { copied = image; });
        const QString pdf = QDir(m_home->documentsDir()).filePath(QStringLiteral("vergleich.pdf"));
        QStringList names;
        QList<QColor> colours;
        QList<double> bars2024;
        bool printed = false;
        // Both dialogs are modal, so keyClick below does not return until they close. This timer
        // fires every 5 ms inside their event loops: it answers the choice dialog with J, then
        // inspects, prints, copies and closes the chart window.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *choice = qobject_cast<TDLG_Chart_Change *>(modal); choice && choice->isVisible()) {
                QTest::keyClick(choice, Qt::Key_J);
            } else if (auto *chart = qobject_cast<TDLG_Chart *>(modal); chart && chart->isVisible()) {
                poll.stop();
                QVERIFY(chart->yearChart());
                names = chart->yearChart()->seriesNames();
                colours = chart->yearChart()->seriesColors();
                // Bar set 1 is the second series, 2024.
                if (auto *bars = qobject_cast<QBarSeries *>(chart->yearChart()->drawnSeries().value(0)))
                    for (int i = 0; i < bars->barSets().value(1)->count(); ++i)
                        bars2024 << bars->barSets().value(1)->at(i);
                zxtest::saveScreenshot(chart, QStringLiteral("year_comparison_chart"));
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                printed = chart->printOn(printer);
                QTest::mouseClick(chart->tb_Copy, Qt::LeftButton);
                QTest::keyClick(chart, Qt::Key_Escape);
            }
        });
        poll.start();
        // Ctrl+G on the meter list opens the choice dialog; the call returns only after the poll
        // closed the chart window with Escape.
        QTest::keyClick(w->meterList(), Qt::Key_G, Qt::ControlModifier);
        poll.stop();

        QCOMPARE(names, (QStringList{"2023", "2024", "2025"}));
        QCOMPARE(colours.size(), 3);
        QCOMPARE(colours[1], TAuswertungChart::barOutlineColor());
        // 2024: 10 a day, 366 days
        QCOMPARE(bars2024.size(), 12);
        // February 2024 has 29 days at 10 a day, so 290.
        QCOMPARE(bars2024.at(1), 290.0);
        QVERIFY(printed);
        QProcess text;
        // The PDF's text is extracted with the external pdftotext tool, which must be installed
        // for this check to pass.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printedText = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printedText.contains(QStringLiteral("Jahresvergleich des monatlichen Verbrauchs (kWh)")),
                 qPrintable(printedText));
        QVERIFY(printedText.contains(QStringLiteral("2024")));
        QVERIFY(!copied.isNull());
    }
};

QTEST_MAIN(TestYearComparison)
#include "test_year_comparison.moc"
