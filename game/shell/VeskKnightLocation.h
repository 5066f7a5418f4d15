// The player's position on the map: the current map, the level reached on each map and the maps opened.
// Owned by the save document ("location"); the battle moves it on after a victory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/shell/LevelJson.h"
#include "platform/core/OrderedMap.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::App::Json {

struct VeskKnightLocation {
    int mapIndex = 0;                       // -1 is the intro boss battle, 0 the first map
    Platform::OrderedMap<int, int> levels;  // map index to the level reached there; absent counts as 1
    std::vector<int> openedMaps{0};

    /// The level reached on the current map (1 when "levels" has no entry; reading adds none).
    int level() const { return GetLevelOnMap(mapIndex); }
    void SetLevel(int value) { levels.insert_or_assign(mapIndex, value); }
    int GetLevelOnMap(int map) const;

    /// A new location on `map` at `levelNumber`: "levels" holds only that entry, "openedMaps" is [0].
    static VeskKnightLocation FromLevelNumber(int levelNumber, int map);
    /// The location one past the map's last level.
    static VeskKnightLocation FromNextLevelNumber(int map);
    /// The map's level count from the story node's level properties (0 when it has none).
    static int GetLastLevelNumber(int map);
    int GetLastLevelNumber() const { return GetLastLevelNumber(mapIndex); }

    /// "NewLevels/map-<map>/level-<level>".
    std::string ToLevelPath() const;
    /// The shipped text of the level record, none when it is missing.
    std::optional<std::string> GetTextAsset() const;
    /// The level record; none (logged) when the resource is missing or does not read as one.
    std::optional<LevelJson> LoadLevel() const;
    /// LoadLevel after logging "get level: " and the path.
    std::optional<LevelJson> GetLevel() const;

    /// The map index with at least five digits (sign in front) and the level with at least three:
    /// "00000001" for map 0 level 1, "-00001001" for the intro boss.
    std::string ToEventLabel() const;
    std::string ToString() const { return ToEventLabel(); }
    bool IsFirstLevelWithAnimation() const { return level() == 1 && mapIndex > 0; }

    /// One level on; past the map's last level to the next map (opened), at the level "levels" holds there; on the
    /// last level of the last map nothing changes.
    void NextLevel();
    void OpenMap(int map);
    bool IsOpen(int map) const;
    /// Every enemy name of the current level's waves, repeats removed, in order of first appearance.
    std::vector<std::string> GetDistinctEnemies() const;

    static void Fields(Platform::FieldTable<VeskKnightLocation>& t);
};

}  // namespace Mirelock::App::Json
