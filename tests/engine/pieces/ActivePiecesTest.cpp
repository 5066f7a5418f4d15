// The pieces that act once the board has settled: tractors fill from pops of their colour and drive their line,
// guns shoot rays up to the first blocker and pop themselves after two shots, rocket baskets throw bombs and leave,
// duplicators recolour plain tokens and start again, and the creature leaves once carpet reaches it.
#include <gtest/gtest.h>

#include "engine/core/CellController.h"
#include "engine/core/SimpleToken.h"
#include "engine/pieces/BlackieOnCarpet.h"
#include "engine/pieces/ColoredTractorToken.h"
#include "engine/pieces/GunToken.h"
#include "engine/pieces/RocketBasket.h"
#include "tests/engine/pieces/BlockPieceScene.h"

namespace PiecesTest {
namespace {

using M3::BlackieOnCarpet;
using M3::ColoredTractorToken;
using M3::DuplicatorToken;
using M3::GunToken;
using M3::RocketBasket;

using TractorTest = BlockPieceTest;
using GunTest = BlockPieceTest;
using ThrowerTest = BlockPieceTest;
using CreatureTest = BlockPieceTest;

// Rows are written from the top down, so the first string is y = 3 and the last is y = 0: the 'R'
// of "BGPRY" stands at (3, 3) and the 'R' of "RYBGP" at (0, 2). The coordinates in the tests below
// depend on this order.
const std::vector<std::string> kRows{"BGPRY", "RYBGP", "GPYBR", "YBRGP"};

// Copies the set in its own iteration order, so a comparison checks the order of the cells as well
// as which cells they are.
std::vector<GridPoint> Points(const M3::AbstractToken::OrderedSet<GridPoint>& set) {
    return {set.begin(), set.end()};
}

TEST_F(TractorTest, TwoTractorsOfAColourFillFromTheSamePopsAndBothDriveInOneSettledStep) {
    s.Board(kRows);
    auto* up = s.Put<ColoredTractorToken>({0, 0});
    auto* right = s.Put<ColoredTractorToken>({4, 3});
    for (auto* tractor : {up, right}) {
        tractor->SetColor(TokenColor::Red);
        tractor->SetIntValue(2);
    }
    right->Rotate();  // East: right at the edge, zero cells
    right->Rotate();  // South
    // Cells are listed outward from the tractor without its own: from (0, 0) up to y = 3, and from
    // (4, 3) down to y = 0. The two lines share no cell, so neither tractor stands in the other's
    // path.
    EXPECT_EQ(Points(up->GetPoints()), (std::vector<GridPoint>{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(Points(right->GetPoints()), (std::vector<GridPoint>{{4, 2}, {4, 1}, {4, 0}}));
    // Three red tokens pop in one request: both fill to 2 and no further.
    s.PopCells({{3, 3}, {0, 2}, {3, 0}});
    s.scene.Advance(0.3f);
    EXPECT_EQ(up->Value(), 2);
    EXPECT_EQ(right->Value(), 2);
    // The values have to be read before this call, since settling sets the full tractors off.
    // Afterwards their pointers serve for identity checks alone.
    ASSERT_TRUE(s.Settle());
    EXPECT_FALSE(s.scene.board->ContainsTokenV2(up));
    EXPECT_FALSE(s.scene.board->ContainsTokenV2(right));
    EXPECT_EQ(s.RequestsHostedBy(up), 1);
    EXPECT_EQ(s.RequestsHostedBy(right), 1);
}

// A maxValue of 0 counts as not given and comes back as 10, while 1 is raised to 2. A rotation of
// 7 comes back as 3.
TEST_F(TractorTest, ArgumentsRoundTripAndAZeroMaximumKeepsTheDefault) {
    ExpectArgsRoundTrip(s, {{"ColoredTractorToken", Ints(R"({"color":3,"rotation":1,"maxValue":4})"),
                             Ints(R"({"color":3,"rotation":1,"maxValue":4})"), 0},
                            {"ColoredTractorToken", Ints(R"({"color":2,"rotation":2,"maxValue":0})"),
                             Ints(R"({"color":2,"rotation":2,"maxValue":10})"), 0},
                            {"ColoredTractorToken", Ints(R"({"color":2,"rotation":7,"maxValue":1})"),
                             Ints(R"({"color":2,"rotation":3,"maxValue":2})"), 1}});
}

// One column per case, top cell first. With "n" as the second of four strings the nut stands at y
// = 2, so the ray is (0, 1), (0, 2) and leaves out (0, 3).
struct RayCase {
    const char* name;
    std::vector<std::string> rows;  // the gun at (0, 0) shoots up
    // Expected cells in shooting order, without the gun's own cell. A blocker that can be hit is
    // the last entry; a hidden cell is not listed at all.
    std::vector<GridPoint> ray;
};

TEST_F(GunTest, TheRayRunsToTheFirstStillBlockerAndTakesIt) {
    const RayCase cases[] = {
        {"plain tokens to the edge", {"B", "R", "G", "Y"}, {{0, 1}, {0, 2}, {0, 3}}},
        {"a nut stops it and is hit", {"B", "n", "G", "Y"}, {{0, 1}, {0, 2}}},
        {"a bomb stops it and is hit", {"B", "4", "G", "Y"}, {{0, 1}, {0, 2}}},
        {"a hidden cell ends it", {"B", "#", "G", "Y"}, {{0, 1}}},
        {"an empty cell is taken", {"B", "R", ".", "Y"}, {{0, 1}, {0, 2}, {0, 3}}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board(c.rows);
        auto* gun = s.Put<GunToken>({0, 0});
        gun->_rotation = 2;
        EXPECT_EQ(Points(gun->GetPoints()), c.ray);
        // The cached count is compared after GetPoints has run and must agree with the ray just
        // returned.
        EXPECT_EQ(gun->_cachedVictimsCount, static_cast<int>(c.ray.size()));
    }
}

// The bomb is marked as moving in both passes and only the lock differs. Unlike the still bomb in
// the ray table, it never ends the ray: (0, 3) is reached either way, and the lock decides whether
// (0, 2) is among the victims.
TEST_F(GunTest, TheRayPassesOverALockedFallingBombAndTakesAnUnlockedOne) {
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        s.Board({"B", "4", "G", "Y"});
        auto* gun = s.Put<GunToken>({0, 0});
        gun->_rotation = 2;
        AbstractToken* bomb = s.At({0, 2});
        auto* lockable = dynamic_cast<Ctl::IBombLockable*>(bomb);
        ASSERT_NE(lockable, nullptr);
        lockable->SetBombLocked(locked);
        s.scene.board->MarkAsMoving(bomb, "falling");
        const auto ray = Points(gun->GetPoints());
        EXPECT_EQ(std::find(ray.begin(), ray.end(), GridPoint{0, 2}) != ray.end(), !locked);
        EXPECT_EQ(ray.back(), (GridPoint{0, 3}));
        // The moving mark and the lock are undone so that no pass leaves them behind when the next
        // one builds its board.
        s.scene.board->ClearMovingMark(bomb, "landed");
        lockable->SetBombLocked(false);
    }
}

TEST_F(GunTest, TwoHitsInOneStepShootOnceAndTheSecondShotPopsTheGunAlone) {
    s.Board(kRows);
    auto* gun = s.Put<GunToken>({2, 1});
    s.PopCells({{1, 1}, {3, 1}});  // both sides of the gun in one request
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(gun->_charges, 1);
    // Two neighbours were popped, yet one request is led by the gun: hits that arrive in the same
    // step merge into a single shot.
    EXPECT_EQ(s.RequestsHostedBy(gun), 1);
    ASSERT_TRUE(s.Hit({{1, 1}}));
    EXPECT_FALSE(s.scene.board->ContainsTokenV2(gun));
    // The recorded requests add up over the whole test, so 2 here means one shot per settled step.
    EXPECT_EQ(s.RequestsHostedBy(gun), 2);
    ASSERT_EQ(s.RequestsPopping(gun), 1);
    for (const auto& request : s.pops)
        if (request->tokens.Contains(gun)) EXPECT_EQ(request->tokens.Count(), 1u) << "its own pop holds only the gun";
}

TEST_F(ThrowerTest, ABasketCountsEveryHitThrowsUpToThreeBombsAndLeaves) {
    s.Board(kRows);
    auto* basket = s.Put<RocketBasket>({2, 1});
    // Four pops beside it before the board settles count four hits and queue it once; the fourth takes the timer
    // below zero.
    for (GridPoint p : {GridPoint{1, 1}, GridPoint{3, 1}, GridPoint{2, 2}, GridPoint{2, 0}}) {
        // Waits at most 60 steps of 0.02 s, 1.2 s in all, until the basket and the token at p are
        // at rest. The cell may be empty, hence the null check before IsMoving.
        for (int i = 0; i < 60 && (basket->IsMoving() || (s.At(p) && s.At(p)->IsMoving())); ++i) s.scene.Advance(0.02f);
        s.PopCells({p});
    }
    for (int i = 0; i < 60 && basket->IsMoving(); ++i) s.scene.Advance(0.02f);
    // Each of the four hits takes one off the timer, which therefore passes 0 on its way to -1.
    // The basket must not be queued again for the extra hit.
    EXPECT_EQ(basket->_timer, -1);
    // The queue has to be looked at before Settle, which activates the basket and removes it from
    // the board.
    EXPECT_EQ(s.Core().ReadyToActivateTokens.Count(), 1u);
    ASSERT_TRUE(s.Settle());
    EXPECT_FALSE(s.scene.board->ContainsTokenV2(basket));
    EXPECT_EQ(s.CountKind("BombMatch4"), 0) << "the thrown bombs went off where they landed";
    EXPECT_GE(s.RequestsHostedBy(nullptr), 1);
}

// Counts plain tokens only. The duplicator carries the same colour, and the sums in the test below
// rely on it being left out.
int PlainOf(const PieceScene& s, TokenColor color) {
    int n = 0;
    for (const auto& [p, t] : s.scene.board->Tokens()) n += M3::Is<M3::SimpleToken>(t) && t->Color() == color;
    return n;
}

TEST_F(ThrowerTest, ADuplicatorRecoloursOnlyOtherColoursAndStartsAgain) {
    for (const char* board : {"mixed", "only its colour"}) {
        SCOPED_TRACE(board);
        s.Board(std::string(board) == "mixed" ? kRows : std::vector<std::string>{"GGGGG", "GGGGG", "GGGGG", "GGGGG"});
        auto* duplicator = s.Put<DuplicatorToken>({2, 1});
        M3::JsonArgs args;
        args.ints.insert_or_assign("dupColor", static_cast<int>(TokenColor::Green));
        duplicator->LoadArgs(&args);
        EXPECT_EQ(duplicator->Color(), TokenColor::Green);
        EXPECT_FALSE(duplicator->IsReadyForMatching()) << "its colour keeps the refill off it, no run takes it";
        const int before = PlainOf(s, TokenColor::Green);
        // The board has 20 cells and the duplicator fills one, which leaves 19 plain tokens. On
        // the mixed board 4 are green and 15 are not, so 8 are green afterwards; on the green
        // board all 19 match already and nothing changes.
        const int others = 19 - before;
        duplicator->_timer = 0;
        // Activate is called directly, without the hits that would run the timer down. The greens
        // are counted before Settle, because pops and refills would change their number.
        duplicator->Activate();
        EXPECT_EQ(PlainOf(s, TokenColor::Green), before + std::min(4, others));
        EXPECT_EQ(duplicator->_timer, 3);
        ASSERT_TRUE(s.Settle());
        EXPECT_TRUE(s.scene.board->ContainsTokenV2(duplicator));
    }
    EXPECT_FLOAT_EQ(DuplicatorToken::FlightSeconds(4), 0.9f);
}

TEST_F(CreatureTest, CarpetBesideTheCreatureBringsItOnceAndItsCellKeepsTheCarpet) {
    s.Board(kRows);
    auto* creature = s.Put<BlackieOnCarpet>({2, 1});
    s.AddGoal(PuzzleTargetType::BlackieOnCarpet, 1);
    // Queued twice in one cascade, it arrives once.
    s.Core().ReadyToActivateTokens.Add(creature);
    // The second call must find the arrival already done; otherwise the goal would be counted
    // twice.
    creature->Activate();
    creature->Activate();
    EXPECT_EQ(s.Counted(PuzzleTargetType::BlackieOnCarpet), 1);
    // The test lays no carpet itself, yet the creature's cell must hold level 1 once it has
    // arrived.
    EXPECT_EQ((*s.scene.board->GetCell({2, 1}))["Carpet"], 1);
    // The entry added by hand is taken out so that settling does not activate the creature again.
    s.Core().ReadyToActivateTokens.Clear();
    ASSERT_TRUE(s.Settle());
    EXPECT_NE(s.At({2, 1}), nullptr) << "the cell is filled from above";
}

TEST_F(CreatureTest, TheCreaturesGoalTakesThePlaceOfACarpetGoal) {
    s.Board(kRows);
    s.AddGoal(PuzzleTargetType::Carpet, 5);
    auto* creature = s.Put<BlackieOnCarpet>({2, 1});
    creature->UpdateTarget();
    bool carpet = false, blackie = false;
    // Looks through all goals, so the check does not depend on where the new goal is placed in the
    // list.
    for (const auto& goal : s.Core().targets) {
        carpet |= goal->Type() == PuzzleTargetType::Carpet;
        blackie |= goal->Type() == PuzzleTargetType::BlackieOnCarpet;
    }
    EXPECT_TRUE(blackie);
    EXPECT_FALSE(carpet);
}

}  // namespace
}  // namespace PiecesTest

namespace PiecesTest {
namespace {

// A gun rotation of 5 comes back as 3, so it is held at the upper limit and not wrapped round to
// 1. A duplicator without a dupColor takes 6.
TEST_F(GunTest, LevelRecordsOfTheBlockAndActivePiecesRoundTrip) {
    ExpectArgsRoundTrip(s, {{"GunToken", Ints(R"({"rotation":3})"), Ints(R"({"rotation":3})"), 0},
                            {"GunToken", Ints(R"({"rotation":5})"), Ints(R"({"rotation":3})"), 1},
                            {"DuplicatorToken", Ints(R"({"dupColor":2})"), Ints(R"({"dupColor":2})"), 0},
                            {"DuplicatorToken", Ints("{}"), Ints(R"({"dupColor":6})"), 0},
                            // The kinds that keep nothing of their own start afresh on every load.
                            {"RocketBasket", Ints("{}"), "null", 0},
                            {"BlackieOnCarpet", Ints("{}"), "null", 0},
                            {"BoomBox", Ints("{}"), "null", 0},
                            {"BagOfLeaves", Ints("{}"), "null", 0},
                            {"Cooler", Ints("{}"), "null", 0}});
}

}  // namespace
}  // namespace PiecesTest
