#include "app/lib/SaveLocation.h"

#include <ostream>

#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskStoryNode.h"

namespace Mirelock {

using App::Json::Persistence;

void PrintSaveSource(std::ostream& out, bool hadSave) {
    if (!Persistence::KeptAsideFile().empty())
        out << "save: save.json was unreadable; it is kept as " << Persistence::KeptAsideFile()
            << " and a new player starts\n";
    else if (hadSave)
        out << "save: loaded save.json\n";
    else
        out << "save: a new player from intro-boss-save; save.json written\n";
}

std::string BattleNameOf(const App::Json::VeskKnightLocation& location) {
    return "map-" + std::to_string(location.mapIndex) + "/level-" + std::to_string(location.level());
}

std::string LocationProblem(const App::Json::VeskKnightLocation& location) {
    constexpr int kIntroBossMap = -1;
    auto* story = App::Node::Nodes::Story();
    const int maps = story ? static_cast<int>(story->GetMapIndex().maps.size()) : 0;
    const int map = location.mapIndex;
    if (map != kIntroBossMap && (map < 0 || map >= maps))
        return "map " + std::to_string(map) + " is not a map of the game (maps " + std::to_string(kIntroBossMap) +
               " to " + std::to_string(maps - 1) + ")";
    const int level = location.level();
    const int count = location.GetLastLevelNumber();
    if (level < 1 || level > count)
        return "level " + std::to_string(level) + " is not a level of map " + std::to_string(map) + " (levels 1 to " +
               std::to_string(count) + ")";
    if (!location.GetTextAsset()) return "the level record " + location.ToLevelPath() + " is not shipped";
    return {};
}

}  // namespace Mirelock
