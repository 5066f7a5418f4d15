// The editor's batch re-save: each call loads the next numbered puzzle ("set-" 5, 6, ...) and saves it back half
// a second after showing the save button. Owned by the level editor tools; a scene control calls Next, and the
// series has no end of its own.
#pragma once

#include <string>

#include "platform/scene/SceneComponent.h"

namespace Mirelock::Tools {

class AutoSaver : public Platform::SceneComponent {
    PLATFORM_TYPE(AutoSaver, Platform::SceneComponent, "AutoSaver")

public:
    static constexpr float kStepSeconds = 0.5f;

    std::string prefix;
    int startIndex = 0;
    // The number of the next puzzle.
    int _currentIndex = 0;

    // Loads prefix + the index, then after 0.5 s shows the save button and after 0.5 s more saves the board under
    // the loaded puzzle's name and moves the index on. Calls within the second overlap.
    void Next();

    // "prefix", "startIndex".
    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;
};

}  // namespace Mirelock::Tools
