// The game started from its entry object: the menu scene "VeskUI" loads, the save of the data folder is read or a
// new player's made, and what the entry decided is printed. Owned by the app; the battle, story and menu scenes
// join as they are built.
#pragma once

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"

namespace Mirelock {

/// Exit codes: 0 the entry ran and the save round-trips, 1 anything else.
int RunGameEntry(const CommandLineOptions& options, AppStreams streams = {});

}  // namespace Mirelock
