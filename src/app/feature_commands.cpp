#include "feature_commands.h"

#include "commands_report.h"
#include "form_verbrauch.h"

namespace zx {

void installFeatureCommands(TForm_Verbrauch &window)
{
    (void)window;
    installReportCommands(window);
}

} // namespace zx
