#pragma once

class QString;
class QWidget;

namespace zx {

class Database;

// Opens the tariff dialog of a stored meter and returns true when the user saved it. The meter
// editor offers it but sits beside the billing feature, not above it, so the billing feature
// installs the opener and the editor calls it.
using TariffEditorOpener = bool (*)(Database &db, const QString &meterId, QWidget *parent);

void setTariffEditorOpener(TariffEditorOpener opener);
// Null while the billing feature is not linked into the program.
TariffEditorOpener tariffEditorOpener();

} // namespace zx
