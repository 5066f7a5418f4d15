// The map list and the per-map level properties, shipped as "LevelsProps/map-index" and
// "LevelsProps/map-<m>/props". Plain records read by the story node, which caches them for its scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::VeskStory {

struct MapData {
    std::string name;  // read, not used
    static void Fields(Platform::FieldTable<MapData>& t) { t.Field("name", &MapData::name); }
};

// The order gives the map indices 0, 1, 2, ...; the length ends the save's next-level rule at the last map.
struct MapIndex {
    std::vector<MapData> maps;
    static void Fields(Platform::FieldTable<MapIndex>& t) { t.Field("maps", &MapIndex::maps); }
};

struct LevelPropsJson {
    int mobBaseValue = 0;
    static void Fields(Platform::FieldTable<LevelPropsJson>& t) {
        t.Field("mobBaseValue", &LevelPropsJson::mobBaseValue);
    }
};

struct LevelPropsListJson {
    Platform::OrderedMap<int, LevelPropsJson> dictionary;  // level number to its properties
    int levelsCount = 0;                                   // the number of levels of the map
    static void Fields(Platform::FieldTable<LevelPropsListJson>& t) {
        t.Field("dictionary", &LevelPropsListJson::dictionary);
        t.Field("levelsCount", &LevelPropsListJson::levelsCount);
    }
};

}  // namespace Mirelock::VeskStory
