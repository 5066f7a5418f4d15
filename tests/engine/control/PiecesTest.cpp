// Eggs, cones and the empty placeholder on a live board.
#include <gtest/gtest.h>

#include <limits>

#include "PipelineScene.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/pieces/ConeToken.h"
#include "engine/pieces/EggToken.h"

namespace PipelineTest {
namespace {

using Quorvane::Match3::ConeToken;
using Quorvane::Match3::EggToken;
using Quorvane::Match3::PuzzleTargetType;

using PiecesTest = PipelineSceneTest;

// The counter is compared with its value before the eggs, and must fall again when one is removed.
// The goal's lower bound is 2 while two eggs lie on the board, and it has no real upper bound.
TEST_F(PiecesTest, EggCountFollowsTheModelAndClampsItsGoal) {
    s.Load({"BGP", "RYB"});
    const int before = s.Core().EggCounter();
    s.scene.board->RemoveByPoint({0, 1});
    s.scene.board->RemoveByPoint({2, 1});
    auto* egg = dynamic_cast<EggToken*>(s.Place({0, 1}, 'E'));
    ASSERT_NE(egg, nullptr);
    s.Place({2, 1}, 'E');
    EXPECT_EQ(s.Core().EggCounter(), before + 2);
    EXPECT_EQ(egg->GetClampRange(), (std::array<int, 2>{2, std::numeric_limits<int>::max()}));
    s.scene.board->RemoveByPoint({2, 1});
    EXPECT_EQ(s.Core().EggCounter(), before + 1);
    EXPECT_EQ(egg->PuzzleTargetType(), PuzzleTargetType::Eggs);
}

// Request locks every listed token, the egg included, so the last check also shows that the egg's
// lock is released and it can fall later.
TEST_F(PiecesTest, BlastOverAnEggLeavesItInPlace) {
    s.Load({"4EG", "RYB"});
    AbstractToken* egg = s.At({1, 1});
    s.pop->PopTokens(s.Request({{0, 1}, {1, 1}, {2, 1}}, s.At({0, 1})));
    s.scene.Settle();
    EXPECT_EQ(s.At({1, 1}), egg);
    EXPECT_FALSE(egg->IsMoving());
}

// The cone at (3,1) is not in the request; it breaks because the popped token at (2,1) is its
// neighbour. The goal rises by 1 for the cone, not by one for each popped token.
TEST_F(PiecesTest, ConeBesideARunBreaksAndCountsOnce) {
    s.Load({"BBBC", "GRPY"});
    AbstractToken* cone = s.At({3, 1});
    auto* asCone = dynamic_cast<ConeToken*>(cone);
    ASSERT_NE(asCone, nullptr);
    EXPECT_EQ(asCone->GetClampRange()[0], 1);
    EXPECT_TRUE(s.Core().Mechanics.contains("ConeToken")) << "its refill setting is registered when it starts";
    s.pop->PopTokens(s.Request({{0, 1}, {1, 1}, {2, 1}}));
    s.scene.Settle();
    EXPECT_EQ(s.Goal(PuzzleTargetType::Cones), 1);
    EXPECT_NE(s.At({3, 1}), cone);
}

// Rows are written top first, so y is 2 for "BGP". Column 0 has its exit at (0,0) below the gap,
// while columns 1 and 2 have theirs at y 1, above the '#' cells. (2,2) is visible but not the
// lowest, so it gets none.
TEST_F(PiecesTest, EggExitsGoOnEveryColumnsLowestVisibleCell) {
    s.Load({"BGP", "#YB", "R##"});
    EggToken::AddEggButtons();
    struct Case {
        GridPoint cell;
        int level;
    };
    for (const Case& c : {Case{{0, 0}, 1}, Case{{0, 1}, 0}, Case{{1, 0}, 0}, Case{{1, 1}, 1}, Case{{2, 0}, 0},
                          Case{{2, 1}, 1}, Case{{2, 2}, 0}}) {
        EXPECT_EQ((*s.scene.board->GetCell(c.cell))["EggExit"], c.level) << c.cell.ToString();
    }
}

TEST_F(PiecesTest, EggToolsStepTheEggsGoalThroughTheDisplay) {
    s.Load({"BGP", "RYB"});
    s.scene.board->RemoveByPoint({0, 1});
    auto* egg = dynamic_cast<EggToken*>(s.Place({0, 1}, 'E'));
    ASSERT_NE(egg, nullptr);
    std::vector<EggToken::EditorTool> tools;
    // The hook is static and captures a local, so it is cleared as soon as the tools have been
    // handed over.
    EggToken::AddMechanicTools = [&](const std::vector<EggToken::EditorTool>& t) { tools = t; };
    egg->OnSelectedInToolbar();
    EggToken::AddMechanicTools = nullptr;
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].caption, "Яйцо +1");
    EXPECT_EQ(tools[1].caption, "Яйцо -1");
    EXPECT_EQ(tools[2].caption, "Добавить яйце-выходы");
    // Emptied so that the list holds just the calls made by the three actions below.
    s.scene.display.calls.clear();
    tools[0].action();
    tools[1].action();
    tools[1].action();
    EXPECT_EQ(s.scene.display.calls, (std::vector<std::string>{"ChangeEggs 1", "ChangeEggs -1", "ChangeEggs -1"}));
}

}  // namespace
}  // namespace PipelineTest
