#include "feature_commands.h"

#include "commands_backup.h"
#include "commands_charts.h"
#include "commands_export.h"
#include "commands_report.h"
#include "commands_schedule.h"
#include "form_verbrauch.h"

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
