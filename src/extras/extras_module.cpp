/*
 * Builds the table of entry points that this part exports: chart functions, the update check and
 * the help file reader. The table is built on the first call and the same pointer is returned each
 * time, both through linkedExtras() and the C entry looked up by name.
 */
#include "extras/extras_module.h"

#include "app_core/help_engine_qt.h"
#include "charts/dlg_chart.h"
#include "platform/message_seam.h"
#include "update/dlg_update_check.h"
#include "update/update_check.h"

namespace zx {

namespace {

void runUpdateCheck()
{
    // Without a connection there is nothing to dial here: the user is told and the check ends.
    if (!internetReachable()) {
        showInformation(QStringLiteral("Für den Update-Check ist eine Internet-Verbindung erforderlich!"));
        return;
    }
    // The dialog is run only when updateOk is true once it has been constructed.
    bool updateOk = false;
    TDLG_UpdateCheck dlg(nullptr, updateOk);
    if (updateOk)
        dlg.exec();
}

ExtrasModule makeTable()
{
    ExtrasModule m;
    m.setChartIconProvider = &TDLG_Chart::setIconProvider;
    m.setYearOverviewProvider = &setYearOverviewProvider;
    m.chartWithChoice = &chartWithChoice;
    m.chartDirect = &chartDirect;
    m.runUpdateCheck = &runUpdateCheck;
    m.helpFileReader = linkedHelpFileReader();
    return m;
}

} // namespace

const ExtrasModule *linkedExtras()
{
    // A function-local static, built once on the first call.
    static const ExtrasModule table = makeTable();
    return &table;
}

} // namespace zx

const zx::ExtrasModule *zx_extras_module()
{
    return zx::linkedExtras();
}
