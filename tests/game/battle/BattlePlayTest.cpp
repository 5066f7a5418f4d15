// Whole battles on small levels, played through swaps as the player's touches make them.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/M3Core.h"
#include "game/battle/field/VeskBoard.h"
#include <cstdlib>
#include <iostream>

namespace BattleTest {
namespace {

class BattlePlayTest : public BattleTestBase {
protected:
    // Swaps the board's hint moves until the battle ends or `moves` were made.
    BattleScene::Outcome Play(BattleScene& battle, int moves) {
        for (int i = 0; i < moves; ++i) {
            if (!battle.RunUntilReady(60.0f)) {
                ADD_FAILURE() << "the battle did not take a move within 60 s after move " << i;
                return battle.Result();
            }
            if (battle.Result() != BattleScene::Outcome::Playing) return battle.Result();
            auto move = battle.FindMove();
            if (!move) {
                Engine().Advance(1.0f);
                continue;
            }
            EXPECT_TRUE(battle.Swap(move->first, move->second));
            ++made;
            if (getenv("BATTLE_TRACE")) {
                for (auto* u : Mirelock::Battlefield::VeskKnightsWaveHandler::Living(battle.waves->knights))
                    std::cout << "K " << u->knightName << " " << u->point.ToString() << " hp " << u->hp << "/" << u->maxHP << " pts " << u->points << "\n";
                for (auto& e : battle.waves->enemies)
                    if (e) std::cout << "E " << e->knightName << " " << e->point.ToString() << " hp " << e->hp << "/" << e->maxHP << " setup " << e->IsSetUp() << "\n";
            }
        }
        return battle.Result();
    }
    int made = 0;
};

TEST_F(BattlePlayTest, Explore) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    BattleScene& battle = LoadPreset(0, 1);
    const auto outcome = Play(battle, 80);
    std::cout << "outcome " << static_cast<int>(outcome) << " moves " << made << " turns "
              << Mirelock::Battlefield::PlayerNextTurnDispatcher::turnNumber << " victory " << victoryWindows
              << " defeat " << defeatWindows << "\n";
}

}  // namespace
}  // namespace BattleTest
