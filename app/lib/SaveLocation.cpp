/*
 * Reports how the save was obtained from what reading it left in Persistence, and tests a location
 * against the story node first and its level record second, returning the first failure as text.
 */
#include "app/lib/SaveLocation.h"

#include <ostream>

#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskStoryNode.h"

namespace Mirelock {

using App::Json::Persistence;

void PrintSaveSource(std::ostream& out, bool hadSave) {
    // Tested before hadSave, because an unreadable save.json was also there beforehand and would
    // otherwise be reported as loaded.
    if (!Persistence::KeptAsideFile().empty())
        out << "save: save.json was unreadable; it is kept as " << Persistence::KeptAsideFile()
            << " and a new player starts\n";
    else if (hadSave)
        out << "save: loaded save.json\n";
    else
        out << "save: a new player from intro-boss-save; save.json written\n";
}

std::string BattleNameOf(const App::Json::VeskKnightLocation& location) {
    // Map 2, level 5 gives "map-2/level-5".
    return "map-" + std::to_string(location.mapIndex) + "/level-" + std::to_string(location.level());
}

std::string LocationProblem(const App::Json::VeskKnightLocation& location) {
    auto* story = App::Node::Nodes::Story();
    if (!story) return "the game has no story node to list its maps";
    if (auto why = story->UnknownLocation(location)) return *why;
    // A level the story node accepts can still lack its record.
    if (!location.GetTextAsset()) return "the level record " + location.ToLevelPath() + " is not shipped";
    return {};
}

}  // namespace Mirelock
