/*
 * Holds a position in the campaign as a map, a level for each map and the maps opened, and turns
 * it into the resource path of a level. Loading goes through LoadLevel, which reports failure as
 * an empty optional. NextLevel moves the position on, taking level and map counts from the story
 * node.
 */
#include "game/shell/VeskKnightLocation.h"

#include <algorithm>

#include "game/shell/FileUtils.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::App::Json {

int VeskKnightLocation::GetLevelOnMap(int map) const {
    auto it = levels.find(map);
    // A map with no entry counts as being at level 1.
    return it == levels.end() ? 1 : it->second;
}

VeskKnightLocation VeskKnightLocation::FromLevelNumber(int levelNumber, int map) {
    VeskKnightLocation location;
    location.mapIndex = map;
    location.SetLevel(levelNumber);
    return location;
}

VeskKnightLocation VeskKnightLocation::FromNextLevelNumber(int map) {
    // One past the map's last level: 21 for a map of 20, or 1 when there is no story node and the
    // count is 0.
    return FromLevelNumber(GetLastLevelNumber(map) + 1, map);
}

int VeskKnightLocation::GetLastLevelNumber(int map) {
    auto* story = Node::Nodes::Story();
    return story ? story->GetPropsList(map).levelsCount : 0;
}

std::string VeskKnightLocation::ToLevelPath() const {
    // Map 1, level 7 gives "NewLevels/map-1/level-7", so the resource folders must follow this
    // pattern.
    return "NewLevels/map-" + std::to_string(mapIndex) + "/level-" + std::to_string(level());
}

std::optional<std::string> VeskKnightLocation::GetTextAsset() const {
    return Platform::ResourceStore::LoadText(ToLevelPath());
}

std::optional<LevelJson> VeskKnightLocation::LoadLevel() const {
    const std::string path = ToLevelPath();
    // A missing level and one that throws while being read both end in the empty optional; only
    // the logged message tells them apart.
    try {
        if (auto level = Utils::FileUtils::DeserializeFromResources<LevelJson>(path)) return level;
        Platform::Log::Error("No level: " + path);
    } catch (const std::exception& e) {
        Platform::Log::Error("Level unreadable: " + path + ": " + e.what());
    }
    return std::nullopt;
}

std::optional<LevelJson> VeskKnightLocation::GetLevel() const {
    Platform::Log::Info("get level: " + ToLevelPath());
    return LoadLevel();
}

std::string VeskKnightLocation::ToEventLabel() const {
    // The fixed widths allow the two numbers to be joined without a separator.
    return Platform::PadNumber(mapIndex, 5) + Platform::PadNumber(level(), 3);
}

void VeskKnightLocation::NextLevel() {
    const int current = level();
    const int count = GetLastLevelNumber(mapIndex);
    // On a map of 20 levels, 19 moves to 20, while 20 falls through to the next map.
    if (count >= current + 1) {
        SetLevel(std::clamp(current + 1, 0, count));
        return;
    }
    auto* story = Node::Nodes::Story();
    const int maps = story ? static_cast<int>(story->GetMapIndex().maps.size()) : 0;
    const int next = mapIndex + 1;
    // Map indices end at maps - 1, so finishing the last map leaves the position unchanged. So
    // does a missing story node, which makes both counts 0.
    if (next < maps) {
        OpenMap(next);
        mapIndex = next;
    }
}

void VeskKnightLocation::OpenMap(int map) {
    // The check keeps openedMaps free of duplicates when a map is opened again.
    if (!IsOpen(map)) openedMaps.push_back(map);
}

bool VeskKnightLocation::IsOpen(int map) const {
    return std::find(openedMaps.begin(), openedMaps.end(), map) != openedMaps.end();
}

std::vector<std::string> VeskKnightLocation::GetDistinctEnemies() const {
    std::vector<std::string> names;
    auto level = LoadLevel();
    if (!level) return names;
    // Names keep the order of first appearance: waves of A, B and then A, C give A, B, C.
    for (const WaveJson& wave : level->waves)
        for (const std::string& name : wave.enemyNames)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

void VeskKnightLocation::Fields(Platform::FieldTable<VeskKnightLocation>& t) {
    // Bound through its accessors, so loading a level goes through SetLevel rather than writing a
    // member directly.
    t.Property("level", &VeskKnightLocation::level, &VeskKnightLocation::SetLevel);
    t.Field("mapIndex", &VeskKnightLocation::mapIndex);
    t.Field("levels", &VeskKnightLocation::levels);
    t.Field("openedMaps", &VeskKnightLocation::openedMaps);
}

}  // namespace Mirelock::App::Json
