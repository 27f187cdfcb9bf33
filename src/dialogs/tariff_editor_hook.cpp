/*
 * Stores the one tariff editor opener; each later setTariffEditorOpener call replaces the earlier
 * one.
 */
#include "dialogs/tariff_editor_hook.h"

namespace zx {

namespace {

constinit TariffEditorOpener g_opener = nullptr;

} // namespace

void setTariffEditorOpener(TariffEditorOpener opener)
{
    g_opener = opener;
}

TariffEditorOpener tariffEditorOpener()
{
    return g_opener;
}

} // namespace zx
