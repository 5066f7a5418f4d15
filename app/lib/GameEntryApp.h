// The game started from its entry object: the menu scene "VeskUI" loads, the save of the data folder is read or a
// new player's made, what the entry decided is printed, and the main menu runs in a window (or headless, or as a
// picture). Owned by the app; the battle and story scenes join as they are built.
#pragma once

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"

namespace Mirelock {

/// Exit codes: 0 the entry ran and the save round-trips, 2 a page the menu does not have, 1 anything else.
int RunGameEntry(const CommandLineOptions& options, AppStreams streams = {});

}  // namespace Mirelock
