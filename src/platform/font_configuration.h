#pragma once

namespace zx {

// Loads the system's font configuration (fontconfig's, which Qt's text takes its fonts from)
// where the program has it; a no-op elsewhere. It is loaded once per process and may be loaded
// from any thread: a thread that does it early spares the first text on the program's thread the
// wait. Returns whether it was there to load.
bool loadSystemFontConfiguration();

} // namespace zx
