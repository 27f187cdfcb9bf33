#pragma once

class TForm_Verbrauch;

namespace zx {

// Registers the handlers of the commands whose windows live outside the main window's folder
// (schedule, charts, report, exports, backup, update check). Each of those registers itself in a
// commands_<name>.cpp of its own and is called from here once, when the window is built.
void installFeatureCommands(TForm_Verbrauch &window);

} // namespace zx
