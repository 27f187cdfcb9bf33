#pragma once

class TForm_Verbrauch;

namespace zx {

// Ctrl+T, "Nächste Ablesetermine": the schedule dialog; the meter list is read again when a meter
// was saved from it.
void installScheduleCommands(TForm_Verbrauch &window);

} // namespace zx
