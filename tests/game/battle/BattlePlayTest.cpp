// Whole battles on small levels, played through swaps as the player's touches make them: every move is a units' turn
// whose attacks land at their animations' hit moments, until the chest of the last wave falls or the last hero does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"

namespace BattleTest {
namespace {

class BattlePlayTest : public BattleTestBase {
protected:
    void SetUp() override {
        BattleTestBase::SetUp();
        _gameTurn = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { ++gameTurns; });
    }
    void TearDown() override {
        PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(_gameTurn);
        BattleTestBase::TearDown();
    }
    // Swaps the board's offered moves until the battle ends or `moves` were made; notes every wave that came.
    BattleScene::Outcome Play(BattleScene& battle, int moves) {
        for (int i = 0; i < moves; ++i) {
            if (!battle.RunUntilReady(60.0f)) {
                ADD_FAILURE() << "the battle did not take a move within 60 s after move " << made;
                return battle.Result();
            }
            NoteWave(battle);
            if (battle.Result() != BattleScene::Outcome::Playing) return battle.Result();
            const auto move = battle.FindMove();
            if (!move) {
                Engine().Advance(1.0f);
                continue;
            }
            EXPECT_TRUE(battle.Swap(move->first, move->second)) << "move " << made;
            ++made;
        }
        return battle.Result();
    }
    void NoteWave(BattleScene& battle) {
        const int wave = battle.waves->waveNumber();
        if (waves.empty() || waves.back() != wave) waves.push_back(wave);
    }

    int made = 0;
    int gameTurns = 0;
    std::vector<int> waves;  // the wave numbers seen, in order

private:
    Platform::EventToken _gameTurn = 0;
};

// Map 0's level 3 (the first battle without a story row) as a small level of one hero against slimes and bats.
constexpr const char* kSmallLevel = "NewLevels/map-0/level-3";

TEST_F(BattlePlayTest, ASmallLevelIsWonWaveByWaveUpToTheChest) {
    Platform::LogCapture log;
    overlay.Put(kSmallLevel, R"({"puzzleName": "battle-1", "waves": [{"enemyNames": ["Slime", "Slime"]}, )"
                             R"({"enemyNames": ["Bat", "Slime", "Bat"]}]})");
    auto save = Mirelock::App::Json::DevSaveFactory::Get(0, 3);
    const int levelBefore = save->location->level();
    BattleScene& battle = LoadBattle(save);
    ASSERT_TRUE(battle.IsBuilt());
    EXPECT_EQ(battle.waves->totalWaves, 3) << "two waves of the record and the chest";

    ASSERT_EQ(Play(battle, 120), BattleScene::Outcome::Victory) << made << " moves";
    RecordProperty("moves", made);
    RecordProperty("gameTurns", gameTurns);
    EXPECT_EQ(victoryWindows, 1);
    EXPECT_EQ(defeatWindows, 0);
    EXPECT_EQ(waves, (std::vector<int>{1, 2, 3})) << "each wave once, the chest last";
    EXPECT_TRUE(battle.waves->waveQueue.empty());
    EXPECT_EQ(battle.waves->deadEnemies.back(), "Chest");
    // Every move ended one game turn, except moves made while a turn still ran, which joined the next.
    EXPECT_GE(gameTurns, 1);
    EXPECT_LE(gameTurns, made);
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, gameTurns);
    EXPECT_EQ(Mirelock::App::Json::Persistence::Save()->location->level(), levelBefore + 1);
    for (const auto& e : log.Entries())
        if (e.level >= Platform::LogLevel::Error) ADD_FAILURE() << e.text;
}

TEST_F(BattlePlayTest, AHeroAloneAgainstGolemsFallsAndTheDefeatOpensOnce) {
    Platform::LogCapture log;
    auto save = Mirelock::App::Json::DevSaveFactory::Get(0, 3);
    overlay.Put(kSmallLevel,
                R"({"puzzleName": "battle-1", "waves": [{"enemyNames": ["Golem", "Golem", "Golem", "Golem"]}]})");
    const int levelBefore = save->location->level();
    BattleScene& battle = LoadBattle(save);
    ASSERT_TRUE(battle.IsBuilt());
    ASSERT_EQ(battle.waves->knights.size(), 1u);

    ASSERT_EQ(Play(battle, 120), BattleScene::Outcome::Defeat) << made << " moves";
    RecordProperty("moves", made);
    RecordProperty("gameTurns", gameTurns);
    EXPECT_EQ(defeatWindows, 1);
    EXPECT_EQ(victoryWindows, 0);
    EXPECT_TRUE(battle.waves->knights.empty());
    EXPECT_EQ(battle.waves->deadKnights.size(), 1u);
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, gameTurns);
    EXPECT_EQ(Mirelock::App::Json::Persistence::Save()->location->level(), levelBefore) << "a defeat stays";
    // The enemies still queued in that turn find no opponent and hand on; the board takes no more moves.
    Engine().Advance(2.0f);
    EXPECT_FALSE(battle.turns->MoveInProgress());
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, made);
    EXPECT_FALSE(battle.CanMove());
    for (const auto& e : log.Entries())
        if (e.level >= Platform::LogLevel::Error) ADD_FAILURE() << e.text;
}

}  // namespace
}  // namespace BattleTest
