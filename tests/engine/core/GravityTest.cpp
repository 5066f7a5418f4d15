// Straight falls and refills driven by the engine loop: walk orders, move durations, spawn points, fixed cells,
// walls, the hooks the board mechanics answer, and the refill kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GravitySceneFixture.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleValues.h"

namespace GravityTest {
namespace {

// Frame step of the tests that measure durations. It has to stay small: kSlack becomes 0.008, well
// under the 0.034 that separates the plain cell time 0.187 from the shortened 0.15334.
constexpr float kFrame = 0.004f;
// A move's mark and its clearing are seen at frame starts, so a measured duration is short by up to one frame.
constexpr float kSlack = 2.0f * kFrame;

// The scene starts without a board and every test loads its own, so hooks that must already answer
// during the load can be subscribed first.
class GravityFallTest : public ::testing::Test {
protected:
    GravityScene<> s;
};

// Both ends are included and the order is bottom to top. Empty cells stay in the list as null, so
// comparing two results also compares where the gaps are.
std::vector<AbstractToken*> Column(const GravityScene<>& s, int x, int fromRow, int toRow) {
    std::vector<AbstractToken*> out;
    for (int y = fromRow; y <= toRow; ++y) out.push_back(s.At(x, y));
    return out;
}

TEST_F(GravityFallTest, AColumnWithItsBottomEmptiedFallsInOrderThenRefillsFromStackedSpawnPoints) {
    s.Load(1, 9);
    s.UseFrames(kFrame);
    const std::vector<AbstractToken*> resting = Column(s, 0, 3, 8);
    s.Pop({{0, 0}, {0, 1}, {0, 2}});
    s.Frame();

    // Six resting tokens from rows 3 to 8 and three new ones are all started within a single
    // frame. The call order is the walk order, from the lowest token up, with the refill last.
    ASSERT_EQ(s.gravity->calls.size(), 9u) << s.Picture();
    for (int i = 0; i < 6; ++i) {
        const MoveCall& c = s.gravity->calls[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.token, resting[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(c.from, (GridPoint{0, 3 + i}));
        EXPECT_EQ(c.direction, GridPoint::S);
        EXPECT_EQ(c.distance, 3);
        EXPECT_EQ(c.order, i);
        EXPECT_FALSE(c.incTopStack);
        EXPECT_EQ(c.token->Point, (GridPoint{0, i})) << "registered at its landing cell at once";
    }
    // New tokens start at rows 9, 10 and 11 and each falls 3 cells, to rows 6, 7 and 8. Stacking
    // the starts gives every token of the column the same distance, and so the same duration.
    for (int i = 0; i < 3; ++i) {
        const MoveCall& c = s.gravity->calls[static_cast<std::size_t>(6 + i)];
        EXPECT_EQ(c.from, (GridPoint{0, 9 + i})) << "spawned " << i + 1 << " cells above the top";
        EXPECT_EQ(c.distance, 3);
        EXPECT_EQ(c.order, 6 + i);
        EXPECT_TRUE(c.incTopStack);
        EXPECT_EQ(c.token->Point, (GridPoint{0, 6 + i}));
    }
    // The counter holds the refill tokens still on their way in. It must be back at 0 after
    // settling, or the next refill of this column would start too high.
    EXPECT_EQ(s.gravity->TEST_TopStack[0], 3);
    EXPECT_EQ(s.scene.board->movingTokens.Count(), 9);

    ASSERT_TRUE(s.Settle());
    // One duration per token proves that the gap was crossed in one move and not in steps. The
    // time per cell is 0.187 x 0.82 = 0.15334, which makes 0.46002 for three cells.
    for (const MoveCall& c : s.gravity->calls) {
        const std::vector<float> durations = s.log->Durations(c.token);
        ASSERT_EQ(durations.size(), 1u);
        EXPECT_NEAR(durations[0], 3 * 0.15334f, kSlack);
    }
    EXPECT_EQ(Column(s, 0, 0, 5), resting) << "the fallen tokens kept their order";
    EXPECT_EQ(s.gravity->TEST_TopStack[0], 0);
    for (int y = 0; y < 9; ++y) {
        AbstractToken* t = s.At(0, y);
        ASSERT_NE(t, nullptr) << y;
        EXPECT_FALSE(t->IsMoving());
        // Grid position and drawn position are kept separately, so a finished move has to leave
        // the node exactly on the mapped point of its cell.
        const Platform::Vec3 drawn = t->Node().LocalPosition();
        const Platform::Vec3 cell = s.gravity->TEST_Map[GridPoint{0, y}];
        EXPECT_NEAR(drawn.x, cell.x, 1e-3f);
        EXPECT_NEAR(drawn.y, cell.y, 1e-3f) << "drawn where it is registered";
    }
}

struct DurationCase {
    float cellTime;
    int gap;
    float seconds;  // one move across the whole gap
};

class GravityDurationTest : public ::testing::TestWithParam<DurationCase> {
protected:
    GravityScene<> s;
};

// The column is one cell higher than the gap, so a single token rests on top and the refill
// supplies the others. All of them fall exactly the gap, which lets one expected duration serve
// every call.
TEST_P(GravityDurationTest, AFallAcrossTheGapTakesTheShortenedCellTimeNeverBelowItsFloor) {
    const DurationCase& c = GetParam();
    s.Load(1, c.gap + 1, {}, true, c.cellTime);
    s.UseFrames(kFrame);
    std::vector<GridPoint> gap;
    for (int y = 0; y < c.gap; ++y) gap.push_back({0, y});
    s.Pop(gap);
    ASSERT_TRUE(s.Settle());
    ASSERT_EQ(s.gravity->calls.size(), static_cast<std::size_t>(c.gap + 1)) << "one resting token, then the refill";
    for (const MoveCall& call : s.gravity->calls) {
        const std::vector<float> durations = s.log->Durations(call.token);
        ASSERT_EQ(durations.size(), 1u);
        EXPECT_NEAR(durations[0], c.seconds, kSlack) << "cell time " << c.cellTime << ", gap " << c.gap;
    }
}

// The expected factors drop by 0.09 for each cell after the first: 1 for one cell, 0.91 for two,
// 0.82 for three, 0.73 for four. The floor scales with the cell time, so for 0.15 it is 0.12032,
// and four cells use it because 0.15 x 0.73 = 0.1095 lies below.
INSTANTIATE_TEST_SUITE_P(CellTimes, GravityDurationTest,
                         ::testing::Values(DurationCase{0.187f, 1, 0.187f},         // one cell: the plain cell time
                                           DurationCase{0.187f, 3, 0.46002f},       // 0.187 x 0.82 per cell
                                           DurationCase{0.187f, 4, 0.6f},           // 0.1365 is below the floor 0.15
                                           DurationCase{0.187f, 6, 0.9f},           // the floor again
                                           DurationCase{0.15f, 2, 0.273f},          // 0.15 x 0.91 per cell
                                           DurationCase{0.15f, 4, 4 * 0.12032f}));  // floor 0.15 / 0.187 x 0.15

// With long moves off, each step is a move of distance 1 and takes the full 0.187. The shortening
// for longer gaps never applies, so the token needs 0.561 for three cells where one long move
// takes 0.46.
TEST_F(GravityFallTest, WithoutLongMovesAGapClosesInOneCellStepsOfTheCellTime) {
    s.Load(1, 4, {}, false);
    s.UseFrames(kFrame);
    AbstractToken* top = s.At(0, 3);
    s.Pop({{0, 0}, {0, 1}, {0, 2}});
    ASSERT_TRUE(s.Settle());

    EXPECT_EQ(s.log->Targets(top), (std::vector<GridPoint>{{0, 2}, {0, 1}, {0, 0}}));
    const std::vector<float> durations = s.log->Durations(top);
    ASSERT_EQ(durations.size(), 3u);
    for (float d : durations) EXPECT_NEAR(d, 0.187f, kSlack);
    EXPECT_EQ(s.At(0, 0), top);
    for (int y = 0; y < 4; ++y) EXPECT_NE(s.At(0, y), nullptr) << s.Picture();
    EXPECT_EQ(s.gravity->TEST_TopStack[0], 0);
}

// A one-column board with a blocker at row 3 and the three cells below it emptied.
struct BlockerCase {
    const char* name;
    bool hiddenBlocker;  // else a crate token
    bool emitterBelow;   // a productive cell right below the blocker
    // Expected state of all three emptied cells once the board has settled.
    bool refilled;
};

class GravityBlockerTest : public ::testing::TestWithParam<BlockerCase> {
protected:
    GravityScene<> s;
};

TEST_P(GravityBlockerTest, TokensAboveAFixedCellStayAndTheCellsBelowFillOnlyFromAnEmitter) {
    const BlockerCase& c = GetParam();
    const GridPoint blocker{0, 3};
    // A hidden cell is part of the board layout and has to be given to the load, while a crate is
    // a token level that can be set on the loaded board.
    s.Load(1, 7, c.hiddenBlocker ? std::set<GridPoint>{blocker} : std::set<GridPoint>{});
    if (!c.hiddenBlocker) s.At(0, 3)->SetLevel("Crate", 1);
    if (c.emitterBelow) s.Cell(0, 2)->SetLevel("ProductiveCell", 1);
    const std::vector<AbstractToken*> above = Column(s, 0, 4, 6);
    s.Pop({{0, 0}, {0, 1}, {0, 2}});
    // Settling succeeds even where the three cells remain empty, so it means that nothing moves
    // any more and not that the column is full.
    ASSERT_TRUE(s.Settle());

    EXPECT_EQ(Column(s, 0, 4, 6), above) << s.Picture();
    for (int y = 0; y < 3; ++y) EXPECT_EQ(s.At(0, y) != nullptr, c.refilled) << "row " << y << "\n" << s.Picture();
    for (const MoveCall& call : s.gravity->calls) EXPECT_LT(call.token->Point.y, 3) << "nothing fell past row 3";
}

INSTANTIATE_TEST_SUITE_P(Blockers, GravityBlockerTest,
                         ::testing::Values(BlockerCase{"Crate", false, false, false},
                                           BlockerCase{"Hidden", true, false, false},
                                           BlockerCase{"HiddenOverEmitter", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GravityFallTest, TokensAboveAWallStayWhileTheCellsBelowItAreEmpty) {
    // The wall feature's answer: a wall on the cell's South side closes it.
    M3Gravity::SubscribeBorderBelow(&Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode::OnBorderBelowEvent);
    s.Load(1, 5);
    // The wall between rows 1 and 2 is entered on both cells, South bit 2 above and North bit 1
    // below. Using |= keeps walls the cells may already have.
    s.Cell(0, 2)->BorderMask |= 2;
    s.Cell(0, 1)->BorderMask |= 1;
    const std::vector<AbstractToken*> above = Column(s, 0, 2, 4);
    s.Pop({{0, 0}, {0, 1}});
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(Column(s, 0, 2, 4), above);
    EXPECT_EQ(s.At(0, 0), nullptr);
    EXPECT_EQ(s.At(0, 1), nullptr);
    // No move at all is expected: the tokens above the wall have no free cell to fall to, the top
    // is full and asks for no refill, and the cells below are cut off from both.
    EXPECT_TRUE(s.gravity->calls.empty());
}

TEST_F(GravityFallTest, AnExitCellIsSkippedByTheWalkAndATokenTheHooksCallHollowIsFallenThrough) {
    // Row 0 is an exit (answered, so it neither counts as empty nor blocks); the token at row 2 lets others
    // through (both hollow questions answered, as grass does).
    AbstractToken* passable = nullptr;
    M3Gravity::SubscribeTokenExit([](M3Gravity::EventResponse& r, AbstractToken*, CellController* cell, GridPoint) {
        if (cell->Point == GridPoint{0, 0}) r.success = true;
    });
    // The lambdas capture passable by reference because the token exists only after the load,
    // while the hooks are subscribed before it.
    M3Gravity::SubscribeHollowBelow([&](M3Gravity::EventResponse& r, AbstractToken* t, CellController*) {
        // The null check matters while passable is still null: without it a question about a null
        // token would compare equal and be answered as hollow.
        if (t && t == passable) r.success = true;
    });
    M3Gravity::SubscribeTokenHollow([&](M3Gravity::EventResponse& r, AbstractToken* t) {
        if (t && t == passable) r.success = true;
    });
    s.Load(1, 6);
    passable = s.At(0, 2);
    // This token goes from row 3 to row 1, crossing the passable token at row 2. Row 0 is empty as
    // well, but as an exit it is no landing place.
    AbstractToken* above = s.At(0, 3);
    s.Pop({{0, 0}, {0, 1}});
    ASSERT_TRUE(s.Settle());

    EXPECT_EQ(s.At(0, 0), nullptr) << "the exit cell was not filled\n" << s.Picture();
    EXPECT_EQ(s.At(0, 2), passable) << "the passable token did not move";
    EXPECT_EQ(s.At(0, 1), above) << "the token above fell through it";
    for (int y = 1; y < 6; ++y) EXPECT_NE(s.At(0, y), nullptr) << s.Picture();
}

TEST_F(GravityFallTest, ATeleportedTopIsFedThroughTheTeleportInsteadOfANewToken) {
    struct Call {
        CellController* top;
        int distance;
        int order;
        GridPoint spawn;
    };
    std::vector<Call> teleported;
    // Row 3 is the top row of the 4-row board, so the top cells of both columns answer as
    // teleported. Only column 0 is popped, and only it may ask.
    M3Gravity::SubscribeHasTeleportMechanic([](bool& answer, CellController* cell) { answer = cell->Point.y == 3; });
    M3Gravity::SubscribeTeleportation([&](CellController* top, int distance, int order, GridPoint spawn) {
        teleported.push_back({top, distance, order, spawn});
    });
    int added = 0;
    s.scene.core->TopTokenAddedEvent.Subscribe([&](const std::string&, AbstractToken*) { ++added; });
    s.Load(2, 4);
    s.Pop({{0, 0}, {0, 1}});
    s.Frame();

    ASSERT_EQ(teleported.size(), 2u);
    // The two resting tokens take orders 0 and 1, so the requests carry 2 and 3. An ordinary
    // refill would start its second token one row higher, at (0, 5), but here no token enters the
    // top stack and both requests name (0, 4).
    for (int i = 0; i < 2; ++i) {
        const Call& c = teleported[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.top, s.Cell(0, 3));
        EXPECT_EQ(c.distance, 2);
        EXPECT_EQ(c.order, 2 + i) << "after the two resting tokens of the column";
        EXPECT_EQ(c.spawn, (GridPoint{0, 4})) << "nothing flies in, so both ask at the first spawn point";
    }
    EXPECT_EQ(added, 0);
}

// Hands out "BombMatch4" (a plain token's template) to show which kind the refill asked for.
class BombMakingControl : public CoreTest::TestControl {
public:
    Quorvane::Match3::Control::TokenMakerList TokenMakers() override {
        // The maker returns the plain template under another name. The reported kind then shows
        // what was asked for, while the token itself behaves like a plain one during the fall.
        return {{"BombMatch4", [] { return Quorvane::Match3::CellMechanicNode::Instance()->SimpleToken; }}};
    }
};

// One refill with the state of the level, the names the two hooks write and the kind that must be
// reported for the new token.
struct KindCase {
    const char* name;
    bool complete;
    const char* byTopCell;
    const char* byMechanic;
    const char* made;
};

class GravityKindTest : public ::testing::TestWithParam<KindCase> {
protected:
    // The factory is process-wide: later tests must not see this control's maker.
    void TearDown() override { M3Templates::Instance().ResetMergedMakers(); }
    GravityScene<> s;
};

TEST_P(GravityKindTest, TheRefillKindComesFromTheWeightsThenTheTopCellThenTheBoardWideMechanic) {
    const KindCase& c = GetParam();
    auto* control = s.scene.coreObject->AddComponent<BombMakingControl>();
    s.scene.core->control = control;
    // The reset follows the change of control and precedes the load, because the process-wide
    // factory may still hold the makers merged for an earlier control.
    M3Templates::Instance().ResetMergedMakers();
    std::vector<GridPoint> askedAt;
    M3Gravity::SubscribeDefineNewTokenNameBasedOnTopCell(
        [&](std::string& name, CellController*) { name = c.byTopCell; });
    // This hook writes its name after recording the spawn point, so one test run shows both that
    // it was asked and whether its answer won.
    M3Gravity::SubscribeDefineNewTokenNameBasedOnGlobalMechanic([&](std::string& name, GridPoint spawn) {
        askedAt.push_back(spawn);
        name = c.byMechanic;
    });
    std::vector<std::string> kinds;
    s.scene.core->TopTokenAddedEvent.Subscribe([&](const std::string& kind, AbstractToken*) { kinds.push_back(kind); });
    s.Load(1, 3);
    s.scene.core->PuzzleValues()->IsComplete = c.complete;
    // Popping only the top cell of the column needs exactly one new token and moves no resting
    // one, so one kind and one question are expected.
    s.Pop({{0, 2}});
    ASSERT_TRUE(s.Settle());

    EXPECT_EQ(kinds, std::vector<std::string>{c.made});
    EXPECT_EQ(askedAt, std::vector<GridPoint>{GridPoint(0, 3)}) << "asked at the spawn point above the top";
    EXPECT_NE(s.At(0, 2), nullptr);
}

// Completion suppresses the bomb named by the top cell but not the one named by the board-wide
// mechanic. For a name without a template the event reports the plain kind that was really made,
// not the name requested.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GravityKindTest,
    ::testing::Values(KindCase{"Weighted", false, "", "", "SimpleToken"},
                      KindCase{"Generator", false, "BombMatch4", "", "BombMatch4"},
                      KindCase{"NoBombsOnceComplete", true, "BombMatch4", "", "SimpleToken"},
                      KindCase{"MechanicOverridesAll", true, "BombMatch4", "BombMatch4", "BombMatch4"},
                      KindCase{"KindWithoutTemplateGivesAPlainToken", false, "NoSuchToken", "", "SimpleToken"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GravityFallTest, TwoRefillsOfOneColumnInOneStepStartAtDistinctSpawnPointsAboveEachOther) {
    // Row 4 hidden over a productive cell: the lower part refills through the emitter, the top part from above;
    // both count in the one top stack of the column, so no new token starts where another one is.
    s.Load(1, 9, {{0, 4}});
    s.Cell(0, 3)->SetLevel("ProductiveCell", 1);
    std::vector<GridPoint> spawns;
    // The point is copied while the event runs, when it still names the spawn point. Once the move
    // has started, the token is registered at its landing cell and the spawn point can no longer
    // be read from it.
    s.scene.core->TopTokenAddedEvent.Subscribe(
        [&](const std::string&, AbstractToken* t) { spawns.push_back(t->Point); });
    s.Pop({{0, 0}, {0, 1}, {0, 7}, {0, 8}});
    s.Frame();
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0], (GridPoint{0, 4})) << "right above the emitter";
    // The top row is 8, so an empty stack would give row 9. The token from the emitter already
    // counts as one, which raises the start to row 10.
    EXPECT_EQ(spawns[1], (GridPoint{0, 10})) << "above the top, one higher for the token already coming in";
    EXPECT_EQ(s.gravity->TEST_TopStack[0], 2);

    ASSERT_TRUE(s.Settle());
    // A token may enter the top stack only once. Counting it again on a later move would leave the
    // counter above 0 after the column has settled.
    std::set<const AbstractToken*> seen;
    for (const MoveCall& c : s.gravity->calls)
        if (c.incTopStack) EXPECT_TRUE(seen.insert(c.token).second);
    for (int y = 0; y < 9; ++y)
        if (y != 4) EXPECT_NE(s.At(0, y), nullptr) << y << "\n" << s.Picture();
    EXPECT_EQ(s.gravity->TEST_TopStack[0], 0);
}

TEST_F(GravityFallTest, TheLastLandingMarksEveryColumnAndAFreshLevelStartsUnmarked) {
    s.Load(3, 3);
    for (int x = 0; x < 3; ++x) {
        EXPECT_FALSE(s.gravity->IsColumnMarkedForFallDown(x));
        EXPECT_FALSE(s.gravity->IsColumnMarkedForDiagSlide(x));
        EXPECT_EQ(s.gravity->TEST_TopStack[x], 0);
    }
    // Only column 1 is disturbed, so marks found later on columns 0 and 2 come from the landing
    // and not from the pop.
    s.Pop({{1, 0}, {1, 1}});
    s.Frame();
    ASSERT_FALSE(s.scene.board->movingTokens.Empty());
    std::vector<int> markedAtLastLanding;
    s.scene.engine->RunUntil(
        [&] {
            // The marks are collected inside the condition, in the first frame without moving
            // tokens. Reading them after another step could miss them, since that step may already
            // have used them up.
            if (!s.scene.board->movingTokens.Empty()) return false;
            for (int x = 0; x < 3; ++x)
                if (s.gravity->IsColumnMarkedForFallDown(x)) markedAtLastLanding.push_back(x);
            return true;
        },
        5.0f);
    EXPECT_EQ(markedAtLastLanding, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s.gravity->someValue->Value(), 0);
}

TEST_F(GravityFallTest, AMoveOntoATakenOrMissingCellOrOfAMovingTokenChangesNothing) {
    s.Load(1, 3);
    AbstractToken* bottom = s.At(0, 0);
    AbstractToken* middle = s.At(0, 1);
    // The capture has to exist before the two refused moves, because both are recognised by the
    // messages they log.
    Platform::LogCapture capture;
    // Row 0 is taken, so the middle token has no landing cell; the bottom token would go to row
    // -1, which is not on the board. Both must stay registered where they are and must not be
    // listed as moving.
    s.gravity->MoveInDirection(middle, GridPoint::S, 1, 0, false, {}, false);
    s.gravity->MoveInDirection(bottom, GridPoint::S, 1, 0, false, {}, false);
    EXPECT_EQ(s.At(0, 0), bottom);
    EXPECT_EQ(s.At(0, 1), middle);
    EXPECT_TRUE(s.scene.board->movingTokens.Empty());
    EXPECT_TRUE(capture.Contains("WOW?? (Tokens)"));
    EXPECT_TRUE(capture.Contains("WOW?? (Cells)"));

    // Popping the bottom token frees the cell below the middle one, so the first call now starts a
    // real move. The repeat comes while that move is running and must not add a second target.
    s.Pop({{0, 0}});
    s.gravity->calls.clear();
    s.gravity->MoveInDirection(middle, GridPoint::S, 1, 0, false, {}, false);
    ASSERT_TRUE(middle->IsMoving());
    s.gravity->MoveInDirection(middle, GridPoint::S, 1, 0, false, {}, false);
    EXPECT_EQ(s.log->Targets(middle).size(), 1u) << "a moving token is not moved again";
}

}  // namespace
}  // namespace GravityTest
