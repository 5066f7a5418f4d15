// The developer's wave editor "VeskMap" in a window (or as one picture): the game's scenes registered so that a
// tested level's battle runs and its back button returns to the editor. Owned by the app.
#pragma once

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"

namespace Mirelock {

/// Exit codes: 0 the editor ran (or its picture was written), 1 it did not start or the picture failed.
int RunWaveEditor(const CommandLineOptions& options, AppStreams streams = {});

}  // namespace Mirelock
