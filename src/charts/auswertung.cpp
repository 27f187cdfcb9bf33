/*
 * Opens the consumption charts of a readings report. chartWithChoice lets the user pick a mode, a
 * period, costs or years to compare, while chartDirect goes straight to a given mode. Both end in
 * ShowAuswertung or ShowJahresvergleich, which fill and run a chart dialog. Years are offered only
 * once setYearOverviewProvider has set the function that builds a meter's year overview.
 */
#include "charts/auswertung.h"

#include "app_core/settings.h"
#include "charts/dlg_chart.h"
#include "charts/dlg_chart_change.h"
#include "platform/clock.h"
#include "platform/message_seam.h"

namespace zx {

namespace {

// Function-local static holding the provider; it stays empty until setYearOverviewProvider sets
// it.
std::function<YearOverview(const QString &)> &yearOverviewProvider()
{
    static std::function<YearOverview(const QString &)> provider;
    return provider;
}

const ReadingReport &reportOf(const ChartSource &source)
{
    // A source without a report reads as an empty report, so the row-count checks turn it away.
    static const ReadingReport none;
    return source.report ? *source.report : none;
}

} // namespace

void chartWithChoice(QWidget *owner, const ChartSource &source)
{
    const ReadingReport &report = reportOf(source);
    const int rows = int(report.rows.size());
    // Too few readings end here. Too many only bring a notice, and the chart still opens.
    if (rows < kChartMinReadings) {
        showInformation(chartTooFewText());
        return;
    }
    if (rows > kChartManyReadings)
        showInformation(chartTooManyText());

    const QDate today = zx::today();
    ChartRequest request;
    request.start = proposedStart(report, today);
    request.end = proposedEnd(report, today);
    TDLG_Chart_Change choice(owner, request.start, request.end);
    YearOverview overview;
    // Without a provider or a meter key the overview stays empty and the dialog gets no years.
    if (yearOverviewProvider() && !report.meterId.isEmpty()) {
        overview = yearOverviewProvider()(report.meterId);
        const QList<int> years = comparableYears(overview);
        QStringList labels;
        for (int y : years)
            labels << yearComparison(overview, {y}).years.value(0).label;
        choice.setYears(years, labels);
    }
    if (choice.exec() != QDialog::Accepted)
        return;
    if (choice.GetChartMode() == ChartModeYears) {
        // Years mode uses only the chosen years; the request's mode, period and costs are not
        // used.
        ShowJahresvergleich(owner, source, yearComparison(overview, choice.GetYears()));
        return;
    }
    request.mode = choice.GetChartMode();
    request.zeitraum = choice.GetZeitraumCheck();
    // Amounts exist only while the table shows its cost columns.
    request.kosten = choice.GetKostenCheck() && settings().kosten;
    // Without a chosen period the proposed dates stay in the request, and ShowAuswertung proposes
    // them again itself.
    if (request.zeitraum) {
        request.start = choice.GetStartDatum();
        request.end = choice.GetEndDatum();
    }
    ShowAuswertung(owner, source, request);
}

void chartDirect(QWidget *owner, const ChartSource &source, int mode)
{
    if (reportOf(source).rows.size() < kChartMinReadings) {
        showInformation(chartTooFewText());
        return;
    }
    ChartRequest request;
    request.mode = mode;
    ShowAuswertung(owner, source, request);
}

void setYearOverviewProvider(std::function<YearOverview(const QString &)> provider)
{
    yearOverviewProvider() = std::move(provider);
}

void ShowJahresvergleich(QWidget *owner, const ChartSource &source, const YearComparison &years)
{
    TDLG_Chart chart(owner);
    chart.CreateYearChart({source.title, source.header, yearComparisonLine(years.unit)}, source.color, years);
    chart.exec();
}

void ShowAuswertung(QWidget *owner, const ChartSource &source, const ChartRequest &request)
{
    const ReadingReport &report = reportOf(source);
    if (request.mode == ChartModeNone || report.rows.isEmpty())
        return;
    // Above the limit only a notice is shown; the chart is still built.
    if (report.rows.size() > kChartMaxReadings)
        showInformation(chartLimitedText());
    const ChartRows points = collectChartData(report, request);
    const QStringList titleLines{source.title, source.header, chartModeLine(request.mode)};

    TDLG_Chart chart(owner);
    // Without a chosen period the chart spans the dates proposed for today.
    if (request.zeitraum) {
        chart.setPeriod(request.start, request.end);
    } else {
        const QDate today = zx::today();
        chart.setPeriod(proposedStart(report, today), proposedEnd(report, today));
    }
    chart.CreateChart(request.kosten, titleLines, source.color, points.entries);
    chart.exec();
}

} // namespace zx
