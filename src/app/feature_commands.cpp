#include "app/feature_commands.h"

#include "app/commands_backup.h"
#include "app/commands_charts.h"
#include "app/commands_export.h"
#include "app/commands_report.h"
#include "app/commands_schedule.h"
#include "app/form_verbrauch.h"

namespace zx {

void installFeatureCommands(TForm_Verbrauch &window)
{
    installBackupCommands(window);
    installChartsCommands(window);
    installExportCommands(window);
    installReportCommands(window);
    installScheduleCommands(window);
}

} // namespace zx
