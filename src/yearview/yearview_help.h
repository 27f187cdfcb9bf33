#pragma once

// The year overview and the key-date reading open the help topics HelpYearOverview and HelpKeyDate.
#include "app_core/help_engine.h"
