#include "feature_commands.h"

#include "commands_backup.h"

#include "form_verbrauch.h"

namespace zx {

void installFeatureCommands(TForm_Verbrauch &window)
{
    (void)window;
    installBackupCommands(window);
}

}  // namespace zx
