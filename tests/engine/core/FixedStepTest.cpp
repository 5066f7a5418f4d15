// The core's fixed step: the activation queue, the rainbow bonus, the win test and the end of a puzzle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::PuzzleTargetInst;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode;

// Every test starts on a loaded 5 by 5 board with 20 moves; those that need another shape load a
// second level over it.
class FixedStepTest : public BoardSceneTest {
protected:
    void SetUp() override { ASSERT_TRUE(scene.LoadText("step-1", PlainLevel(5, 5, 20))); }

    // Takes the first token of the map, for tests where it does not matter which one is used. The
    // board must hold at least one.
    AbstractToken* AnyToken() const { return scene.board->Tokens().begin()->second; }
};

TEST_F(FixedStepTest, QueueWaitsForMovingTokensThenRunsInOrderAndEmpties) {
    std::vector<std::string> journal;
    RecordingActivation a("a", journal), b("b", journal), c("c", journal);
    auto* core = scene.core;
    // Added as b, a, c, which is neither the order of creation nor that of the names, so only a
    // queue that keeps insertion order passes.
    core->ReadyToActivateTokens.Add(&b);
    core->ReadyToActivateTokens.Add(&a);
    core->ReadyToActivateTokens.Add(&c);
    EXPECT_FALSE(core->ReadyToActivateTokens.Add(&a)) << "an entry is queued at most once";

    AbstractToken* moving = AnyToken();
    // One moving token is enough to hold back the whole queue. Two steps are run to show that
    // waiting neither drops nor starts an entry.
    scene.board->MarkAsMoving(moving, "test");
    core->DoFixedStep();
    core->DoFixedStep();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(core->ReadyToActivateTokens.Count(), 3);

    // The mark is taken off with the same label it was set with; the next step then runs all three
    // entries at once.
    scene.board->ClearMovingMark(moving, "test");
    core->DoFixedStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(core->ReadyToActivateTokens.Empty());
}

TEST_F(FixedStepTest, CompletingThePuzzleDuringTheWalkDropsTheRest) {
    std::vector<std::string> journal;
    auto* core = scene.core;
    // The effect runs inside Activate, so the puzzle becomes complete while the queue is still
    // being walked. "b" and "c" must be dropped without being activated, not kept for a later
    // step.
    RecordingActivation a("a", journal, [&] { core->PuzzleValues()->IsComplete = true; });
    RecordingActivation b("b", journal), c("c", journal);
    core->ReadyToActivateTokens.Add(&a);
    core->ReadyToActivateTokens.Add(&b);
    core->ReadyToActivateTokens.Add(&c);
    core->DoFixedStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(core->ReadyToActivateTokens.Empty());
}

TEST_F(FixedStepTest, ADestroyedEntryLeavesTheQueue) {
    std::vector<std::string> journal;
    auto doomed = std::make_unique<RecordingActivation>("doomed", journal);
    scene.core->ReadyToActivateTokens.Add(doomed.get());
    // The queue holds plain pointers, so an entry has to leave it when destroyed; otherwise the
    // next step would call into freed memory.
    doomed.reset();
    EXPECT_TRUE(scene.core->ReadyToActivateTokens.Empty());
}

TEST_F(FixedStepTest, RainbowMeterGivesOneBonusPerSettledStep) {
    auto* core = scene.core;
    // Each settled step takes one full meter of 5 and keeps the rest: 11, 6, 1. The third step
    // finds 1, which is below 5, and changes nothing, so the view is updated twice.
    core->maxRainbowValue = 5;
    core->currentRainbowValue = 11;
    core->DoFixedStep();
    EXPECT_EQ(core->currentRainbowValue, 6);
    core->DoFixedStep();
    EXPECT_EQ(core->currentRainbowValue, 1);
    core->DoFixedStep();
    EXPECT_EQ(core->currentRainbowValue, 1);
    EXPECT_EQ(scene.control->Count("UpdateRainbowView"), 2);
}

