#include "app/commands_backup.h"

#include "app/extras.h"
#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "backup/dlg_backup.h"

namespace zx {

namespace {

void backupClick(TForm_Verbrauch *w)
{
    bool mustEnd = false;
    {
        TDLG_Backup dlg(w->database(), w);
        dlg.exec();
        mustEnd = dlg.programMustEnd();
    }
    // After a restore the program ends the normal way, so the settings are written as at any
    // end; the next start opens the restored file.
    if (mustEnd)
        w->close();
}

void updateCheckClick(TForm_Verbrauch *)
{
    if (const ExtrasModule *part = extras())
        part->runUpdateCheck();
}

} // namespace

void installBackupCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::Backup, [w] { backupClick(w); });
    window.commandRuns().set(MainCommandId::UpdateCheck, [w] { updateCheckClick(w); });
}

} // namespace zx
