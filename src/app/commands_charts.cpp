#include "app/commands_charts.h"

#include "app/app_icons.h"
#include "app/extras.h"
#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "calc/year_overview.h"
#include "controls/tavo_data_lines_list_box.h"
#include "store/database.h"

namespace zx {

namespace {

// What the chart takes from the window, read when the command starts.
ChartSource chartSource(TForm_Verbrauch *w)
{
    ChartSource source;
    source.report = w->readingsView()->report();
    source.title = w->meterList()->GetItemDataTitle();
    source.header = w->meterList()->GetItemDataHeader();
    source.color = w->meterList()->GetItemDataColor();
    return source;
}

// The chart part, told where this window's pictures and year overviews come from; nullptr when it
// cannot be loaded (the user was told).
const ExtrasModule *chartPart(TForm_Verbrauch *w)
{
    const ExtrasModule *part = extras();
    if (!part)
        return nullptr;
    part->setChartIconProvider([](const QString &name) { return appIcon(name); });
    // The year-on-year chart of the chart choice reads the overview through this.
    part->setYearOverviewProvider([w](const QString &meterId) {
        YearOverview overview;
        try {
            YearOverviewMeter meter;
            if (loadYearOverviewMeter(w->database(), meterId, &meter))
                overview = computeYearOverview({meter});
        } catch (const DbError &) {
            // Without the overview the comparison is not offered; the readings charts still are.
        }
        return overview;
    });
    return part;
}

void chart(TForm_Verbrauch *w, int mode)
{
    const ExtrasModule *part = chartPart(w);
    if (!part)
        return;
    if (mode < 0)
        part->chartWithChoice(w, chartSource(w));
    else
        part->chartDirect(w, chartSource(w), mode);
}

} // namespace

void installChartsCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    CommandRuns &runs = window.commandRuns();
    runs.set(MainCommandId::Auswertung, [w] { chart(w, -1); });
    runs.set(MainCommandId::Auswertung1, [w] { chart(w, ChartModeActual); });
    runs.set(MainCommandId::Auswertung2, [w] { chart(w, ChartModeAverage); });
}

} // namespace zx
