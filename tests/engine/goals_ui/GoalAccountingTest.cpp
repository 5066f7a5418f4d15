// How goals advance and complete: board-driven goals follow the board and are met at 0, the second part adds its
// share to a recount, and a puzzle without goals is never won.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/EngineRegistry.h"
#include "tests/engine/core/BoardScene.h"

namespace {

using namespace Quorvane::Match3;
using Kind = PuzzleTargetType;
using Platform::GridPoint;

// A 3 x 3 board with carpet on six cells and one Carpet goal, as a level document gives it.
constexpr const char* kCarpetLevel = R"({"width":3,"height":3,"colors":5,"maxSteps":20,
    "targets":[{"type":"Carpet","amount":9,"tokenColor":"All","argsList":[]}],
    "cells":[{"x":0,"y":0,"args":{"mechArgs":{"Carpet":{"level":1}}}},
             {"x":1,"y":0,"args":{"mechArgs":{"Carpet":{"level":1}}}},
             {"x":2,"y":0,"args":{"mechArgs":{"Carpet":{"level":1}}}},
             {"x":0,"y":1,"args":{"mechArgs":{"Carpet":{"level":1}}}},
             {"x":1,"y":1,"args":{"mechArgs":{"Carpet":{"level":1}}}},
             {"x":2,"y":1,"args":{"mechArgs":{"Carpet":{"level":1}}}}]})";

class GoalAccountingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types are registered before the level is loaded, so that the load can create what
        // the document names. A failed ASSERT in SetUp keeps the test body from running with a
        // null core.
        RegisterEngineTypes();
        ASSERT_TRUE(scene.LoadText("carpet-1", kCarpetLevel));
        core = scene.core;
        ASSERT_EQ(core->targets.size(), 1u);
    }
    // What the carpet feature does after each change: recount with every flag off.
    void LayCarpet(GridPoint p) {
        scene.board->GetCell(p)->SetLevel("Carpet", 1);
        M3Core::UpdateTarget(Kind::Carpet, false, false, false);
    }
    // The counter is separate from the goal's amount: collected pieces raise the one, a board
    // recount lowers the other.
    int Counter() const { return core->PuzzleValues()->GetValue(Kind::Carpet, TokenColor::All); }

    CoreTest::BoardScene scene;
    // Borrowed from the scene, which owns it.
    M3Core* core = nullptr;
};

TEST_F(GoalAccountingTest, ABoardDrivenGoalKeepsACounterOf0WhileItsAmountShrinksAndIsMetAt0) {
    // The document asks for 9, but the recount replaces that with the cells still bare: 9 cells
    // less 6 carpeted leaves 3.
    M3Core::UpdateTarget(Kind::Carpet, false, false, false);
    EXPECT_EQ(core->targets[0]->amount, 3) << "three cells are left to carpet";
    EXPECT_EQ(core->Puzzle()->targets[0].amount, 3) << "the recount is written into the level document";
    EXPECT_EQ(Counter(), 0);
    EXPECT_FALSE(core->PuzzleValues()->IsComplete);

    LayCarpet({0, 2});
    LayCarpet({1, 2});
    EXPECT_EQ(core->targets[0]->amount, 1);
    EXPECT_FALSE(core->PuzzleValues()->IsComplete);
    // The last bare cell. The amount goes 3, 1, 0 over the test, and the same recount that reaches
    // 0 also has to set IsComplete, as no counter will ever change to trigger it.
    LayCarpet({2, 2});
    EXPECT_EQ(core->targets[0]->amount, 0);
    EXPECT_EQ(Counter(), 0) << "nothing counts a board-driven goal";
    EXPECT_TRUE(core->IsWin());
    EXPECT_TRUE(core->PuzzleValues()->IsComplete) << "the recount to 0 wins a puzzle whose goals are all met";
}

TEST_F(GoalAccountingTest, TheSecondPartAddsItsAmountToTheRecount) {
    auto second = std::make_shared<NewPuzzleJson>();
    second->targets.push_back(PuzzleTarget{Kind::Carpet, 4, TokenColor::All, {}});
    // Set before the recount, because the second part's share is added when the amount is worked
    // out. The live goal becomes 3 + 4 = 7, while the document is given 3; storing the sum there
    // would add the 4 again on a later recount.
    core->SetPart2Json(second);
    M3Core::UpdateTarget(Kind::Carpet, false, false, false);
    EXPECT_EQ(core->targets[0]->amount, 3 + 4);
    EXPECT_EQ(core->Puzzle()->targets[0].amount, 3) << "the document keeps this part's own count";
}

TEST_F(GoalAccountingTest, APuzzleWithoutGoalsIsNeverWon) {
    core->targets.clear();
    // Counting without a matching goal is allowed. The increase gives the win check a chance to
    // run, and an empty list must not pass as "no goal is unmet".
    core->PuzzleValues()->IncTarget(Kind::CollectTokens, TokenColor::Red, 5);
    EXPECT_FALSE(core->IsWin());
    EXPECT_FALSE(core->PuzzleValues()->IsComplete);
}

TEST_F(GoalAccountingTest, CountsAreCappedByTheFirstLiveGoalAndAllFindsAnyColour) {
    core->targets.clear();
    auto red = PuzzleTargetInst::NewByType(Kind::CollectTokens, 3);
    red->tokenColor = TokenColor::Red;
    auto blue = PuzzleTargetInst::NewByType(Kind::CollectTokens, 10);
    blue->tokenColor = TokenColor::Blue;
    // The order matters: red stands first among the goals, while blue is counted first below and
    // so owns the first counter. The All case depends on these two orders being different.
    core->targets = {red, blue};
    PuzzleValues& values = *core->PuzzleValues();
    values.IncTarget(Kind::CollectTokens, TokenColor::Blue, 4);
    values.IncTarget(Kind::CollectTokens, TokenColor::Red, 5);
    EXPECT_EQ(values.GetValue(Kind::CollectTokens, TokenColor::Red), 3) << "capped at the red goal";
    // All takes the first counter of the kind (blue's) and the first goal of the kind (red's 3) caps it.
    values.IncTarget(Kind::CollectTokens, TokenColor::All, 2);
    // Blue had 4, and 2 more makes 6, but red's limit of 3 applies, so the count even falls to 3.
    EXPECT_EQ(values.GetValue(Kind::CollectTokens, TokenColor::Blue), 3);
    EXPECT_FALSE(core->PuzzleValues()->IsComplete);
    // Named by its own colour, blue is capped by its own goal again: 3 + 7 = 10. Red is already at
    // 3 of 3, so this increase completes the puzzle.
    values.IncTarget(Kind::CollectTokens, TokenColor::Blue, 7);
    EXPECT_EQ(values.GetValue(Kind::CollectTokens, TokenColor::Blue), 10);
    EXPECT_TRUE(core->PuzzleValues()->IsComplete);
}

}  // namespace
