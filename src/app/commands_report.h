#pragma once

class TForm_Verbrauch;

namespace zx {

// The print preview of the selected meter's readings (Ctrl+D, "Druck- vorschau").
void installReportCommands(TForm_Verbrauch &window);

} // namespace zx
