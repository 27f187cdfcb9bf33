#pragma once

class TForm_Verbrauch;

namespace zx {

// "Zählerwechsel" (Ctrl+K): records an exchange of the selected meter's counter.
void installExchangeCommands(TForm_Verbrauch &window);

// The readings table shows exchanges as rows of their own; editing or deleting such a row works on
// the exchange. Both return false, doing nothing, when the selected row is a reading.
bool editSelectedExchange(TForm_Verbrauch &window);
bool deleteSelectedExchange(TForm_Verbrauch &window);

} // namespace zx
