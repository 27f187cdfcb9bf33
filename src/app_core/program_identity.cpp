#include "app_core/program_identity.h"

#include <QGuiApplication>

namespace zx {

void setProgramIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Zaehlix"));
    // No display name on purpose: once one is set, Qt's window-system layer appends it to every
    // window title ("Informationen — Zaehlix"), while our titles are complete as they stand.
}

} // namespace zx
