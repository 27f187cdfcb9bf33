#pragma once

class TDLG_Export_Change;
class TForm_Verbrauch;

namespace zx {

// The export commands: the choice dialog, Excel, Word and CSV.
void installExportCommands(TForm_Verbrauch &window);

// Gives the choice dialog the program's own icons (the desktop theme's where it has them).
void setExportChoiceIcons(TDLG_Export_Change &dialog);

} // namespace zx
