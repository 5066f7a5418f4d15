// Match bombs and the rainbow: blast areas and their clipping, ripple timing, locks, goal counts, the rainbow's
// victims, rays, double clear and swaps of two bombs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ControlScene.h"
#include "engine/core/PiggyBankController.h"
#include "engine/core/PuzzleTargetType.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"

namespace ControlTest {
namespace {

using Ctl::AbstractBomb;
using Ctl::RainbowToken;
using Quorvane::Match3::PuzzleTargetType;

// Nine rows of nine with no run of three anywhere.
std::vector<std::string> Board9() {
    // Moving right shifts the colour index by 1 and moving down a row shifts it by 2, both modulo
    // 5, so touching cells differ in colour and no match is waiting when a test starts. The
    // strings run from the top of the board down: rows[8] is y = 0, so (0, 0) gets index 16 % 5 =
    // 1, a G.
    const std::string colours = "BGPRY";
    std::vector<std::string> rows;
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) row += colours[static_cast<std::size_t>((x + 2 * y) % 5)];
        rows.push_back(row);
    }
    return rows;
}

// The area of each kind written as a test on the offset from the bomb.
bool InArea(char kind, int dx, int dy) {
    // The shapes are symmetric in both axes, so the sign of the offset can go. The rules are
    // written apart from SelectVictims, so a mistake there is not repeated in the expectation.
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    switch (kind) {
        case '4':
            return ax + ay <= 1;
        case '5':
            // A 5 by 5 square without its four corners: 25 - 4 = 21 cells.
            return ax <= 2 && ay <= 2 && !(ax == 2 && ay == 2);
        case '6':
            // A 3 by 7 bar and a 7 by 3 bar share a 3 by 3 middle, 21 + 21 - 9 = 33 cells, and the
            // four cells at two steps on both axes bring it to 37. Offset (2, 2) is in, (2, 3) is
            // out.
            return (ax <= 1 && ay <= 3) || (ax <= 3 && ay <= 1) || (ax == 2 && ay == 2);
        case '7':
            // The same build with wider bars: 45 + 45 - 25 = 65 cells, plus the four at three
            // steps on both axes, makes 69.
            return (ax <= 2 && ay <= 4) || (ax <= 4 && ay <= 2) || (ax == 3 && ay == 3);
        default:
            return false;
    }
}

// Records when a cell's token first leaves the board by a pop, in simulated seconds; later cascades on the
// refilled board do not overwrite it.
struct PopClock {
    // The handler holds this, so the object must stay where it was built until the destructor
    // unsubscribes. A copy would leave the handler writing into the first object.
    PopClock() {
        token = AbstractToken::SubscribeTokenPopped(
            [this](AbstractToken* t) { times.emplace(t->Point, Platform::FrameClock::Time()); });
    }
    ~PopClock() { AbstractToken::UnsubscribeTokenPopped(token); }
    // Keyed by the cell the token stood on when it popped. Tests read it with at(), which throws
    // for a cell that did not pop, so a missing pop fails the test instead of reading as time
    // zero.
    std::map<GridPoint, float> times;
    Platform::EventToken token;
};

// Every pop request made after construction: its host and its tokens' cells.
struct AllPops {
    AllPops() {
        token = Ctl::PopTokensHandler::PopTokensEvent.Subscribe([this](Ctl::PopContext& c) {
            // The cells are copied while the request is being made, because the tokens can move or
            // be reused once the board refills.
            std::vector<GridPoint> points;
            for (AbstractToken* t : c.tokens) points.push_back(t->Point);
            pops.emplace_back(c.host, points);
        });
    }
    ~AllPops() { Ctl::PopTokensHandler::PopTokensEvent.Unsubscribe(token); }
    // Gives the earliest request of that host, or null when it made none. The pointer leads into
    // pops, so a further request may invalidate it; read it after the board has settled.
    const std::vector<GridPoint>* Of(const AbstractToken* host) const {
        for (const auto& [h, points] : pops)
            if (h == host) return &points;
        return nullptr;
    }
    std::vector<std::pair<AbstractToken*, std::vector<GridPoint>>> pops;
    Platform::EventToken token;
};

