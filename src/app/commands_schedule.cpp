#include "app/commands_schedule.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "schedule/dlg_termine.h"

namespace zx {

void installScheduleCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::Termine, [w] {
        TDLG_Termine dlg(w->database(), w);
        dlg.exec();
        if (!dlg.ZaehlerDatenChange())
            return;
        // An empty key selects the last meter and shows its readings.
        const QString remembered = w->selectedMeterId().trimmed();
        w->fillMeterList(false);
        w->reselect(remembered);
    });
}

} // namespace zx
