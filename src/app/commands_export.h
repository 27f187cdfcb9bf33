#pragma once

class TForm_Verbrauch;

namespace zx {

// The export commands: the choice dialog, Excel, Word and CSV.
void installExportCommands(TForm_Verbrauch &window);

}  // namespace zx