TEST_F(FixedStepTest, RainbowMeterWaitsWhileTheBoardIsBusy) {
    auto* core = scene.core;
    core->currentRainbowValue = 5;
    // A token waiting to pop counts as a busy board. A value of 5 is enough for a bonus on a
    // settled board, as the next test shows, so the wait is what keeps it unchanged.
    core->GoingToPopAttempt.Add(AnyToken());
    core->DoFixedStep();
    EXPECT_EQ(core->currentRainbowValue, 5);
}

TEST_F(FixedStepTest, RainbowMeterShrinksEvenWithoutACandidate) {
    // On a single cell the token has no neighbour, so there is no place for the bonus. The meter
    // is spent all the same, and drops from 5 to 0.
    ASSERT_TRUE(scene.LoadText("lonely-1", PlainLevel(1, 1)));
    auto* core = scene.core;
    ASSERT_EQ(scene.TokenCount(), 1);
    AbstractToken* only = AnyToken();
    core->currentRainbowValue = 5;
    core->DoFixedStep();
    EXPECT_EQ(core->currentRainbowValue, 0);
    EXPECT_EQ(AnyToken(), only) << "no cell took the bonus";
}

TEST_F(FixedStepTest, BonusCandidatesNeedAnUnwalledColouredNeighbour) {
    ASSERT_TRUE(scene.LoadText("pair-1", PlainLevel(2, 1)));
    auto* core = scene.core;
    EXPECT_EQ(core->GetTokensForBonusPosition(true, true, true).size(), 2u);
    // One wall between the only two cells takes away the neighbour of both, so the result goes
    // from two candidates to none and not to one.
    CellDividersMechanicNode::AddBorder({0, 0}, {1, 0});
    EXPECT_TRUE(core->GetTokensForBonusPosition(true, true, true).empty());
    EXPECT_EQ(core->GetTokensForBonusPosition(false, true, true).size(), 2u) << "without the neighbour condition";

    AbstractToken* left = scene.board->GetToken({0, 0});
    // The neighbour condition is off here, so the drop from 2 to 1 comes from the moving mark and
    // not from the wall.
    scene.board->MarkAsMoving(left, "test");
    EXPECT_EQ(core->GetTokensForBonusPosition(false, true, true).size(), 1u) << "moving tokens are left out";
    scene.board->ClearMovingMark(left, "test");
}

TEST_F(FixedStepTest, WallsFromTheDocumentSeparateBonusNeighbours) {
    const std::string walls =
        R"("cells":[{"x":0,"y":0,"args":{"mechanics":[],"mechArgs":{"CellDividers":{"border_1":1,"lifeOf_1":1}},)"
        R"("mechTokenArgs":{},"flags":{},"ints":{}}}])";
    ASSERT_TRUE(scene.LoadText("walls-1", PlainLevel(2, 1, 20, 0, walls)));
    // Asked from the other side than the one the document describes, to show that a wall counts in
    // both directions.
    EXPECT_TRUE(CellDividersMechanicNode::IsThereBorderBetween({1, 0}, {0, 0}));
    EXPECT_EQ(scene.board->GetCell({0, 0})->BorderMask, 4) << "east wall";
    EXPECT_EQ(scene.board->GetCell({1, 0})->BorderMask, 8) << "the neighbour sees it on its west side";
    EXPECT_TRUE(scene.core->GetTokensForBonusPosition(true, true, true).empty());
}

TEST_F(FixedStepTest, BlastCandidatesSkipMovingAndEmptyPiecesInFirstSeenOrder) {
    // The points asked for below give one token out of five: (1,0) is moving, (2,0) holds an empty
    // piece, (0,0) comes twice and (5,5) is off the board.
    ASSERT_TRUE(scene.LoadText("blast-1", PlainLevel(3, 1, 20, 0, R"("tokens":[{"x":2,"y":0,"name":"EmptyToken"}])")));
    AbstractToken* moving = scene.board->GetToken({1, 0});
    scene.board->MarkAsMoving(moving, "test");
    const auto picked = scene.core->GetBombReadyTokensByPoints({{0, 0}, {1, 0}, {2, 0}, {0, 0}, {5, 5}});
    scene.board->ClearMovingMark(moving, "test");
    ASSERT_EQ(picked.Count(), 1);
    EXPECT_EQ(picked[0], scene.board->GetToken({0, 0}));
    // With the mark gone, (1,0) counts again, which makes two; the empty piece is still left out.
    EXPECT_EQ(scene.core->GetBombReadyTokensByPoints({{2, 0}, {1, 0}, {0, 0}}).Count(), 2);
}

