// The chart window against a bare Qt chart, both with the same 60 bars, each from construction to
// the first painted chart:
//   ChartWindowFirstPaint  TDLG_Chart (settings section, tool bar, status bar, marks, dates)
//   ChartViewFirstPaint    a QChartView with one bar series, a category and a value axis
// bench/run prints the ratio.

#include "app/app_icons.h"
#include "charts/chart_data.h"
#include "charts/dlg_chart.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

// Sixty bars for both benchmarks.
constexpr int kPoints = 60;

// Month ends from 31.01.2020 (addMonths moves to the last valid day, e.g. 29.02.2020); values are
// 120 + 80·cos(0.52·i) to one decimal, between 40 and 200, e.g. 200.0 for i = 0.
TChartDataList sixtyReadings()
{
    TChartDataList list;
    for (int i = 0; i < kPoints; ++i)
        list.append({QDate(2020, 1, 31).addMonths(i).toString(QStringLiteral("dd.MM.yyyy")),
                     TReportArray{std::round((120 + 80 * std::cos(i * 0.52)) * 10) / 10}});
    return list;
}

// Notes the first paint event of a widget.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        // Returns false so the paint still goes through to the widget.
        return false;
    }
};

// Runs the event loop in slices of up to 5 ms until the first paint; it never returns if the
// widget is never painted.
void waitForPaint(const PaintWatch &watch)
{
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

using Clock = std::chrono::steady_clock;

void ChartWindowFirstPaint(benchmark::State &state)
{
    const TChartDataList data = sixtyReadings();
    const QStringList titles{QStringLiteral("Strom Haushalt"), QStringLiteral("Nummer: 4711"),
                             zx::chartModeLine(zx::ChartModeActual)};
    // The pictures as the program gives them.
    TDLG_Chart::setIconProvider([](const QString &name) { return zx::appIcon(name); });
    for (auto _ : state) {
        // Manual time: from before construction to the first paint, so the window's teardown is
        // not counted.
        const auto begin = Clock::now();
        {
            TDLG_Chart dlg;
            dlg.CreateChart(false, titles, QColor(255, 140, 0), data);
            // Watches the chart's viewport, where the chart is drawn, not the window's own frame.
            PaintWatch watch(dlg.Chart1->viewport());
            dlg.show();
            waitForPaint(watch);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        }
        // Handles the events the destroyed window left behind, so they are not timed in the next
        // iteration.
        QCoreApplication::processEvents();
    }
}

void ChartViewFirstPaint(benchmark::State &state)
{
    const TChartDataList data = sixtyReadings();
    for (auto _ : state) {
        const auto begin = Clock::now();
        {
            auto *chart = new QChart;
            auto *set = new QBarSet(QString());
            QStringList labels;
            for (const TChartEntry &e : data) {
                set->append(e.data.Sumary);
                labels << e.text;
            }
            auto *series = new QBarSeries;
            series->append(set);
            chart->addSeries(series);
            auto *x = new QBarCategoryAxis;
            x->append(labels);
            x->setLabelsAngle(-90);
            chart->addAxis(x, Qt::AlignBottom);
            series->attachAxis(x);
            auto *y = new QValueAxis;
            chart->addAxis(y, Qt::AlignLeft);
            series->attachAxis(y);
            series->setLabelsVisible(true);
            chart->setTitle(QStringLiteral("Strom Haushalt"));
            chart->legend()->hide();
            QChartView view(chart);
            // A fixed 900 × 650 size for the bare chart.
            view.resize(900, 650);
            PaintWatch watch(view.viewport());
            view.show();
            waitForPaint(watch);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        }
        QCoreApplication::processEvents();
    }
}

} // namespace

// Twenty iterations each, timed by the SetIterationTime values above.
BENCHMARK(ChartWindowFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartViewFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
