// A small level played move by move through touches, with the real swap and pop pipelines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlScene.h"
#include "engine/core/PuzzleValues.h"

namespace ControlTest {
namespace {

using Platform::Vec3;

// (2,1) and (2,2) swapped make a red row at y = 1; (0,0) and (1,0) swapped make nothing.
const std::vector<std::string> kLevel{"RGBY", "BYRP", "RRGB", "GBYP"};

class PlayTest : public ControlSceneTest {
protected:
    void Start(int maxSteps, int redGoal) {
        const std::string goal =
            R"("targets":[{"type":"CollectTokens","amount":)" + std::to_string(redGoal) + R"(,"tokenColor":"Red"}])";
        s.Load(kLevel, maxSteps, goal);
        s.Core().disableWaitingForShake = true;
        M3Core::SwapCompleteEvent.Subscribe([this](AbstractToken*, AbstractToken*) { ++swapsCompleted; });
        M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) { ++movesCompleted; });
    }

    void Drag(GridPoint from, GridPoint to) {
        s.control->OnDown(from, Vec3{});
        s.control->OnDrag(to);
        s.control->OnUp(to, Vec3{});
        s.scene.Advance(2.0f);
        ASSERT_TRUE(s.scene.Settle(20.0f));
    }

    int Count(const std::string& call) const { return s.scene.display.Count(call); }

    int swapsCompleted = 0;
    int movesCompleted = 0;
};

TEST_F(PlayTest, RefusedSwapCountsNothingAndPutsTheTokensBack) {
    Start(5, 9);
    AbstractToken* a = s.At({0, 0});
    AbstractToken* b = s.At({1, 0});
    s.control->OnDown({0, 0}, Vec3{});
    s.control->OnDrag({1, 0});
    s.scene.Advance(0.1f);
    EXPECT_TRUE(a->IsMoving());  // the swap is under way
    s.scene.Advance(2.0f);
    ASSERT_TRUE(s.scene.Settle(20.0f));
    EXPECT_EQ(s.At({0, 0}), a);
    EXPECT_EQ(s.At({1, 0}), b);
    EXPECT_EQ(s.Core().currentStep, 0);
    EXPECT_EQ(swapsCompleted, 0);
    EXPECT_EQ(movesCompleted, 0);
}

TEST_F(PlayTest, AcceptedSwapCountsOneMoveAndCompletesOnce) {
    Start(5, 9);
    Drag({2, 2}, {2, 1});
    EXPECT_EQ(s.Core().currentStep, 1);
    EXPECT_EQ(swapsCompleted, 1);
    EXPECT_EQ(movesCompleted, 1);  // cascades after the move add none
    for (const auto& [p, cell] : s.scene.board->Cells()) EXPECT_NE(s.At(p), nullptr) << p.ToString();
}

TEST_F(PlayTest, MeetingTheGoalWinsThePuzzle) {
    Start(5, 3);
    Drag({2, 2}, {2, 1});
    s.scene.Advance(1.0f);
    EXPECT_TRUE(s.Core().PuzzleValues()->IsComplete);
    // After the end, touches are ignored.
    const int steps = s.Core().currentStep;
    Drag({0, 0}, {1, 0});
    EXPECT_EQ(s.Core().currentStep, steps);
}

TEST_F(PlayTest, RunningOutOfMovesIsReportedOnce) {
    Start(1, 99);
    Drag({2, 2}, {2, 1});
    s.scene.Advance(2.0f);
    EXPECT_EQ(s.Core().currentStep, 1);
    EXPECT_FALSE(s.Core().PuzzleValues()->IsComplete);
    EXPECT_EQ(Count("OnOutOfMoves"), 1);
    // A press after the end changes nothing and reports nothing new.
    s.Tap({1, 1}, Vec3{0, 30, 0});
    s.scene.Advance(2.0f);
    EXPECT_EQ(s.Core().currentStep, 1);
    EXPECT_EQ(Count("OnOutOfMoves"), 1);
}

}  // namespace
}  // namespace ControlTest