TEST_F(FixedStepTest, OutOfMovesIsReportedOnceAndReArmedByNewMoves) {
    auto* core = scene.core;
    // Uses up the 20 moves the level was loaded with. Two steps follow, to show that the report is
    // not repeated.
    for (int i = 0; i < 20; ++i) core->IncStep();
    EXPECT_EQ(core->currentStep, 20);
    core->DoFixedStep();
    core->DoFixedStep();
    EXPECT_EQ(scene.display.Count("OnOutOfMoves"), 1);

    // 20 of 25 moves used leaves five, so the step below must not report. Using those five reaches
    // the limit again and brings the second report.
    core->maxSteps = 25;
    core->UpdateStepsView();
    core->DoFixedStep();
    EXPECT_EQ(scene.display.Count("OnOutOfMoves"), 1) << "moves are left again";
    for (int i = 0; i < 5; ++i) core->IncStep();
    core->DoFixedStep();
    EXPECT_EQ(scene.display.Count("OnOutOfMoves"), 2);
}

TEST_F(FixedStepTest, AFailedPuzzleIsNotReportedAsOutOfMoves) {
    // Failure counts as having no actions left, but it must not reach the display as a lack of
    // moves.
    scene.core->PuzzleValues()->IsFailed = true;
    scene.core->DoFixedStep();
    EXPECT_EQ(scene.display.Count("OnOutOfMoves"), 0);
    EXPECT_TRUE(scene.core->IsOutOfActions());
}

TEST_F(FixedStepTest, TimeLimitStopsTheClockPastTheLimit) {
    auto* core = scene.core;
    core->maxTime = 60;
    core->isTimeRunning = true;
    // Just below the limit, so one tick of 0.03 passes it. The time is not cut back to 60 but
    // stays at 60.02, and later ticks are ignored.
    core->currentTime = 59.99f;
    EXPECT_FALSE(core->IsOutOfActions());
    core->AdvanceClock(0.03f);
    EXPECT_FLOAT_EQ(core->currentTime, 60.02f);
    EXPECT_TRUE(core->IsOutOfActions());
    core->AdvanceClock(0.5f);
    EXPECT_FLOAT_EQ(core->currentTime, 60.02f) << "the clock no longer advances";
    // Step 0 of 0 is already at the move limit, which starts to matter once the time limit is 0.
    core->currentStep = 0;
    core->maxSteps = 0;
    core->maxTime = 0;
    EXPECT_TRUE(core->IsOutOfActions()) << "without a time limit the move limit counts";
}

TEST_F(FixedStepTest, ClockRunsOnlyWhenStartedAndWithACellMap) {
    auto* core = scene.core;
    core->maxTime = 60;
    // Time passes on the scene but the clock has not been started, so it must stay at 0.
    scene.Advance(0.5f);
    EXPECT_FLOAT_EQ(core->currentTime, 0.0f);
    core->isTimeRunning = true;
    scene.Advance(0.5f);
    EXPECT_NEAR(core->currentTime, 0.5f, 0.02f);
    EXPECT_GT(scene.display.Count("UpdateTimeView"), 1);
    core->Clear();
    EXPECT_FLOAT_EQ(core->currentTime, 0.0f);
    // Started again after Clear, so that only the missing cell map can be what holds the clock.
    core->isTimeRunning = true;
    core->AdvanceClock(1.0f);
    EXPECT_FLOAT_EQ(core->currentTime, 0.0f) << "no cell map after Clear";
}

