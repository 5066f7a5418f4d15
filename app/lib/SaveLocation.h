// What the app reads of the player's save before it plays: where the save came from (loaded, a new player's, or
// a new player's because the old one was unreadable), and the battle its location names. Shared by the game's
// start in a window and the headless battle of the save's location. Plain functions; the save is Persistence's.
#pragma once

#include <iosfwd>
#include <string>

namespace Mirelock::App::Json {
struct VeskKnightLocation;
}

namespace Mirelock {

/// "save: ..." lines: the unreadable file kept aside and a new player started, the file loaded, or a new player's
/// save made. `hadSave`: save.json was in the data folder before the save was read.
void PrintSaveSource(std::ostream& out, bool hadSave);

/// The battle player's name of the location's level ("map-M/level-L").
std::string BattleNameOf(const App::Json::VeskKnightLocation& location);

/// Why the location names no battle: the story node's reason (a map outside the map list, a level outside its
/// map), or a level without its record. Empty when it names one. Needs the running engine (the story node).
std::string LocationProblem(const App::Json::VeskKnightLocation& location);

}  // namespace Mirelock
