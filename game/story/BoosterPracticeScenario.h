// The battle guide to boosters and hero skills. When the save has a heal potion in booster slot 0, that slot stays
// locked until game turn 2, then a focus on it waits for the player to open its target picker; at game turn 3 one
// hero's mana is filled and two texts explain the skill. Hears no pops. A scenario object of the story node's table
// for the battle scene; it stays until the scene ends.
#pragma once

#include "game/story/BattleStoryScenario.h"

namespace Platform {
class TouchItem;
}

namespace Mirelock::VeskStory {

class BoosterPracticeScenario : public BattleStoryScenario {
    PLATFORM_TYPE(BoosterPracticeScenario, BattleStoryScenario, "Mirelock.VeskStory.BoosterPracticeScenario")

public:
    /// The save holds a HealPotionBooster and booster slot "0" names it.
    static bool HealPotionInFirstSlot();
    /// The touch item of the card shown in the battle's first booster slot; none while the bar is not built.
    static Platform::TouchItem* FirstSlotTouch();

protected:
    Platform::FrameRoutine Script() override;
    bool ListensToPops() const override { return false; }

private:
    Platform::FrameRoutine LockedFirstSlot();
    bool _skipped = false;  // a step found no target: the rest of the script is skipped
};

}  // namespace Mirelock::VeskStory
