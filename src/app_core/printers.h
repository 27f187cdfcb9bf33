#pragma once

#include <QStringList>

#include <optional>

// The system's printer list, asked through one place so tests can fix it (no printer, or a
// known set) and every window sees the same list.
namespace zx {

struct PrinterList
{
    QStringList names;
    int defaultIndex = -1; // the system's default printer in names; -1 when there is none
};

// The printers the print system lists now (or the list a test fixed).
PrinterList systemPrinters();

// Fixes the list for tests; std::nullopt returns to the print system.
void setPrinterListOverride(std::optional<PrinterList> list);

} // namespace zx
