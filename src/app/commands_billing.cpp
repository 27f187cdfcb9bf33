/*
 * Adds the billing commands to the window's command table. Each command reads the selected meter
 * when it runs and does nothing while no meter is selected, so a blank or whitespace-only key
 * never reaches a dialog.
 */
#include "app/commands_billing.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "billing/dlg_abrechnung.h"
#include "billing/dlg_rechnung_pruefen.h"
#include "billing/dlg_tarife.h"
#include "dialogs/tariff_editor_hook.h"

namespace zx {

void installBillingCommands(TForm_Verbrauch &window)
{
    // Other code can open the same tariff editor through this hook. It is set again on every
    // install.
    setTariffEditorOpener(&runTariffEditor);
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::Tarife, [w] {
        const QString meterId = w->selectedMeterId();
        if (meterId.trimmed().isEmpty())
            return;
        // New prices change the costs column and the stored Kosten.
        if (runTariffEditor(w->database(), meterId, w))
            w->readingsView()->fillTable(meterId);
    });
    window.commandRuns().set(MainCommandId::Abrechnung, [w] {
        const QString meterId = w->selectedMeterId();
        if (meterId.trimmed().isEmpty())
            return;
        // The currency comes from the report the table shows. Before any report exists, the dialog
        // gets the euro sign.
        const ReadingReportPtr shown = w->readingsView()->report();
        TDLG_Abrechnung dialog(w->database(), meterId, shown ? shown->currency : QStringLiteral("€"), w);
        dialog.exec();
    });
    window.commandRuns().set(MainCommandId::RechnungPruefen, [w] {
        const QString meterId = w->selectedMeterId();
        if (meterId.trimmed().isEmpty())
            return;
        const ReadingReportPtr shown = w->readingsView()->report();
        TDLG_RechnungPruefen dialog(w->database(), meterId, shown ? shown->currency : QStringLiteral("€"), w);
        dialog.exec();
    });
}

} // namespace zx
