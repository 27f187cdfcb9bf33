#include "feature_commands.h"

#include "commands_charts.h"

#include "form_verbrauch.h"

namespace zx {

void installFeatureCommands(TForm_Verbrauch &window)
{
    (void)window;
    installChartsCommands(window);
}

}  // namespace zx
