/*
 * Returns the system's printers or the list a test has fixed.
 */
#include "app_core/printers.h"

#include <QPrinterInfo>

namespace zx {

namespace {
std::optional<PrinterList> g_override;
}

PrinterList systemPrinters()
{
    if (g_override)
        return *g_override;
    PrinterList list;
    list.names = QPrinterInfo::availablePrinterNames();
    // indexOf yields -1 when the default printer is not in the list.
    list.defaultIndex = int(list.names.indexOf(QPrinterInfo::defaultPrinterName()));
    return list;
}

void setPrinterListOverride(std::optional<PrinterList> list)
{
    g_override = std::move(list);
}

} // namespace zx
