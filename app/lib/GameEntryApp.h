// The game started from its entry object: the menu scene "VeskUI" loads, the save of the data folder is read or a
// new player's made, what the entry decided is printed, and the main menu runs in a window (or headless, or as a
// picture), handing over to the battle and story scenes as the story asks. Owned by the app.
#pragma once

#include <functional>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"

namespace Platform {
class Engine;
}

namespace Mirelock {

/// Runs after each frame of a windowed run, once the game has started; false ends the run (the window test).
using GameFrameHook = std::function<bool(Platform::Engine&)>;

/// In a window the scenes change as the game asks (the intro boss battle, the stories, the menu), with a line per
/// change. Exit codes: 0 the entry ran and the save round-trips, 2 a page the menu does not have, 1 anything else.
int RunGameEntry(const CommandLineOptions& options, AppStreams streams = {}, const GameFrameHook& afterFrame = {});

}  // namespace Mirelock
