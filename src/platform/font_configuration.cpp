#include "platform/font_configuration.h"

#include <dlfcn.h>

namespace zx {

bool loadSystemFontConfiguration()
{
    // Looked up among the libraries already loaded: Qt brings fontconfig where it uses it.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!init)
        return false;
    init();
    return true;
}

} // namespace zx
