#pragma once

class TForm_Verbrauch;

namespace zx {

// Tariffs and advance payments of the selected meter, and its bill ("Abrechnung", Ctrl+B).
void installBillingCommands(TForm_Verbrauch &window);

} // namespace zx
