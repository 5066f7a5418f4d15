// Two battle guides of one pattern: a board focus with a move hint and a text, closed at the first pop, then the
// script waits for game turn 1 and ends, its object staying until the scene ends. The arrow guide shows that a
// match fires an arrow; the weapon guide shows the colour a new weapon is strong with. Scenario objects of the
// story node's table for the battle scene.
#pragma once

#include <string_view>

#include "game/story/BattleStoryScenario.h"

namespace Mirelock::VeskStory {

class MatchHintScenario : public BattleStoryScenario {
    PLATFORM_TYPE(MatchHintScenario, BattleStoryScenario, "Mirelock.VeskStory.MatchHintScenario")

protected:
    /// The key of the focus text in the table "Story".
    virtual std::string_view TextKey() const = 0;
    Platform::FrameRoutine Script() override;
};

class ArrowPracticeScenario : public MatchHintScenario {
    PLATFORM_TYPE(ArrowPracticeScenario, MatchHintScenario, "Mirelock.VeskStory.ArrowPracticeScenario")

protected:
    std::string_view TextKey() const override { return "match_arrow"; }
};

class WeaponPracticeScenario : public MatchHintScenario {
    PLATFORM_TYPE(WeaponPracticeScenario, MatchHintScenario, "Mirelock.VeskStory.WeaponPracticeScenario")

protected:
    std::string_view TextKey() const override { return "yellow_advantage"; }
};

}  // namespace Mirelock::VeskStory
