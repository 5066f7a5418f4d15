// The battle guide to spells: a board focus on the move that makes a 2 x 2 square (a spell bomb), closed at the next
// pop; after game turn 1 a focus on the spell bomb until something pops (skipped without a bomb), then a last text.
// A scenario object of the story node's table for the battle scene; it destroys itself at the end.
#pragma once

#include "game/story/BattleStoryScenario.h"
#include "platform/math/Vec.h"

namespace Mirelock::VeskStory {

class SpellPracticeScenario : public BattleStoryScenario {
    PLATFORM_TYPE(SpellPracticeScenario, BattleStoryScenario, "Mirelock.VeskStory.SpellPracticeScenario")

public:
    /// The focus on the bomb lifts it in front of a whole shade.
    static constexpr Platform::Vec2 kBombHole{2000.0f, 2000.0f};

    /// A spell bomb (TrinketBombMatch4) stands on the battle board.
    static bool SpellBombOnBoard();

protected:
    Platform::FrameRoutine Script() override;
};

}  // namespace Mirelock::VeskStory
