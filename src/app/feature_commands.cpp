#include "feature_commands.h"

#include "commands_schedule.h"
#include "form_verbrauch.h"

namespace zx {

void installFeatureCommands(TForm_Verbrauch &window)
{
    (void)window;
    installScheduleCommands(window);
}

}  // namespace zx
