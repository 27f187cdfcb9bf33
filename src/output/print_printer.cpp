#include "output/print_printer.h"

#include "app_core/printers.h"

#include <QPrinter>

namespace zx {

QPrinter &programPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

QString printerNameForIndex(int index)
{
    const QStringList names = systemPrinters().names;
    if (index < 0 || index >= names.size())
        return QStringLiteral("[Unbekannt]");
    return names.at(index);
}

bool selectProgramPrinter(int index)
{
    const QStringList names = systemPrinters().names;
    if (index < 0 || index >= names.size())
        return false;
    // A name the print system does not know leaves the printer unchanged (Qt ignores it).
    programPrinter().setPrinterName(names.at(index));
    return true;
}

} // namespace zx
