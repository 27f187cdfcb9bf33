#include "app/commands_report.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "output/dlg_preview.h"

namespace zx {

void installReportCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::DruckenPreview, [w] {
        const QString meterId = w->selectedMeterId();
        if (meterId.trimmed().isEmpty())
            return;
        // The report as it is now, at the widths the list shows it: nothing the user does later
        // can change the printed table.
        const ReadingsView *view = w->readingsView();
        TDLG_Preview preview(w, ReportTable{view->report(), view->shownColumnWidths()});
        preview.exec();
    });
}

} // namespace zx
