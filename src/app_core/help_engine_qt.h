#pragma once

#include "app_core/help_engine.h"

class QHelpEngineCore;

// The reading of the help file with Qt Help. Rivadivir loads it with its other parts on first
// use; programs that link it say so with useLinkedHelpFileReader().
namespace zx {

// The reader below.
const HelpFileReader *linkedHelpFileReader();
// Makes it the help functions' reader.
void useLinkedHelpFileReader();

// The help engine with the help file registered, created on first use; nullptr when the help file
// is missing or cannot be read. Owned by the application object.
QHelpEngineCore *helpEngine();

} // namespace zx
