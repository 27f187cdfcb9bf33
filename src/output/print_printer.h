#pragma once

#include <QPageSize>
#include <QString>

class QPrinter;

namespace zx {

// The one printer object of the program: the printer choice, the driver settings made in the
// printer dialog and the paper the report is laid out on live here for the whole run, so the
// report and the chart window print alike.
QPrinter &programPrinter();

// The name of the printer the stored index points at, or "[Unbekannt]" when the index does not
// match the printer list (or there is no printer).
QString printerNameForIndex(int index);

// Makes the printer with this index of zx::systemPrinters() the program printer's current one.
// False (printer left as it was) when the index is outside the list.
bool selectProgramPrinter(int index);

} // namespace zx
