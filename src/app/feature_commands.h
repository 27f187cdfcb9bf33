#pragma once

class TForm_Verbrauch;

namespace zx {

// Registers the commands whose windows live outside the main window (schedule, charts, report,
// exports, backup, update check) with the window's command table. Each feature registers its
// commands in a commands_<name>.cpp of its own; this is called once, right after the window is made.
void installFeatureCommands(TForm_Verbrauch &window);

} // namespace zx
