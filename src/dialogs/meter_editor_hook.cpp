#include "dialogs/meter_editor_hook.h"

namespace zx {

namespace {

// Constant-initialised, so an opener installed during static initialisation is never overwritten.
constinit MeterEditorOpener g_opener = nullptr;

} // namespace

void setMeterEditorOpener(MeterEditorOpener opener)
{
    g_opener = opener;
}

MeterEditorOpener meterEditorOpener()
{
    return g_opener;
}

} // namespace zx
