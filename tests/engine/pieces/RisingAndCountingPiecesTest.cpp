// Balloons rise one cell per move and fail the puzzle when they escape past the top, the node feeds new ones while
// the goal needs them; countdown tokens count down after each move and fail the puzzle at 0, once.
#include <gtest/gtest.h>

#include "engine/core/PuzzleValues.h"
#include "engine/pieces/ButterflyToken.h"
#include "engine/pieces/CountdownToken.h"
#include "tests/engine/pieces/BlockPieceScene.h"

namespace PiecesTest {
namespace {

using M3::ButterflyMechanicNode;
using M3::ButterflyToken;
using M3::CountdownToken;

using BalloonTest = BlockPieceTest;
using CountdownTest = BlockPieceTest;

bool Failed(const PieceScene& s) {
    // The rise cases share one scene and expect no failure right after cases that fail, so they
    // rely on Board starting with this flag cleared.
    return s.scene.core->PuzzleValues()->IsFailed;
}

// One player move's end: the pieces queue themselves, then the board settles.
bool AfterMove(PieceScene& s) {
    // No swap is made: raising the event stands for the player's move, so the rows are still as
    // written when the pieces react. A false result means the board did not settle, which callers
    // assert on.
    M3Core::OnMoveCompleted("test");
    return s.Settle();
}

struct RiseCase {
    const char* name;
    std::vector<std::string> rows;
    GridPoint balloon;
    // Only a negative x is tested for the escape.
    GridPoint after;  // where it stands after one move; (-1, -1): it escaped
};

TEST_F(BalloonTest, ABalloonRisesUnderInteractiveTokensWaitsUnderOthersAndEscapesPastTheTop) {
    // With three rows, y = 2 is the top. The last two cases differ in one cell: with (1, 1) and
    // (1, 2) both hidden nothing is left above and the balloon escapes, but with (1, 2) present it
    // waits under the gap.
    const RiseCase cases[] = {
        {"under a plain token", {"BGP", "RYB", "GPY"}, {1, 0}, {1, 1}},
        {"under a nut", {"BGP", "RnB", "GPY"}, {1, 0}, {1, 0}},
        {"in the top row", {"BGP", "RYB", "GPY"}, {1, 2}, {-1, -1}},
        {"below hidden cells only", {"B#P", "R#B", "GPY"}, {1, 0}, {-1, -1}},
        {"below a gap with a cell higher up", {"BGP", "R#B", "GPY"}, {1, 0}, {1, 0}},
    };
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board(c.rows);
        auto* balloon = s.Put<ButterflyToken>(c.balloon);
        ASSERT_NE(balloon, nullptr);
        ASSERT_TRUE(AfterMove(s));
        if (c.after.x < 0) {
            // The escaped balloon has no cell to look at, so the board is searched for the token
            // itself.
            EXPECT_FALSE(s.scene.board->ContainsTokenV2(balloon));
            EXPECT_TRUE(Failed(s));
        } else {
            // Comparing pointers proves that the same balloon moved, not that another one appeared
            // there.
            EXPECT_EQ(s.At(c.after), balloon);
            EXPECT_FALSE(Failed(s));
        }
    }
}

TEST_F(BalloonTest, OfTwoBalloonsInAColumnTheHigherRisesFirstAndTheLowerWaits) {
    s.Board({"BGP", "RYB", "GPY", "YBR"});
    auto* low = s.Put<ButterflyToken>({1, 0});
    // The higher balloon goes from (1, 1) to (1, 2), and the plain token it trades places with
    // lands directly above the lower one. Four rows keep the higher one from starting in the top
    // row, where it would escape.
    auto* high = s.Put<ButterflyToken>({1, 1});
    ASSERT_TRUE(AfterMove(s));
    EXPECT_EQ(s.At({1, 2}), high);
    EXPECT_EQ(s.At({1, 0}), low) << "the token swapped down above it was still moving";
}

TEST_F(BalloonTest, ABalloonAboveAnEmptyCellWaits) {
    s.Board({"BGP", "RYB", "GPY"});
    auto* balloon = s.Put<ButterflyToken>({1, 0});
    s.scene.board->RemoveByPoint({1, 1});
    // Activated directly, without AfterMove, because settling would refill the cell just emptied
    // and the gap would be gone.
    balloon->Activate();
    EXPECT_EQ(s.At({1, 0}), balloon);
    EXPECT_FALSE(Failed(s));
}

struct FeedCase {
    const char* name;
    int goal;
    int onBoard;
    int collected;
    // New balloons expected in the bottom row after one call.
    int added;
};

TEST_F(BalloonTest, TheNodeFeedsBalloonsOnlyWhileTheGoalNeedsThem) {
    // The second case still lacks six of its nine, yet three on the board are enough to hold back
    // a new one. In the third, 1 on the board and 2 collected make up the goal of 3.
    const FeedCase cases[] = {
        {"none on the board", 5, 0, 0, 1},
        {"three on the board", 9, 3, 0, 0},
        {"board and collected cover the goal", 3, 1, 2, 0},
        {"no goal", 0, 0, 0, 0},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board({"BGPRY", "RYBGP", "GPYBR", "YBRGP"});
        if (c.goal > 0) s.AddGoal(PuzzleTargetType::Butterfly, c.goal);
        for (int i = 0; i < c.collected; ++i)
            s.Core().PuzzleValues()->IncTarget(PuzzleTargetType::Butterfly, TokenColor::All, 1);
        // Put at y = 2 so that the count along the bottom row finds just the balloons the node
        // added.
        for (int i = 0; i < c.onBoard; ++i) s.Put<ButterflyToken>({i, 2});
        // Three of the four cases expect no new balloon, so the node is checked first; otherwise a
        // zero might only mean that there was no node to act.
        ASSERT_NE(ButterflyMechanicNode::Instance(), nullptr);
        ButterflyMechanicNode::TryAddNew();
        int bottom = 0;
        // Is yields a bool, so each balloon adds 1; x runs over the five columns of the rows
        // above.
        for (int x = 0; x < 5; ++x) bottom += M3::Is<ButterflyToken>(s.At({x, 0}));
        EXPECT_EQ(bottom, c.added);
    }
}

TEST_F(BalloonTest, AMatchedBalloonCountsWhileTheGoalNeedsItAndOnlyThen) {
    for (int goal : {1, 0}) {
        SCOPED_TRACE(goal);
        s.Board({"BGP", "RYB", "GPY"});
        s.AddGoal(PuzzleTargetType::Butterfly, 1);
        // The value 0 means that the goal of 1 is already met before the balloon is popped. The
        // same number is then the expected growth of the count: 1 while the goal is open, 0 once
        // it is full.
        if (goal == 0) s.Core().PuzzleValues()->IncTarget(PuzzleTargetType::Butterfly, TokenColor::All, 1);
        auto* balloon = s.Put<ButterflyToken>({1, 1});
        // Read after the goal was filled, so that the earlier increment is not taken for the
        // balloon's own.
        const int before = s.Counted(PuzzleTargetType::Butterfly);
        ASSERT_TRUE(s.Hit({{1, 1}}));
        EXPECT_FALSE(s.scene.board->ContainsTokenV2(balloon));
        EXPECT_EQ(s.Counted(PuzzleTargetType::Butterfly) - before, goal);
    }
}

TEST_F(BalloonTest, TheColourRoundTrips) {
    // Colour 0 is outside the range: it loads as 1 with a warning, while 3 comes back unchanged
    // and silently.
    ExpectArgsRoundTrip(s, {{"ButterflyToken", Ints(R"({"color":3})"), Ints(R"({"color":3})"), 0},
                            {"ButterflyToken", Ints(R"({"color":0})"), Ints(R"({"color":1})"), 1}});
}

TEST_F(CountdownTest, TheCounterRoundTripsWithinItsRangeAndStartsAtTheLevelsNewValue) {
    // 150 is cut to 99 with a warning. A missing counter is no error and gives the default of 10.
    ExpectArgsRoundTrip(s, {{"CountdownToken", Ints(R"({"Counter":5})"), Ints(R"({"Counter":5})"), 0},
                            {"CountdownToken", Ints(R"({"Counter":150})"), Ints(R"({"Counter":99})"), 1},
                            {"CountdownToken", Ints("{}"), Ints(R"({"Counter":10})"), 0}});
    // With null arguments the counter comes from the level's own newValue, 4, instead of the
    // default 10.
    ASSERT_TRUE(s.scene.LoadText("countdown-new", LevelWith(Record("CountdownToken", "null"),
                                                            R"({"CountdownToken":{"Values":{"newValue":4}}})")));
    EXPECT_EQ(WrittenArgs(s), Ints(R"({"Counter":4})"));
    EXPECT_EQ(s.Core().GetTokenWeight("CountdownToken"), 0) << "tFreq 0: the refill never makes them";
}

TEST_F(CountdownTest, TheFirstTokenToReachZeroFailsThePuzzleOnceWithOneBlastChain) {
    s.Board({"BGPRY", "RYBGP", "GPYBR"});
    auto* first = s.Put<CountdownToken>({0, 0});
    auto* second = s.Put<CountdownToken>({4, 2});
    auto* third = s.Put<CountdownToken>({2, 1});
    first->SetIntValue(1);
    second->SetIntValue(1);
    third->SetIntValue(5);
    ASSERT_TRUE(AfterMove(s));
    EXPECT_TRUE(Failed(s));
    // Both started at 1, so a sum of 1 means that exactly one reached 0 and the other was left
    // alone. The test does not fix which of them comes first.
    EXPECT_EQ(first->IntValue() + second->IntValue(), 1) << "the second does not count once the puzzle failed";
    // Still 5, so a token at 1 was reached before this one, and the failure stopped the countdown
    // here too.
    EXPECT_EQ(third->IntValue(), 5);
    // Called directly, so this measures the chain it returns, not the one played during the move.
    EXPECT_FLOAT_EQ(first->FailWithBlasts().Duration(), 0.9f);
}

TEST_F(CountdownTest, AMoveCountsEveryTokenDownAndAMatchedOneCountsForTheGoal) {
    s.Board({"BGPRY", "RYBGP", "GPYBR"});
    auto* a = s.Put<CountdownToken>({0, 0});
    auto* b = s.Put<CountdownToken>({4, 2});
    ASSERT_TRUE(AfterMove(s));
    // Neither counter was set, so both start from the default: 10 - 1 = 9.
    EXPECT_EQ(a->IntValue(), 9);
    EXPECT_EQ(b->IntValue(), 9);
    ASSERT_TRUE(s.Hit({{0, 0}}));
    EXPECT_EQ(s.Counted(PuzzleTargetType::CountdownTokens), 1);
    EXPECT_FALSE(Failed(s));
}

}  // namespace
}  // namespace PiecesTest
