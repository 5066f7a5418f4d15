// A battle level record: the match-3 puzzle under the battle and its enemy waves, shipped as the text resource
// "NewLevels/map-<m>/level-<n>". A plain value read from resources; the battle and the wave editor own their copies.
#pragma once

#include <string>
#include <vector>

#include "platform/json/JsonRecord.h"

namespace Mirelock::App::Json {

struct WaveJson {
    std::vector<std::string> enemyNames;  // spawn order; a repeated name spawns several units of one kind

    static void Fields(Platform::FieldTable<WaveJson>& t) { t.Field("enemyNames", &WaveJson::enemyNames); }
};

struct LevelJson {
    std::string puzzleName;  // "M3Puzzles/" + name; the battle uses "set-71" when empty
    std::vector<WaveJson> waves;

    static void Fields(Platform::FieldTable<LevelJson>& t) {
        t.Field("puzzleName", &LevelJson::puzzleName);
        t.Field("waves", &LevelJson::waves);
    }
};

}  // namespace Mirelock::App::Json
