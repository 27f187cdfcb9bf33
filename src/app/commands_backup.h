#pragma once

class TForm_Verbrauch;

namespace zx {

// The commands "Datensicherung Backup" and "Update Check".
void installBackupCommands(TForm_Verbrauch &window);

} // namespace zx