// The points of the first pop request made after construction.
struct FirstPop {
    FirstPop() {
        token = Ctl::PopTokensHandler::PopTokensEvent.Subscribe([this](Ctl::PopContext& c) {
            // A blast can set off other bombs and cascades, which send requests of their own. The
            // flag keeps those from being added to the first one's points.
            if (seen) return;
            seen = true;
            for (AbstractToken* t : c.tokens) points.push_back(t->Point);
            host = c.host;
        });
    }
    ~FirstPop() { Ctl::PopTokensHandler::PopTokensEvent.Unsubscribe(token); }
    bool seen = false;
    std::vector<GridPoint> points;
    AbstractToken* host = nullptr;
    Platform::EventToken token;
};

// ---- blast areas ---------------------------------------------------------------------------------------------

struct AreaCase {
    const char* name;
    char kind;
    GridPoint at;
    int areaSize;  // the whole area, points off the board included
    int onBoard;   // what a 9x9 board keeps of it
};

class BlastAreaTest : public ControlSceneTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(BlastAreaTest, AreaIsTheShapeAndTheBlastTakesWhatIsOnTheBoard) {
    const AreaCase& c = GetParam();
    s.Load(Board9());
    s.scene.board->RemoveByPoint(c.at);
    AbstractToken* bomb = s.Place(c.at, c.kind);
    ASSERT_NE(bomb, nullptr);

    // The area is read before the bomb fires and is not clipped: a four at (8, 8) still lists five
    // points, two of them off the board. Clipping shows up later, in the pop request.
    const auto area = bomb->SelectVictims();
    ASSERT_EQ(static_cast<int>(area.Count()), c.areaSize);
    EXPECT_EQ(area[0], c.at) << "the bomb's own cell comes first";
    for (const GridPoint& p : area) EXPECT_TRUE(InArea(c.kind, p.x - c.at.x, p.y - c.at.y)) << p.ToString();

    // The listener goes up just before the activation. The request is sent inside
    // ActivateBombByDoubleClick, so it can be checked before simulated time moves on.
    FirstPop first;
    s.control->ActivateBombByDoubleClick(c.at);
    ASSERT_TRUE(first.seen);
    EXPECT_EQ(first.host, bomb);
    // The count and the shape test work together: the count catches a missing cell, the shape test
    // a cell that does not belong.
    EXPECT_EQ(static_cast<int>(first.points.size()), c.onBoard);
    for (const GridPoint& p : first.points) EXPECT_TRUE(InArea(c.kind, p.x - c.at.x, p.y - c.at.y)) << p.ToString();
    EXPECT_TRUE(s.scene.Settle(30.0f));
    // Popped and falling tokens carry moving marks; one left behind would keep its token out of
    // later matches and blasts.
    EXPECT_EQ(s.scene.board->movingTokens.Count(), 0);
}

// The last number is the area cut by the board's edge. For Six_Edge at (8, 4) the columns at dx 0,
// -1, -2 and -3 hold 7, 7, 5 and 3 cells, so 22 of 37 stay. For Five_Corner at (0, 0) a 3 by 3
// block less its outer corner leaves 8.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BlastAreaTest,
    ::testing::Values(AreaCase{"Four_Middle", '4', {4, 4}, 5, 5}, AreaCase{"Four_Edge", '4', {0, 4}, 5, 4},
                      AreaCase{"Four_Corner", '4', {8, 8}, 5, 3}, AreaCase{"Five_Middle", '5', {4, 4}, 21, 21},
                      AreaCase{"Five_Edge", '5', {4, 0}, 21, 13}, AreaCase{"Five_Corner", '5', {0, 0}, 21, 8},
                      AreaCase{"Six_Middle", '6', {4, 4}, 37, 37}, AreaCase{"Six_Edge", '6', {8, 4}, 37, 22},
                      AreaCase{"Six_Corner", '6', {0, 8}, 37, 13}, AreaCase{"Seven_Middle", '7', {4, 4}, 69, 69},
                      AreaCase{"Seven_NearEdge", '7', {1, 4}, 69, 48}, AreaCase{"Seven_Corner", '7', {8, 0}, 69, 22}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombAreaTest, FourTakesItsNeighboursNorthEastSouthWest) {
    Ctl::BombMatch4 bomb;
    // The bomb has a point but was not placed on a board, so the area follows from Point alone.
    // North is y + 1, which is why (3, 4) comes right after the bomb's own cell.
    bomb.Point = {3, 3};
    const auto area = bomb.SelectVictims();
    const std::vector<GridPoint> expected{{3, 3}, {3, 4}, {4, 3}, {3, 2}, {2, 3}};
    EXPECT_EQ(std::vector<GridPoint>(area.begin(), area.end()), expected);
}

