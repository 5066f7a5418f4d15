// The battle scene built over the board scene: the launcher, the puzzle of the level, the battlefield and the first
// wave.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/M3Core.h"
#include "game/battle/field/VeskBoard.h"

namespace BattleTest {
namespace {

class BattleSceneTest : public BattleTestBase {};

TEST_F(BattleSceneTest, TheLevelsPuzzleLoadsUnderTheBattlefield) {
    Platform::LogCapture log;
    BattleScene& battle = LoadPreset(0, 1);
    ASSERT_TRUE(battle.IsBuilt());
    EXPECT_EQ(battle.core->puzzleName, "battle-1");
    EXPECT_EQ(battle.core->maxSteps, 2147483647);
    EXPECT_EQ(battle.waves->knights.size(), 1u);
    EXPECT_EQ(battle.waves->enemies.size(), 2u);
    Engine().Advance(2.0f);
    for (const auto& e : log.Entries())
        if (e.level >= Platform::LogLevel::Warning) ADD_FAILURE() << e.text;
}

}  // namespace
}  // namespace BattleTest
