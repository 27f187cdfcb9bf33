/*
 * Gathers every feature's command registration behind one call. Each install function adds the
 * runs for one feature's commands to the window's command table, so the window's creator needs
 * only this single call once the window exists.
 */
#include "app/feature_commands.h"

#include "app/commands_backup.h"
#include "app/commands_billing.h"
#include "app/commands_charts.h"
#include "app/commands_exchange.h"
#include "app/commands_export.h"
#include "app/commands_import.h"
#include "app/commands_report.h"
#include "app/commands_schedule.h"
#include "app/commands_yearview.h"
#include "app/form_verbrauch.h"

namespace zx {

void installFeatureCommands(TForm_Verbrauch &window)
{
    installBackupCommands(window);
    installBillingCommands(window);
    installChartsCommands(window);
    installExchangeCommands(window);
    installExportCommands(window);
    installImportCommands(window);
    installReportCommands(window);
    installScheduleCommands(window);
    installYearViewCommands(window);
}

} // namespace zx
