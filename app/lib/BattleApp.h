// The battle player of the mirelock executable: a battle level (shipped by map and level, or a record file) played in
// the battle scene "VeskMain", the board's moves made by the auto-play bot (or by a person in a window) and the
// knights acting by the battle's own rules, with one line per game turn and a result line. Owned by the app.
#pragma once

#include <functional>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"

namespace Mirelock {

/// Without a battle option it plays the battle of the save's location (the data folder's save, else a new
/// player's), headless; a location that names no battle is bad input.
/// Story windows (clouds, plates, the name input) are tapped away by the bot; a story that ends the battle and
/// loads another scene ends the run as "story".
/// Exit codes: 0 victory or a story's end, 3 defeat, 2 bad input (an unknown battle level, a record of wrong types, a
/// save that gives no hero), 4 a hang (the board takes no move and the battle does not end) or a stuck bot, 1 any other
/// error. `afterFrame` runs after each frame of the fight (the benchmark's clock).
int RunBattlePlayer(const CommandLineOptions& options, AppStreams streams = {},
                    const std::function<void()>& afterFrame = {});

}  // namespace Mirelock
