// Touch gestures, bomb taps and the idle hint of the classic control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlScene.h"
#include "engine/core/Board.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/TopCoverMechanicNode.h"
#include "platform/time/Clock.h"

namespace ControlTest {
namespace {

using Platform::Vec3;

// Plain 4x4 board whose one move is (2,1) up or (2,2) down, for a red row at y = 1.
const std::vector<std::string> kBoard{"RGBY", "BYRP", "RRGB", "GBYP"};

// Walks the cells rather than the tokens, so each cell keeps its place in the list even when a
// token has gone. Two equal snapshots mean the very same token objects in the same cells, not just
// the same colours, so a token replaced by a lookalike shows up as well.
std::vector<AbstractToken*> TokensByPoint(const ControlScene& s) {
    std::vector<AbstractToken*> tokens;
    for (const auto& [p, cell] : s.scene.board->Cells()) tokens.push_back(s.At(p));
    return tokens;
}

// ---- refused drags -------------------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    std::function<void(ControlScene&)> arrange;  // makes (1,1) refuse a drag from (0,1)
};

class RefusedDragTest : public ControlSceneTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedDragTest, NudgesThePressedTokenAndEndsTheGesture) {
    s.Load(kBoard);
    s.Core().disableWaitingForShake = true;
    // Runs after the load, since it alters the loaded board, and before the snapshot, since the
    // hidden cell case replaces the token at (1,1).
    GetParam().arrange(s);
    AbstractToken* pressed = s.At({0, 1});
    const auto before = TokensByPoint(s);
    s.control->OnDown({0, 1}, Vec3{});
    s.control->OnDrag({1, 1});
    // The flag is set although nothing was swapped: it marks the gesture as used up. The refused
    // cell is not added, so the pressed cell stays the only point.
    EXPECT_TRUE(s.control->_doneSwap);
    EXPECT_EQ(s.control->_points.size(), 1u);
    EXPECT_TRUE(pressed->cantGoSeq.IsActive());
    // The rest of the gesture is ignored.
    s.control->OnDrag({0, 0});
    // An upward move of 30 on the pressed cell would count as a flick to (0,2) if the gesture were
    // still open.
    s.control->OnUp({0, 1}, Vec3{0, 30, 0});
    s.scene.Advance(1.0f);
    EXPECT_EQ(TokensByPoint(s), before);
    EXPECT_EQ(s.Core().currentStep, 0);
    // The covered points are static and outlive the scene, so the point added by the covered cell
    // case would otherwise still block (1,1) in later tests.
    Quorvane::Match3::Mechanic::Cell::TopCoverMechanicNode::coveredPoints.Clear();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedDragTest,
    ::testing::Values(RefusalCase{"HiddenCell",
                                  [](ControlScene& s) {
                                      s.scene.board->RemoveByPoint({1, 1});
                                      s.Place({1, 1}, '#');
                                  }},
                      RefusalCase{
                          "Wall",
                          [](ControlScene&) {
                              Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode::AddBorder({0, 1}, {1, 1});
                          }},
                      RefusalCase{"MovingToken",
                                  [](ControlScene& s) {
                                      // The token stays in its cell and is only marked as busy, so
                                      // the refusal must come from the mark and not from an empty
                                      // cell.
                                      s.scene.board->MarkAsMoving(s.At({1, 1}), "test");
                                  }},
                      RefusalCase{"CoveredCell",
                                  [](ControlScene&) {
                                      Quorvane::Match3::Mechanic::Cell::TopCoverMechanicNode::coveredPoints.Add({1, 1});
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlSceneTest, DiagonalDragAddsNothing) {
    s.Load(kBoard);
    s.control->OnDown({0, 1}, Vec3{});
    // From (0,1) this is one step right and one step up at once. Unlike a refused neighbour it
    // leaves the gesture open, so the player can still go on to a valid cell.
    s.control->OnDrag({1, 2});
    EXPECT_EQ(s.control->_points, std::vector<GridPoint>{GridPoint(0, 1)});
    EXPECT_FALSE(s.control->_doneSwap);
}

TEST_F(ControlSceneTest, DragOntoNeighbourSwaps) {
    s.Load(kBoard);
    s.control->OnDown({1, 0}, Vec3{});
    s.control->OnDrag({1, 1});
    // This swap makes no run on the board, so the test shows only that the drag was taken as a
    // swap: both cells are recorded in drag order and the gesture is closed. Whether the tokens
    // stay swapped is not asked.
    EXPECT_EQ(s.control->_points, (std::vector<GridPoint>{{1, 0}, {1, 1}}));
    EXPECT_TRUE(s.control->_doneSwap);
}

// ---- flicks --------------------------------------------------------------------------------------------------

struct FlickCase {
    const char* name;
    Vec3 move;  // release minus press
    // The expected points: the pressed cell and the neighbour chosen by the flick, or the pressed
    // cell alone when the move counts as a tap.
    std::vector<GridPoint> points;
};

class FlickTest : public ControlSceneTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(FlickTest, ReleaseOnThePressedCellSwapsAlongTheDominantAxis) {
    s.Load(kBoard);
    s.Tap({1, 1}, GetParam().move);
    EXPECT_EQ(s.control->_points, GetParam().points);
}

// The axis with the larger absolute move wins and its sign gives the direction, so (20, 3) goes
// right and (-20, -3) goes left. Equal parts go to the vertical: (15, 15) goes up and (-15, -15)
// down. The cases fix no exact threshold, only that (6, 6) is too short and 15 on both axes is
// enough.
INSTANTIATE_TEST_SUITE_P(Moves, FlickTest,
                         ::testing::Values(FlickCase{"Up", {0, 20, 0}, {{1, 1}, {1, 2}}},
                                           FlickCase{"Down", {0, -20, 0}, {{1, 1}, {1, 0}}},
                                           FlickCase{"Right", {20, 3, 0}, {{1, 1}, {2, 1}}},
                                           FlickCase{"Left", {-20, -3, 0}, {{1, 1}, {0, 1}}},
                                           FlickCase{"EqualUpRightIsVertical", {15, 15, 0}, {{1, 1}, {1, 2}}},
                                           FlickCase{"EqualDownLeftIsVertical", {-15, -15, 0}, {{1, 1}, {1, 0}}},
                                           FlickCase{"ShortMoveIsATap", {6, 6, 0}, {{1, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- bomb taps -----------------------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    bool singleClickBomb;
    int taps;
    std::int64_t ticksBetween;
    bool fires;
};

class BombTapTest : public ControlSceneTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BombTapTest, BombFiresOnADoubleTapWithinTheWindow) {
    const TapCase& c = GetParam();
    // The gap between taps is read from the UTC clock and not from scene time, so the clock is
    // frozen before the first tap and moved by hand.
    Platform::ScopedFakeClock clock(Platform::DateTime::FromParts(2026, 1, 1));
    s.Load({"RGBY", "BYPR", "G4GB", "GBYP"});
    s.Core().disableWaitingForShake = true;
    s.control->singleClickBomb = c.singleClickBomb;
    AbstractToken* bomb = s.At({1, 1});
    std::vector<AbstractToken*> swapped;
    M3Core::SwapCompleteEvent.Subscribe([&](AbstractToken* a, AbstractToken* b) {
        swapped.push_back(a);
        swapped.push_back(b);
    });
    for (int i = 0; i < c.taps; ++i) {
        // Applied only between taps, so the cases with a single tap ignore their tick count.
        if (i > 0) Platform::UtcClock::Advance(Platform::Duration::FromTicks(c.ticksBetween));
        s.Tap({1, 1});
    }
    EXPECT_EQ(s.Core().currentStep, c.fires ? 1 : 0);
    // A bomb fired by taps is reported as a swap with itself, so one event adds the same token
    // twice. A second event would make four entries and fail the comparison.
    const std::vector<AbstractToken*> expected =
        c.fires ? std::vector<AbstractToken*>{bomb, bomb} : std::vector<AbstractToken*>{};
    EXPECT_EQ(swapped, expected);
    EXPECT_EQ(bomb->IsMoving() || s.At({1, 1}) != bomb, c.fires);
}

// The window excludes its end: a gap of 4,099,999 ticks still fires and one tick more does not. In
// single click mode the first tap is enough.
INSTANTIATE_TEST_SUITE_P(Taps, BombTapTest,
                         ::testing::Values(TapCase{"OneTap", false, 1, 0, false},
                                           TapCase{"SecondTapInTime", false, 2, 4'099'999, true},
                                           TapCase{"SecondTapTooLate", false, 2, 4'100'000, false},
                                           TapCase{"SingleClickMode", true, 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlSceneTest, DoubleTapNeedsBothTapsOnTheSameCell) {
    Platform::ScopedFakeClock clock(Platform::DateTime::FromParts(2026, 1, 1));
    s.Load({"RGBY", "BYPR", "G4GB", "GBYP"});
    // A plain token is tapped first and the bomb second. One tap alone does not fire a bomb, so a
    // counted step would mean that the tap on the other cell was taken as the first half of the
    // pair.
    s.Tap({3, 3});
    Platform::UtcClock::Advance(Platform::Duration::FromMilliseconds(100));
    s.Tap({1, 1});
    EXPECT_EQ(s.Core().currentStep, 0);
}

// ---- ignored touches -----------------------------------------------------------------------------------------

struct IgnoredCase {
    const char* name;
    GridPoint point;
    std::function<void(ControlScene&)> arrange;
    // Out of moves only the press is refused; a drag onto a token after it still holds that token.
    bool dragToo = true;
};

class IgnoredTouchTest : public ControlSceneTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredTouchTest, TouchChangesNothing) {
    const IgnoredCase& c = GetParam();
    s.Load(kBoard);
    s.Core().disableWaitingForShake = true;
    // Must come before the snapshot, because the hidden cell case itself changes what stands at
    // (3,3).
    c.arrange(s);
    const auto before = TokensByPoint(s);
    bool swapped = false;
    M3Core::SwapCompleteEvent.Subscribe([&](AbstractToken*, AbstractToken*) { swapped = true; });
    // A flick, a plain tap and then a drag to the right neighbour try the ways in which a touch
    // could start a swap or select a token.
    s.Tap(c.point, Vec3{0, 30, 0});
    s.Tap(c.point);
    if (c.dragToo) {
        s.control->OnDown(c.point, Vec3{});
        s.control->OnDrag(c.point + GridPoint::E);
        s.control->OnUp(c.point + GridPoint::E, Vec3{});
    }
    s.scene.Advance(1.0f);
    EXPECT_EQ(TokensByPoint(s), before);
    EXPECT_FALSE(swapped);
    // One point may remain from a press; a second one would mean that a swap had been asked for.
    EXPECT_LE(s.control->_points.size(), 1u);
    EXPECT_EQ(s.Core().selected.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoredTouchTest,
    ::testing::Values(
        IgnoredCase{"OutsideTheBoard", {7, 7}, [](ControlScene&) {}},
        IgnoredCase{"HiddenCell",
                    {3, 3},
                    [](ControlScene& s) {
                        s.scene.board->RemoveByPoint({3, 3});
                        s.Place({3, 3}, '#');
                    }},
        IgnoredCase{"MovingToken",
                    {1, 0},
                    [](ControlScene& s) {
                        s.scene.board->MarkAsMoving(s.At({1, 0}), "test");
                        // The drag ends on this cell, so it has to be busy as well; otherwise the
                        // drag would meet a free token after the refused press.
                        s.scene.board->MarkAsMoving(s.At({2, 0}), "test");
                    }},
        IgnoredCase{
            "ActivationsQueued", {1, 0}, [](ControlScene& s) { s.Core().ReadyToActivateTokens.Add(&s.pending); }},
        IgnoredCase{"OutOfMoves", {1, 0}, [](ControlScene& s) { s.Core().currentStep = s.Core().maxSteps; }, false},
        IgnoredCase{"GoalsComplete", {1, 0}, [](ControlScene& s) { s.Core().PuzzleValues()->IsComplete = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlSceneTest, PressOutOfMovesKeepsThePressCell) {
    s.Load(kBoard);
    s.control->OnDown({2, 2}, Vec3{1, 2, 0});
    s.control->OnUp({2, 2}, Vec3{1, 2, 0});
    // The limit is reached when the two are equal, not only once it is passed.
    s.Core().currentStep = s.Core().maxSteps;
    s.control->OnDown({1, 0}, Vec3{});
    // The earlier tap left (2,2) in both fields. A press refused for lack of moves must return
    // before it writes either of them, or they would now hold (1,0).
    EXPECT_EQ(s.control->_startPoint, GridPoint(2, 2));
    EXPECT_EQ(s.control->_points, std::vector<GridPoint>{GridPoint(2, 2)});
}

// ---- idle hint -----------------------------------------------------------------------------------------------

TEST_F(ControlSceneTest, FiveIdleSecondsShowTheHint) {
    s.Load(kBoard);
    const auto move = s.Core().Scanner()->ScanFor2();
    ASSERT_TRUE(move.has_value());
    // Found before the wait, because the first token of the scanned move is also expected at the
    // front of the shaking list.
    AbstractToken* mover = s.At(move->one);
    // The two waits bracket the five seconds: 4.8 s is too early and 5.2 s in total is past them.
    s.scene.Advance(4.8f);
    EXPECT_FALSE(s.control->_shakingSeq.IsActive());
    s.scene.Advance(0.4f);
    EXPECT_TRUE(s.control->_shakingSeq.IsActive());
    ASSERT_FALSE(s.control->_shakingList.empty());
    EXPECT_EQ(s.control->_shakingList.front(), mover);
    // The sequence has to run a little before the token visibly leaves its resting position.
    s.scene.Advance(0.3f);
    EXPECT_NE(mover->Node().LocalPosition(), s.scene.board->GetPosition(mover->Point));
    // Any touch stops it and puts the tokens back.
    s.control->OnDown({3, 3}, Vec3{});
    EXPECT_FALSE(s.control->_shakingSeq.IsActive());
    EXPECT_TRUE(s.control->_shakingList.empty());
    // No time passes after the press, so the position must be restored at once rather than by a
    // move back. The press is on (3,3), which takes no part in the hinted move.
    EXPECT_EQ(mover->Node().LocalPosition(), s.scene.board->GetPosition(mover->Point));
}

struct QuietCase {
    const char* name;
    std::function<void(ControlScene&)> arrange;
};

class NoIdleHintTest : public ControlSceneTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(NoIdleHintTest, IdleWaitDoesNotStart) {
    s.Load(kBoard);
    GetParam().arrange(s);
    // Longer than the five seconds after which the hint appears on an undisturbed board.
    s.scene.Advance(6.0f);
    // Checks the wait as well as the hint, so a wait that is running but has not yet ended fails
    // the test too.
    EXPECT_FALSE(s.control->_waitingForShakeSeq2.IsActive());
    EXPECT_FALSE(s.control->_shakingSeq.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, NoIdleHintTest,
    ::testing::Values(QuietCase{"HintsOff", [](ControlScene& s) { s.Core().disableWaitingForShake = true; }},
                      QuietCase{"ZenMode", [](ControlScene& s) { s.Core().ZenMode = true; }},
                      QuietCase{"GoalsComplete", [](ControlScene& s) { s.Core().PuzzleValues()->IsComplete = true; }},
                      QuietCase{"TokenMoving",
                                [](ControlScene& s) {
                                    // The corner token has no part in the possible move; one
                                    // moving token anywhere on the board is enough to hold the
                                    // hint back.
                                    s.scene.board->MarkAsMoving(s.At({3, 3}), "test");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// No swap of this board makes a run (colour of (x, y) is the (x + 2y)th of five).
const std::vector<std::string> kNoMoves{"GBYP", "PRGB", "BYPR", "RGBY"};

TEST_F(ControlSceneTest, WithoutMovesTheHintSelectsAReadyBomb) {
    s.Load(kNoMoves);
    // Checked before the bomb goes in, to prove that the plain tokens offer no move and that the
    // bomb alone makes the board good.
    ASSERT_FALSE(s.Core().Scanner()->ScanFor2().has_value());
    s.scene.board->RemoveByPoint({3, 3});
    AbstractToken* bomb = s.Place({3, 3}, '5');
    EXPECT_TRUE(s.control->IsGoodBoard());
    // A board without a move does not wait the five seconds of the normal hint: within 1.2 s the
    // bomb is selected.
    s.scene.Advance(1.2f);
    EXPECT_EQ(s.Core().selected.Get(), bomb);
}

TEST_F(ControlSceneTest, WithoutMovesOrBombsTheBoardIsReshuffled) {
    s.Load(kNoMoves);
    ASSERT_FALSE(s.Core().Scanner()->ScanFor2().has_value());
    // The same board as in the test above but without the bomb, so nothing is left to play and a
    // reshuffle is due.
    EXPECT_FALSE(s.control->IsGoodBoard());
    s.scene.Advance(1.2f);
    // The reshuffle starts during the wait above and moves its tokens over time, so the board is
    // brought to rest before it is scanned.
    s.scene.Settle();
    EXPECT_TRUE(s.Core().Scanner()->ScanFor2().has_value());
}

}  // namespace
}  // namespace ControlTest
