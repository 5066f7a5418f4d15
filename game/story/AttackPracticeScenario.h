// The first battle's guide to attacking by matching: with arrows and spells off and the back button hidden, it
// points at one run on the board, then speaks after game turn 1 and when the third wave comes. A scenario object of
// the story node's table for the battle scene; it destroys itself at the end.
#pragma once

#include "game/story/BattleStoryScenario.h"

namespace Mirelock::VeskStory {

class AttackPracticeScenario : public BattleStoryScenario {
    PLATFORM_TYPE(AttackPracticeScenario, BattleStoryScenario, "Mirelock.VeskStory.AttackPracticeScenario")

public:
    /// The wave whose coming the last text greets (the chest wave counts).
    static constexpr int kPraiseWave = 3;

protected:
    Platform::FrameRoutine Script() override;
};

}  // namespace Mirelock::VeskStory
