#pragma once

#include "app_core/help_engine.h"
#include "charts/auswertung.h"

#include <QIcon>
#include <QString>

#include <functional>

class QWidget;

// The charts (Qt Charts), the update check (Qt Network) and the reading of the help file (Qt Help)
// are a loadable part of their own, so that the main program starts without those libraries: it loads the part the
// first time one of them is asked for and reaches it through this table. Programs that link the part (tests,
// benchmarks) take the table straight from linkedExtras().
namespace zx {

struct ExtrasModule
{
    // sizeof(ExtrasModule) as the part was built: a part of another build is refused.
    size_t size = sizeof(ExtrasModule);
    // The pictures of the chart window's tool bar, by their icon-theme name.
    void (*setChartIconProvider)(std::function<QIcon(const QString &)> provider) = nullptr;
    // How the year-on-year chart reads a meter's year overview.
    void (*setYearOverviewProvider)(std::function<YearOverview(const QString &meterId)> provider) = nullptr;
    // "Grafische Auswertung" and the two direct charts (see charts/auswertung.h).
    void (*chartWithChoice)(QWidget *owner, const ChartSource &source) = nullptr;
    void (*chartDirect)(QWidget *owner, const ChartSource &source, int mode) = nullptr;
    // "Update-Check": tells when there is no connection, otherwise asks the server and shows what
    // it found.
    void (*runUpdateCheck)() = nullptr;
    // The reading of the help file (see app_core/help_engine.h).
    const HelpFileReader *helpFileReader = nullptr;
};

// The table of the part this program is linked with.
const ExtrasModule *linkedExtras();

} // namespace zx

// The part's entry, looked up by name when it is loaded.
extern "C" const zx::ExtrasModule *zx_extras_module();
