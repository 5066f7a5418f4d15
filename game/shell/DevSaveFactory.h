// Preset save documents: the new player's (the intro boss save), the state after the intro, and the developer's
// jump-to-level saves. Static; each call builds a fresh document.
#pragma once

#include <memory>

namespace Mirelock::Json {
class VeskSaveJson;
}

namespace Mirelock::App::Json {

class DevSaveFactory {
public:
    /// A fresh document filled by VeskSaveJson::Init, then: map -1 gives the "intro-boss-save" resource instead;
    /// map 0 with level <= 0 the Init document; map 0 with level n the state after the intro at level n; any other
    /// map the mid-game save of all three heroes there.
    static std::shared_ptr<Mirelock::Json::VeskSaveJson> Get(int mapIndex, int level);
    /// Get, made current (the old file stays until the commit), committed, and the menu scene "VeskUI" loaded.
    static std::shared_ptr<Mirelock::Json::VeskSaveJson> GetAndSet(int mapIndex, int level);

    static inline const char* IntroBossSave = "intro-boss-save";
};

}  // namespace Mirelock::App::Json