TEST(BombAreaTest, FiveAreaAroundAnyPivot) {
    // The pivot lies off a 9x9 board on purpose: the full 21 points must come back, since no
    // clipping happens here. The offset in x is p.x - (-1), hence the + 1 below.
    const auto area = Ctl::BombMatch5::GetVictimsByPivot({-1, 10});
    EXPECT_EQ(area.Count(), 21);
    for (const GridPoint& p : area) EXPECT_TRUE(InArea('5', p.x + 1, p.y - 10)) << p.ToString();
}

struct PriceCase {
    char kind;
    int price;
    PuzzleTargetType goal;
};

class BombPriceTest : public ControlSceneTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BombPriceTest, BlastChargesTheMeterAndTheRemovalCountsTheGoal) {
    const PriceCase& c = GetParam();
    s.Load(Board9());
    s.scene.board->RemoveByPoint({4, 4});
    AbstractToken* bomb = s.Place({4, 4}, c.kind);
    EXPECT_EQ(bomb->BombPrice(), c.price);
    auto* collectable = dynamic_cast<Quorvane::Match3::ICollectableMechanic*>(bomb);
    ASSERT_NE(collectable, nullptr);
    EXPECT_EQ(collectable->PuzzleTargetType(), c.goal);

    // Both readings are taken before the blast, so the checks compare differences and do not
    // depend on the starting values.
    const int meter = s.Core().currentRainbowValue;
    const int before = s.Core().PuzzleValues()->GetValue(c.goal, TokenColor::All);
    s.control->ActivateBombByDoubleClick({4, 4});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // A lower bound, so that further charge gained before the board settles does not fail the
    // test. The goal is stricter: one bomb removed must count as exactly one.
    EXPECT_GE(s.Core().currentRainbowValue, meter + c.price);
    EXPECT_EQ(s.Core().PuzzleValues()->GetValue(c.goal, TokenColor::All), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BombPriceTest,
                         ::testing::Values(PriceCase{'4', 1, PuzzleTargetType::BombsMatch4},
                                           PriceCase{'5', 2, PuzzleTargetType::BombsMatch5},
                                           PriceCase{'6', 3, PuzzleTargetType::BombsMatch6},
                                           PriceCase{'7', 4, PuzzleTargetType::BombsMatch7}));

TEST_F(ControlSceneTest, BombPoppedAfterTheWinFeedsThePiggyBankNotTheMeter) {
    s.Load(Board9());
    auto* piggy = s.scene.coreObject->AddComponent<Quorvane::Match3::PiggyBankController>();
    s.Core().PiggyBankController = piggy;
    s.scene.board->RemoveByPoint({4, 4});
    s.Place({4, 4}, '6');
    // The win has to be set before the bomb goes off, as it decides where the bomb's worth goes.
    // The meter is read after it, and the recorded calls are cleared so that setup calls do not
    // count.
    s.Core().PuzzleValues()->IsComplete = true;
    const int meter = s.Core().currentRainbowValue;
    auto& calls = s.scene.display.calls;
    calls.clear();
    s.control->ActivateBombByDoubleClick({4, 4});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // A six charges the meter by 3 before the win, yet the piggy bank gets a single increment
    // here: it counts bombs, not their price.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PiggyIncrement"), 1) << "one point for the one bomb";
    EXPECT_EQ(s.Core().currentRainbowValue, meter);
}

// ---- ripple --------------------------------------------------------------------------------------------------

TEST_F(ControlSceneTest, BlastRipplesOutwardATenthOfASecondPerStep) {
    s.Load(Board9());
    s.scene.board->RemoveByPoint({4, 4});
    s.Place({4, 4}, '5');
    PopClock clock;
    s.control->ActivateBombByDoubleClick({4, 4});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // Times are compared with a cell one step away rather than with the click, which cancels any
    // delay before the ripple starts. Steps are |dx| + |dy|: (6, 5) is three steps from (4, 4), so
    // it must pop 0.1 * (3 - 1) = 0.2 s after (5, 4).
    const float near = clock.times.at({5, 4});  // one step
    for (auto [p, steps] :
         std::vector<std::pair<GridPoint, int>>{{{4, 5}, 1}, {{6, 4}, 2}, {{5, 5}, 2}, {{6, 5}, 3}, {{5, 2}, 3}})
        EXPECT_NEAR(clock.times.at(p) - near, 0.1f * static_cast<float>(steps - 1), 0.02f) << p.ToString();
}

TEST_F(ControlSceneTest, CaughtBombFiresAfterItsOwnDistance) {
    // The four's blast catches the five one step away; the five then ripples from its own cell.
    s.Load(Board9());
    s.scene.board->RemoveByPoint({2, 4});
    s.scene.board->RemoveByPoint({3, 4});
    s.Place({2, 4}, '4');
    AbstractToken* five = s.Place({3, 4}, '5');
    PopClock clock;
    AllPops pops;
    s.control->ActivateBombByDoubleClick({2, 4});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // The host tells the two blasts apart: the four's request comes first and the five's request
    // is found by its own pointer.
    const auto* blast = pops.Of(five);
    ASSERT_NE(blast, nullptr) << "the five fired a blast of its own";
    // The four holds (2, 4), (2, 5), (2, 3) and (1, 4), which lie in the five's area too, so 17 of
    // 21 remain. The five's own cell was caught by the four as well, but it still belongs to the
    // five's blast.
    EXPECT_EQ(blast->size(), 21u - 4u) << "the four's own cells are already taken";
    // From (3, 4) the five reaches two cells East, so (5, 4) is in and (6, 4) is out.
    EXPECT_NE(std::find(blast->begin(), blast->end(), GridPoint{5, 4}), blast->end());
    EXPECT_EQ(std::find(blast->begin(), blast->end(), GridPoint{6, 4}), blast->end());
    // The five fires 0.1 s into the four's ripple and (5, 4) lies two steps from it, so it pops at
    // 0.1 + 0.2 = 0.3 s. (2, 5) is one step from the four and pops at 0.1 s, which leaves a gap of
    // 0.2 s.
    EXPECT_NEAR(clock.times.at({5, 4}) - clock.times.at({2, 5}), 0.1f + 0.2f - 0.1f, 0.02f);
}

// ---- locks ---------------------------------------------------------------------------------------------------

TEST_F(ControlSceneTest, LockShowsItsOverlayAndKeepsTheBombOutOfBlasts) {
    s.Load(Board9());
    s.scene.board->RemoveByPoint({4, 4});
    s.scene.board->RemoveByPoint({4, 5});
    auto* locked = dynamic_cast<AbstractBomb*>(s.Place({4, 5}, '4'));
    s.Place({4, 4}, '4');
    // The locked bomb sits directly North of the other four, inside its cross. The lock has to
    // work through the readiness query below, since the area itself would include that cell.
    locked->SetBombLocked(true);
    EXPECT_TRUE(locked->parts.contains("bombLock"));
    const auto taken = s.Core().GetBombReadyTokensByPoints({{4, 5}, {4, 4}});
    EXPECT_FALSE(taken.Contains(locked));
    locked->SetBombLocked(false);
    EXPECT_FALSE(locked->parts.contains("bombLock"));
    // Unlocking must undo both effects, the overlay and the refusal, or the bomb would stay out of
    // blasts for good.
    EXPECT_TRUE(s.Core().GetBombReadyTokensByPoints({{4, 5}}).Contains(locked));
}

TEST_F(ControlSceneTest, PlacingABombStartsThePopInAndThenThePulse) {
    s.Load(Board9());
    s.scene.board->RemoveByPoint({4, 4});
    auto* bomb = dynamic_cast<AbstractBomb*>(s.Place({4, 4}, '6'));
    // The two tweens follow each other: _startSeq runs straight after placing, and half a second
    // later it has ended and handed over to _fxSeq.
    EXPECT_TRUE(bomb->_startSeq.IsActive());
    s.scene.Advance(0.5f);
    EXPECT_FALSE(bomb->_startSeq.IsActive());
    EXPECT_TRUE(bomb->_fxSeq.IsActive());
    bomb->StopTweens();
    EXPECT_FALSE(bomb->_fxSeq.IsActive());
}

// ---- rolling ball --------------------------------------------------------------------------------------------

struct RollCase {
    const char* name;
    std::vector<std::string> rows;  // the ball goes on the bottom-left cell and rolls East
    GridPoint firesAt;
    std::vector<GridPoint> claimed = {};  // tokens a running pop holds (marked moving) while the ball sets off
};

class BallRollTest : public ControlSceneTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(BallRollTest, RollsPastEveryTokenAndFiresAtTheEnd) {
    const RollCase& c = GetParam();
    s.Load(c.rows);
    // The template names its component by a string, so the type must be registered before a token
    // is built from it.
    Ctl::RegisterBombComponentTypes();
    s.scene.board->RemoveByPoint({0, 0});
    const auto templ = Platform::ObjectTemplate::FromJson(
        Platform::Json::parse(R"({"name":"BombMatch4Ball","components":[{"type":"BombMatch4Ball"}]})"));
    auto* ball = dynamic_cast<Ctl::BombMatch4Ball*>(s.scene.board->AddByPoint({0, 0}, templ, std::nullopt, nullptr));
    ASSERT_NE(ball, nullptr);
    // The ball has the area of a plain four, with its centre wherever the roll ends.
    EXPECT_EQ(ball->SelectVictims().Count(), 5);
    const int before = s.Core().PuzzleValues()->GetValue(PuzzleTargetType::BombsMatch4, TokenColor::All);
    FirstPop first;
    std::vector<AbstractToken*> claimed;
    for (GridPoint p : c.claimed) {
        // The pointers are kept because the check after the roll must find these same tokens,
        // whatever stands on their cells by then. The tag given to MarkAsMoving has to be used
        // again when the mark is cleared.
        claimed.push_back(s.scene.board->GetToken(p));
        s.scene.board->MarkAsMoving(claimed.back(), "test pop");
    }
    ball->Run(GridPoint::E);
    // Checked before time advances: Run settles the final cell at once and the animation only
    // catches up with it.
    EXPECT_EQ(ball->Point, c.firesAt) << "the model follows the roll at once";
    for (std::size_t i = 0; i < claimed.size(); ++i) {
        EXPECT_EQ(claimed[i]->Point, c.claimed[i]) << "a token a pop holds stays where the pop will clear it";
        s.scene.board->ClearMovingMark(claimed[i], "test pop");
    }
    s.scene.Advance(1.0f);  // the roll is a plain animation: nothing is marked moving while it plays
    ASSERT_TRUE(s.scene.Settle(30.0f));
    ASSERT_TRUE(first.seen);
    EXPECT_EQ(first.points.front(), c.firesAt);
    // A ball counts for the same goal as an ordinary four, and once, however far it rolled.
    EXPECT_EQ(s.Core().PuzzleValues()->GetValue(PuzzleTargetType::BombsMatch4, TokenColor::All), before + 1);
}

// The ball starts at (0, 0) and advances while the next cell East holds a free token. In ".BG.Y"
// it passes (1, 0) and (2, 0) and stops there because (3, 0) is empty; the Y beyond the gap plays
// no part. A token held by a pop ends the roll just as a gap does.
INSTANTIATE_TEST_SUITE_P(Rows, BallRollTest,
                         ::testing::Values(RollCase{"FullRow", {"GPYRB", ".BGPY"}, {4, 0}},
                                           RollCase{"StopsBeforeAGap", {"GPYRB", ".BG.Y"}, {2, 0}},
                                           RollCase{"EmptyNeighbourFiresAtOnce", {"GPYRB", "..GPY"}, {0, 0}},
                                           RollCase{
                                               "StopsBeforeATokenAPopHolds", {"GPYRB", ".BGPY"}, {1, 0}, {{2, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlSceneTest, BombUnderACrateDoesNotPulse) {
    s.Load(Board9());
    s.scene.board->RemoveByPoint({4, 4});
    auto* bomb = dynamic_cast<AbstractBomb*>(s.Place({4, 4}, '5'));
    // The crate goes on while the pop-in is still running, so the hand-over to the pulse has to
    // look at it later. StartTween is then called directly to show that it refuses as well.
    bomb->SetLevel("Crate", 1);
    s.scene.Advance(0.5f);
    EXPECT_FALSE(bomb->_fxSeq.IsActive());
    bomb->StartTween();
    EXPECT_FALSE(bomb->_fxSeq.IsActive());
}

// ---- two bombs -----------------------------------------------------------------------------------------------

struct ComboCase {
    const char* name;
    char a;
    char b;
};

class BombComboTest : public ControlSceneTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(BombComboTest, SwappedBombsEachBlastTheirOwnArea) {
    const ComboCase& c = GetParam();
    s.Load(Board9());
    const GridPoint pa{4, 4};
    const GridPoint pb{5, 4};
    s.scene.board->RemoveByPoint(pa);
    s.scene.board->RemoveByPoint(pb);
    s.Place(pa, c.a);
    s.Place(pb, c.b);
    PopClock clock;
    s.scene.swap->SwapTokens({pa, pb});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // After the swap each bomb stands on the other's cell.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            // Hence a's shape is measured from pb and b's from pa. For FourFour, (6, 4) is taken
            // by a, one step East of (5, 4), and (3, 4) by b. Cells outside both shapes are not
            // checked, since cascades may pop them too.
            const bool expected = InArea(c.a, x - pb.x, y - pb.y) || InArea(c.b, x - pa.x, y - pa.y);
            if (expected) EXPECT_TRUE(clock.times.count({x, y})) << GridPoint{x, y}.ToString();
        }
    EXPECT_EQ(s.scene.board->movingTokens.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BombComboTest,
                         ::testing::Values(ComboCase{"FourFour", '4', '4'}, ComboCase{"FourFive", '4', '5'},
                                           ComboCase{"FiveSix", '5', '6'}, ComboCase{"SixSeven", '6', '7'},
                                           ComboCase{"SevenFour", '7', '4'}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rainbow -------------------------------------------------------------------------------------------------

class RainbowTest : public ControlSceneTest {
protected:
    RainbowToken* PlaceRainbow(GridPoint p) {
        s.scene.board->RemoveByPoint(p);
        return dynamic_cast<RainbowToken*>(s.Place(p, '@'));
    }
    // Keeps the order of the set, which lets tests check that the rainbow comes first.
    std::vector<GridPoint> Points(const AbstractToken::OrderedSet<AbstractToken*>& set) {
        std::vector<GridPoint> points;
        for (AbstractToken* t : set) points.push_back(t->Point);
        return points;
    }
};

TEST_F(RainbowTest, VictimsAreTheReadyTokensOfThePartnersColour) {
    s.Load({"RGBG", "@GYB", "BRGP"});
    RainbowToken* rainbow = dynamic_cast<RainbowToken*>(s.At({0, 1}));
    // The greens are (1, 2), (3, 2), (1, 1) and (2, 0). With (3, 2) marked, three remain beside
    // the rainbow.
    s.scene.board->MarkAsMoving(s.At({3, 2}), "test");  // a moving green is left out
    const auto victims = rainbow->SelectRainbowVictims(s.At({1, 1}));
    ASSERT_TRUE(victims);
    EXPECT_EQ((*victims)[0], rainbow);
    const std::vector<GridPoint> expected{{0, 1}, {2, 0}, {1, 1}, {1, 2}};
    auto got = Points(*victims);
    // Only the rainbow's place at the front is fixed. The victims behind it are sorted on both
    // sides, so their order does not matter.
    std::vector<GridPoint> sortedGot(got.begin() + 1, got.end());
    std::vector<GridPoint> sortedExpected(expected.begin() + 1, expected.end());
    std::sort(sortedGot.begin(), sortedGot.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedGot, sortedExpected);
}

TEST_F(RainbowTest, CratedTokensOfTheColourStay) {
    s.Load({"RGBG", "@GYB", "BRGP"});
    RainbowToken* rainbow = dynamic_cast<RainbowToken*>(s.At({0, 1}));
    s.At({3, 2})->SetLevel("Crate", 1);
    const auto victims = rainbow->SelectRainbowVictims(s.At({1, 1}));
    ASSERT_TRUE(victims);
    EXPECT_FALSE(victims->Contains(s.At({3, 2})));
    // The rainbow and the three greens without a crate.
    EXPECT_EQ(victims->Count(), 4);
}

TEST_F(RainbowTest, LastRainbowWithoutPartnersGoesOffOnARandomColour) {
    // The R and the G touch the rainbow only at its corners, so there is no partner to swap with.
    // The two have different colours, so whichever is drawn brings one token and the request holds
    // two.
    s.Load({"R..", ".@.", "..G"});
    FirstPop first;
    s.pop->FinalDetonate();
    ASSERT_TRUE(first.seen);
    EXPECT_TRUE(first.host && first.host->IsRainbow());
    ASSERT_EQ(first.points.size(), 2u) << "the rainbow and one plain token";
    EXPECT_TRUE(first.points[1] == (GridPoint{0, 2}) || first.points[1] == (GridPoint{2, 0}));
    EXPECT_TRUE(s.scene.Settle(30.0f));
}

TEST_F(RainbowTest, LastRainbowSwapsWithTheFirstNeighbourItCanMatch) {
    // North is empty, East is red: the rainbow swaps East and clears the reds.
    s.Load({"Y..", ".@R", "PRG"});
    FirstPop first;
    s.pop->FinalDetonate();
    ASSERT_TRUE(s.scene.Settle(30.0f));
    ASSERT_TRUE(first.seen);
    EXPECT_TRUE(first.host && first.host->IsRainbow());
    // The reds at (2, 1) and (1, 0) and the rainbow itself.
    EXPECT_EQ(first.points.size(), 3u);
}

TEST_F(RainbowTest, LoneColourStillPopsThePartner) {
    s.Load({"RGBY", "@PYB", "BRGY"});
    RainbowToken* rainbow = dynamic_cast<RainbowToken*>(s.At({0, 1}));
    AbstractToken* purple = s.At({1, 1});
    // Selecting changes nothing on the board, so the same rainbow can still be swapped below. No
    // other token is purple, and the partner must be in the list even so.
    const auto victims = rainbow->SelectRainbowVictims(purple);
    ASSERT_TRUE(victims);
    EXPECT_EQ(Points(*victims), (std::vector<GridPoint>{{0, 1}, {1, 1}}));

    int launches = 0;
    // The handler refers to a local counter, so it has to be removed before the function ends. One
    // swap must raise the event once.
    auto sub = RainbowToken::RainbowLunchEvent.Subscribe([&] { ++launches; });
    FirstPop first;
    s.scene.swap->SwapTokens({{0, 1}, {1, 1}});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    RainbowToken::RainbowLunchEvent.Unsubscribe(sub);
    EXPECT_EQ(launches, 1);
    ASSERT_TRUE(first.seen);
    EXPECT_EQ(first.host, rainbow);
    EXPECT_EQ(first.points.size(), 2u) << "the rainbow and the purple";
}

TEST_F(RainbowTest, RaysPlayBeforeTheColourPops) {
    s.Load({"RGBY", "@GYB", "BRGY"});
    s.Core().simulationDurationPerCell = 0.187f;
    PopClock clock;
    // Read before the swap, so the measured span includes the swap's own time; that is why only a
    // lower bound is checked.
    const float start = Platform::FrameClock::Time();
    s.scene.swap->SwapTokens({{0, 1}, {1, 1}});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    ASSERT_TRUE(clock.times.count({2, 0}));
    EXPECT_GE(clock.times.at({2, 0}) - start, 1.0f) << "the pops wait out the rays' second";
}

TEST_F(RainbowTest, NoColourNoVictimsButABombStillFires) {
    s.Load({"RGBY", "@4YB", "BRGY"});
    RainbowToken* rainbow = dynamic_cast<RainbowToken*>(s.At({0, 1}));
    // A bomb has no colour to collect, so the result is empty and the swap falls back to firing
    // the bomb alone.
    EXPECT_FALSE(rainbow->SelectRainbowVictims(s.At({1, 1})));
    PopClock clock;
    s.scene.swap->SwapTokens({{0, 1}, {1, 1}});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // The four now stands at (0, 1) and takes its cross; the rainbow at (1, 1) is in it but immune.
    EXPECT_TRUE(clock.times.count({0, 2}));
    EXPECT_TRUE(clock.times.count({0, 0}));
    bool rainbowLeft = false;
    // Looked up by pointer rather than by cell, so the check holds wherever the rainbow stands
    // once the board has settled.
    for (const auto& [p, t] : s.scene.board->Tokens()) rainbowLeft = rainbowLeft || t == rainbow;
    EXPECT_TRUE(rainbowLeft);
}

TEST_F(RainbowTest, ConePartnerTakesEveryFreeCone) {
    // The cones are created by type name, so the piece types must be registered first.
    Quorvane::Match3::RegisterPieceTypes();
    s.Load({"RGBY", "@PYB", "BRGY"});
    s.scene.board->RemoveByPoint({1, 1});
    s.scene.board->RemoveByPoint({3, 2});
    s.scene.board->RemoveByPoint({2, 0});
    AbstractToken* cone = s.scene.board->AddByPoint({1, 1}, "ConeToken");
    ASSERT_NE(cone, nullptr);
    s.scene.board->AddByPoint({3, 2}, "ConeToken");
    AbstractToken* moving = s.scene.board->AddByPoint({2, 0}, "ConeToken");
    s.scene.board->MarkAsMoving(moving, "test");
    RainbowToken* rainbow = dynamic_cast<RainbowToken*>(s.At({0, 1}));
    // A cone has no colour to match, so its own kind is collected: the partner at (1, 1) and the
    // cone at (3, 2), which with the rainbow make three.
    const auto victims = rainbow->SelectRainbowVictims(cone);
    ASSERT_TRUE(victims);
    auto got = Points(*victims);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(got.front(), (GridPoint{0, 1}));
    EXPECT_NE(std::find(got.begin(), got.end(), GridPoint{3, 2}), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), GridPoint{2, 0}), got.end()) << "a moving cone stays";
}

TEST_F(RainbowTest, NeighboursCountOnlyFreeColouredTokens) {
    s.Load({"R4B", "4@.", "B.G"});
    RainbowToken* rainbow = dynamic_cast<RainbowToken*>(s.At({1, 1}));
    // Beside the rainbow are two bombs and two empty cells, and the coloured tokens stand on the
    // diagonals. Neither bombs nor diagonals count, so the result is 0.
    EXPECT_EQ(rainbow->GetNeighboursCount(), 0);
    EXPECT_FALSE(rainbow->CanExplode());
    // Matching is wider than counting: a bomb is a valid swap partner although it does not add to
    // the neighbour count.
    EXPECT_TRUE(RainbowToken::CanMatchWith(s.At({1, 2})));  // a bomb
    EXPECT_FALSE(RainbowToken::CanMatchWith(nullptr));
    s.Place({2, 1}, 'Y');
    EXPECT_EQ(rainbow->GetNeighboursCount(), 1);
    EXPECT_TRUE(rainbow->CanExplode());
}

TEST_F(RainbowTest, RandomPopClearsTheColourOfSomePlainToken) {
    // The two reds are the only plain tokens, so the random choice has one possible colour and the
    // result is the same on each run.
    s.Load({"4R4", "4@4", "4R4"});
    RainbowToken* rainbow = dynamic_cast<RainbowToken*>(s.At({1, 1}));
    PopClock clock;
    rainbow->RainbowRandomPop();
    ASSERT_TRUE(s.scene.Settle(30.0f));
    EXPECT_TRUE(clock.times.count({1, 1}));
    EXPECT_TRUE(clock.times.count({1, 0}));
    EXPECT_TRUE(clock.times.count({1, 2}));
}

TEST_F(RainbowTest, TwoRainbowsClearTheBoardRipplingAtHalfSpeed) {
    s.Load({"RGBYP", "@@YBR", "BRGYG"});
    PopClock clock;
    s.scene.swap->SwapTokens({{0, 1}, {1, 1}});
    ASSERT_TRUE(s.scene.Settle(30.0f));
    // The first rainbow ends on (1, 1): every other cell pops 0.05 s per step from there.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_TRUE(clock.times.count({x, y})) << GridPoint{x, y}.ToString();
    const float one = clock.times.at({2, 1});
    // From (1, 1), (2, 1) is one step, (4, 1) three and (4, 0) four. Against (2, 1) that gives 2 *
    // 0.05 = 0.1 s and 3 * 0.05 = 0.15 s.
    EXPECT_NEAR(clock.times.at({4, 1}) - one, 0.1f, 0.02f);
    EXPECT_NEAR(clock.times.at({4, 0}) - one, 0.15f, 0.02f);
}

}  // namespace
}  // namespace ControlTest
