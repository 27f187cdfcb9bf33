#pragma once

class TForm_Verbrauch;

namespace zx {

// Connects "Grafische Auswertung" (Ctrl+G) and the two chart entries of the application menu.
void installChartsCommands(TForm_Verbrauch &window);

} // namespace zx
