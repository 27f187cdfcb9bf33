#include "app/commands_import.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "import/import_command.h"
#include "platform/message_seam.h"

namespace zx {

void installImportCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::Import, [w] {
        import::ImportResult result;
        if (!import::runReadingImport(w->database(), w->selectedMeterId(), w, &result))
            return;
        // The readings table, the meter cards and the list show what was stored before the
        // closing message names the counts.
        const QString selected = w->selectedMeterId();
        w->fillMeterList(false);
        w->reselect(selected);
        showInformation(import::importSummary(result));
    });
}

} // namespace zx
