#pragma once

class TForm_Verbrauch;

namespace zx {

// The commands "Datensicherung Backup" (TB_BackupClick) and "Update Check" (TB_UpdateCheckClick).
void installBackupCommands(TForm_Verbrauch &window);

} // namespace zx
