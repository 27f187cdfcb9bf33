#pragma once

class TForm_Verbrauch;

namespace zx {

// Tariffs and advance payments of the selected meter, its bill ("Abrechnung", Ctrl+B) and the check of
// a supplier's bill ("Rechnung prüfen", Ctrl+P).
void installBillingCommands(TForm_Verbrauch &window);

} // namespace zx
