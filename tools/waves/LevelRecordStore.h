// Where the wave editor keeps its edits: each battle level record and each map's level properties are written back
// over the resource the game reads ("NewLevels/map-<m>/level-<n>", "LevelsProps/map-<m>/props"), atomically, so an
// edited battle plays as edited. Static; main thread.
#pragma once

#include <string>

#include "game/shell/LevelJson.h"
#include "game/shell/MapIndex.h"
#include "game/shell/VeskKnightLocation.h"

namespace Mirelock::UI::VeskLevel {

class LevelRecordStore {
public:
    /// The file of a resource under the resource folder: "<resources>/<path>.json".
    static std::string FileOf(const std::string& resource);
    static std::string PropsResource(int mapIndex);

    /// Writes the record to the location's level resource; false (logged) when it could not be written, and the
    /// old file is then untouched.
    static bool SaveAt(const App::Json::LevelJson& level, const App::Json::VeskKnightLocation& location);
    /// Writes a map's level properties to its props resource.
    static bool SaveAt(const VeskStory::LevelPropsListJson& props, int mapIndex);
    /// The map's level count grown over every level record stored right after it (a level the editor added), and
    /// written back when it changed. The new count.
    static int UpdateLevelsCount(int mapIndex);
};

}  // namespace Mirelock::UI::VeskLevel
