#include "app/commands_backup.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "backup/dlg_backup.h"
#include "platform/message_seam.h"
#include "update/dlg_update_check.h"
#include "update/update_check.h"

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
    // Without a connection there is nothing to dial here: the user is told and the check ends.
    if (!internetReachable()) {
        showInformation(QStringLiteral("Für den Update-Check ist eine Internet-Verbindung erforderlich!"));
        return;
    }
    bool updateOk = false;
    TDLG_UpdateCheck dlg(nullptr, updateOk);
    if (updateOk)
        dlg.exec();
}

} // namespace

void installBackupCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::Backup, [w] { backupClick(w); });
    window.commandRuns().set(MainCommandId::UpdateCheck, [w] { updateCheckClick(w); });
}

} // namespace zx
