#pragma once

#include "extras/extras_module.h"

#include <QString>

// The main program's access to the charts and the update check, which it loads the first time one
// of them is asked for (see extras/extras_module.h).
namespace zx {

// The loaded part; nullptr when it cannot be found or loaded, with the reason, in German, in *error.
// A failed load is tried again on the next call.
const ExtrasModule *loadExtras(QString *error);
// The same, telling the user when the part is missing.
const ExtrasModule *extras();
// Programs that link the part: use that table instead of loading the file.
void useLinkedExtras(const ExtrasModule *module);
// Help reads the help file through the part, loaded when help is first asked for.
void useExtrasForHelp();

// The file and where it is looked for: beside the program (the build folder), then in
// ../lib/zaehlix beside its folder (the installed program).
QString extrasFileName();
QStringList extrasCandidates();

} // namespace zx
