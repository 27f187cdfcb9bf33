#pragma once

class TForm_Verbrauch;

namespace zx {

// The import of readings from CSV, Excel and LibreOffice files.
void installImportCommands(TForm_Verbrauch &window);

} // namespace zx
