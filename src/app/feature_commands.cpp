#include "feature_commands.h"

#include "form_verbrauch.h"

namespace zx {

void installFeatureCommands(TForm_Verbrauch &window)
{
    (void)window;
}

}  // namespace zx
