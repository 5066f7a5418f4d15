// A small line level with a two-enemy queue played through injected drags: one long line kills both enemies
// token by token; a shorter one leaves the second wounded, and two more moves finish it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/line/EnemyController.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"

namespace LineTest {
namespace {

using Quorvane::Match3::PuzzleTargetType;

// 5x4: three red rows over a mixed one; a budget of 3000 at level 1 makes two regular enemies of 1500.
class LineFightTest : public LineSceneTest {
protected:
    void SetUp() override {
        s.LoadLineWithUnits({"RRRRR", "RRRRR", "RRRRR", "GBPYG"}, 20,
                            R"("targets":[{"type":"Points","amount":3000,"tokenColor":"All","argsList":[]}])",
                            "fight-1");
        ASSERT_EQ(s.line->EnemyCount(), 2);
        for (TokenColor color :
             {TokenColor::Red, TokenColor::Green, TokenColor::Blue, TokenColor::Purple, TokenColor::Yellow})
            s.AddHero(color, 100);
        second = s.line->Enemies()[1];
        second->HealthChanged.Subscribe([this](Ctl::EnemyController*, int health) { secondHealths.push_back(health); });
    }

    // A snake of `length` over the three red rows, from the bottom-left red cell.
    static std::vector<GridPoint> Snake(int length) {
        std::vector<GridPoint> path;
        for (int y = 1; y < 4; ++y)
            for (int i = 0; i < 5; ++i) path.push_back({y % 2 == 1 ? i : 4 - i, y});
        path.resize(static_cast<std::size_t>(length));
        return path;
    }

    // The three upper rows red again, the bottom row as it is.
    void RedRows() {
        for (int y = 1; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                s.scene.board->RemoveByPoint({x, y});
                s.Place({x, y}, 'R');
            }
    }

    int Kills() { return s.Core().PuzzleValues()->GetValue(PuzzleTargetType::Enemies, TokenColor::All); }

    Ctl::EnemyController* second = nullptr;
    std::vector<int> secondHealths;
};

TEST_F(LineFightTest, OneLongLineKillsBothAndWins) {
    const auto path = Snake(15);
    s.Draw(path);
    EXPECT_EQ(s.line->damageText, "3000 x2");
    s.Release(path.back());
    s.scene.Settle();
    // 200 a token: the eighth finishes the first enemy and its 100 over opens the second's count.
    ASSERT_FALSE(secondHealths.empty());
    EXPECT_EQ(secondHealths.front(), 1400);
    EXPECT_EQ(secondHealths.back(), 0);
    EXPECT_EQ(s.line->EnemyCount(), 0);
    EXPECT_EQ(Kills(), 2);
    EXPECT_EQ(s.Core().PuzzleValues()->GetValue(PuzzleTargetType::Points, TokenColor::All), 3000);
    EXPECT_TRUE(s.Core().PuzzleValues()->IsComplete);
    EXPECT_EQ(s.Core().currentStep, 1);
}

TEST_F(LineFightTest, AShorterLineLeavesTheSecondWoundedAndTwoMoreFinishIt) {
    const auto path = Snake(14);
    s.Draw(path);
    s.Release(path.back());
    s.scene.Settle();
    // 14 x 150 = 2100: 1500 for the first, 600 into the second.
    EXPECT_EQ(Kills(), 1);
    ASSERT_EQ(s.line->EnemyCount(), 1);
    EXPECT_EQ(s.line->CurrentEnemy(), second);
    EXPECT_EQ(second->Health(), 900);
    EXPECT_FALSE(s.Core().PuzzleValues()->IsComplete);
    // Two more moves on fresh red rows: 6 x 120 leaves 180, then the second of three tokens finishes it.
    RedRows();
    s.Draw(Snake(6));
    s.Release(Snake(6).back());
    s.scene.Settle();
    EXPECT_EQ(second->Health(), 180);
    EXPECT_FALSE(s.Core().PuzzleValues()->IsComplete);
    RedRows();
    s.Draw(Snake(3));
    s.Release(Snake(3).back());
    s.scene.Settle();
    EXPECT_EQ(secondHealths.back(), -20);
    EXPECT_EQ(s.Core().currentStep, 3);
    EXPECT_TRUE(s.Core().PuzzleValues()->IsComplete);
    EXPECT_EQ(Kills(), 2);
    EXPECT_EQ(s.line->EnemyCount(), 0);
}

}  // namespace
}  // namespace LineTest
