// The battle scene built over the board scene: the launcher, the puzzle of the level, the battlefield and the first
// wave.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/M3Core.h"
#include "engine/core/StandaloneSettings.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/WrappedItems.h"
#include "game/battle/field/VeskBoard.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/TouchItem.h"

namespace BattleTest {
namespace {

class BattleSceneTest : public BattleTestBase {};

// Map 0's level 5: a battle without a story row, one hero against a first wave of two.
constexpr int kPlainLevel = 5;

TEST_F(BattleSceneTest, TheLevelsPuzzleLoadsUnderTheBattlefield) {
    Platform::LogCapture log;
    BattleScene& battle = LoadPreset(0, kPlainLevel);
    ASSERT_TRUE(battle.IsBuilt());
    EXPECT_EQ(battle.core->puzzleName, "battle-3");
    EXPECT_EQ(battle.core->maxSteps, 2147483647);
    EXPECT_EQ(battle.waves->knights.size(), 1u);
    EXPECT_EQ(battle.waves->enemies.size(), 2u);
    // The level document's counters belong to the editor: the battle has no move limit to count down.
    ASSERT_TRUE(battle.hud && battle.hud->upItemsController);
    EXPECT_FALSE(battle.hud->upItemsController->Object().ActiveInHierarchy());
    ASSERT_TRUE(battle.hud->pickaxeButton);
    EXPECT_TRUE(battle.hud->pickaxeButton->Object().ActiveInHierarchy()) << "the boosters stay";
    Engine().Advance(2.0f);
    for (const auto& e : log.Entries())
        if (e.level >= Platform::LogLevel::Warning) ADD_FAILURE() << e.text;
}

TEST_F(BattleSceneTest, TheDevelopersSettingsReachTheCoreButNotTheBattlesPuzzle) {
    Platform::FileSystem::WriteAllText(Platform::FileSystem::PersistentFile("standalone-settings.json"),
                                       R"({"PuzzleName": "set-63", "LoadColors": true, "ShowLocks": true})");
    BattleScene& battle = LoadPreset(0, kPlainLevel);
    ASSERT_TRUE(battle.IsBuilt());
    EXPECT_EQ(battle.core->puzzleName, "battle-3") << "the level record names the battle's puzzle";
    EXPECT_TRUE(battle.core->loadColors);
    EXPECT_TRUE(battle.core->showLocks);
    const auto* settings =
        dynamic_cast<const Quorvane::Match3::StandaloneSettings*>(battle.core->StandaloneSettings.get());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->HideEditorHelpers) << "set before the puzzle loads";
    EXPECT_EQ(settings->MaxStepsDefault, 30);
}

}  // namespace
}  // namespace BattleTest