TEST_F(FixedStepTest, WinNeedsEveryGoalAndANonEmptyList) {
    auto* core = scene.core;
    core->targets.clear();
    EXPECT_FALSE(core->IsWin()) << "an empty goal list never wins";

    auto nuts = PuzzleTargetInst::NewByType(PuzzleTargetType::Nuts, 2);
    auto red = PuzzleTargetInst::NewByType(PuzzleTargetType::CollectTokens, 3);
    // Progress is counted by type and colour, so the goal's colour has to match the one given to
    // IncTarget below. Meeting the nuts goal alone is not yet a win.
    red->tokenColor = TokenColor::Red;
    core->targets = {nuts, red};
    core->PuzzleValues()->IncTarget(PuzzleTargetType::Nuts, TokenColor::All, 2);
    EXPECT_FALSE(core->IsWin());
    core->PuzzleValues()->IncTarget(PuzzleTargetType::CollectTokens, TokenColor::Red, 3);
    EXPECT_TRUE(core->IsWin());
}

TEST_F(FixedStepTest, MarkingCompleteStopsTheClockAndSpeedsUp) {
    auto* core = scene.core;
    core->isTimeRunning = true;
    core->targets = {PuzzleTargetInst::NewByType(PuzzleTargetType::Nuts, 1)};
    core->PuzzleValues()->IncTarget(PuzzleTargetType::Nuts, TokenColor::All, 1);
    // Runs the win test right away, without a fixed step, so the flag, the clock and the speed can
    // be checked straight after it.
    core->UpdateTargetsView();
    EXPECT_TRUE(core->PuzzleValues()->IsComplete);
    EXPECT_FALSE(core->isTimeRunning);
    EXPECT_FLOAT_EQ(core->simulationDurationPerCell, 0.15f);

    // The settled step then clears the bombs until the control reports them all gone.
    scene.control->onClearBombsOnWin = [&] { core->PuzzleValues()->AllBombsCleared = true; };
    // The hook reports the bombs as gone during the first step, so the second has no reason to ask
    // again.
    core->DoFixedStep();
    core->DoFixedStep();
    EXPECT_EQ(scene.control->Count("ClearBombsOnWin"), 1);
}

TEST_F(FixedStepTest, ChecksOffSkipTheWinTest) {
    auto* core = scene.core;
    // The goal below is met just as in the previous test, so the switch is the only reason the
    // puzzle stays open.
    core->allowChecks = false;
    core->targets = {PuzzleTargetInst::NewByType(PuzzleTargetType::Nuts, 1)};
    core->PuzzleValues()->IncTarget(PuzzleTargetType::Nuts, TokenColor::All, 1);
    core->UpdateTargetsView();
    EXPECT_FALSE(core->PuzzleValues()->IsComplete);
}

TEST_F(FixedStepTest, StepOrderWithinOneFixedStep) {
    std::vector<std::string> order;
    auto* core = scene.core;
    // Drops what loading has logged, so that the first two entries checked below come from this
    // step.
    scene.control->calls.clear();
    RecordingActivation entry("activate", order);
    core->ReadyToActivateTokens.Add(&entry);
    // Both subscribers and the queued entry write to one list, which shows their order among
    // themselves. The control's calls go to its own log and are checked separately.
    M3Core::FixedUpdateInitEvent.Subscribe([&] { order.push_back("init"); });
    M3Core::FixedUpdateEvent.Subscribe([&] { order.push_back("settled"); });
    core->DoFixedStep();
    EXPECT_EQ(order, (std::vector<std::string>{"activate", "init", "settled"}));
    ASSERT_GE(scene.control->calls.size(), 2u);
    EXPECT_EQ(scene.control->calls[0], "Update_Pop");
    EXPECT_EQ(scene.control->calls[1], "OnFixedUpdate");
}

TEST_F(FixedStepTest, NothingHappensWithoutACellMap) {
    scene.core->Clear();
    // Emptied after Clear, so that calls made by Clear itself are not mistaken for calls from the
    // step.
    scene.control->calls.clear();
    scene.core->DoFixedStep();
    EXPECT_TRUE(scene.control->calls.empty());
}

}  // namespace
}  // namespace CoreTest
