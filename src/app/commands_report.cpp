#include "app/commands_report.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "controls/tavo_dsg_list_view.h"
#include "output/dlg_preview.h"

namespace zx {

void installReportCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::DruckenPreview, [w] {
        const QString meterId = w->selectedMeterId();
        if (meterId.trimmed().isEmpty())
            return;
        // The rows as they are now: nothing the user does later can change the report's table.
        const TListSnapshot table = w->readingsList()->snapshot();
        TDLG_Preview preview(w, &w->database(), meterId, table);
        preview.exec();
    });
}

} // namespace zx
