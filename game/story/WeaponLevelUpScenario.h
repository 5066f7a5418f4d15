// The menu scenario that teaches levelling a weapon up by sacrificing another, once the player owns three
// weapons. Runs once per save: its class name goes into the save's completed scenarios at its end. A component
// of its scenario object, which the story node makes in the menu scene.
#pragma once

#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::VeskStory {

class WeaponLevelUpScenario : public Platform::SceneComponent {
    PLATFORM_TYPE(WeaponLevelUpScenario, Platform::SceneComponent, "Mirelock.VeskStory.WeaponLevelUpScenario")

public:
    static constexpr const char* kCompletionMark = "WeaponLevelUpScenario";
    static constexpr int kWeaponsNeeded = 3;
    static constexpr int kSoulsGift = 10;

    /// Due: at least three weapon records and no completion mark.
    static bool IsDue();
    Platform::FrameRoutine Script();

protected:
    void Start() override { StartRoutine(Script()); }
};

}  // namespace Mirelock::VeskStory
