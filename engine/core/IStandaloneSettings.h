// What the core reads of the launchers' developer settings ("standalone-settings.json"): the root folder of the
// editor's level files and the move limit of a new empty level. Owned by the core (M3Core::StandaloneSettings)
// from the moment a launcher stores the record; the record itself lives with the developer tools.
#pragma once

#include <string>

namespace Quorvane::Match3 {

class IStandaloneSettings {
public:
    virtual ~IStandaloneSettings() = default;
    /// Root folder of the level editor's puzzle files.
    virtual std::string GetPuzzlesPersistentDataPath() const = 0;
    /// Move limit of a new empty level that the editor creates.
    virtual int GetMaxStepsDefault() const = 0;
};

}  // namespace Quorvane::Match3
