#include "app/commands_charts.h"

#include "app/app_icons.h"
#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "charts/auswertung.h"
#include "charts/dlg_chart.h"
#include "controls/tavo_data_lines_list_box.h"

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

} // namespace

void installChartsCommands(TForm_Verbrauch &window)
{
    TDLG_Chart::setIconProvider([](const QString &name) { return appIcon(name); });
    TForm_Verbrauch *w = &window;
    CommandRuns &runs = window.commandRuns();
    runs.set(MainCommandId::Auswertung, [w] { chartWithChoice(w, chartSource(w)); });
    runs.set(MainCommandId::Auswertung1, [w] { chartDirect(w, chartSource(w), ChartModeActual); });
    runs.set(MainCommandId::Auswertung2, [w] { chartDirect(w, chartSource(w), ChartModeAverage); });
}

} // namespace zx
