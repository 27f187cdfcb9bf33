#pragma once

class TForm_Verbrauch;

namespace zx {

// "Jahresübersicht" (Ctrl+J): the year overview beside the main window, following its meter
// selection and every save. "Stand zum Stichtag" (Ctrl+M): the selected meter's stand at a day.
void installYearViewCommands(TForm_Verbrauch &window);

} // namespace zx
