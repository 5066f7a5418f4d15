// The board mechanics as the wired board scene runs them: walls, water, teleports, ivy, carpet and the tile shine,
// each loaded from a small level document so that only the product's own nodes answer the core and the gravity.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/PopContext.h"
#include "engine/core/PuzzleValues.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/IvyMechanicNode.h"
#include "engine/mechanics/TileMechanicNode.h"
#include "engine/mechanics/TopCoverMechanicNode.h"
#include "engine/pieces/BobberBehaviour.h"
#include "engine/pieces/GlassBlockToken.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/SpriteView.h"
#include "platform/loop/Engine.h"

namespace CoreTest {
namespace {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::CellController;
using Quorvane::Match3::CellDividersMechanic;
using Quorvane::Match3::IvyMechanicNode;
using Quorvane::Match3::TileMechanicNode;
using Quorvane::Match3::Control::PopContext;
using Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode;
using Quorvane::Match3::Mechanic::Cell::DividerKey;
using Quorvane::Match3::Mechanic::Cell::TopCoverMechanicNode;

// One cell record with the given mechArgs text.
std::string CellRecord(int x, int y, const std::string& mechArgs) {
    // The mechArgs text is the inside of a JSON object, without its braces. An empty text gives an
    // empty object, so the record then describes a cell without mechanics.
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"args\":{\"mechArgs\":{" + mechArgs +
           "}}}";
}

// Joins records into a "cells" member without outer braces, ready to be inserted into the level
// text. The comma goes before each record but the first, so an empty list gives a valid empty
// array.
std::string Cells(const std::vector<std::string>& records) {
    std::string text = "\"cells\":[";
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
    return text + "]";
}

// Each test loads a small board, starts one action and runs frames until it has ended. Every
// helper that does so empties the queue of match checks afterwards, so leftovers do not reach the
// next action.
class BoardMechanicsTest : public ::testing::Test {
protected:
    // Level texts name pieces such as "GlassBlockToken" by type, so the types have to be
    // registered before a level is loaded.
    BoardMechanicsTest() { Quorvane::Match3::RegisterPieceTypes(); }

    void Load(int width, int height, const std::vector<std::string>& records) {
        ASSERT_TRUE(scene.LoadText("mechanics", PlainLevel(width, height, 20, 0, Cells(records))));
        ASSERT_TRUE(scene.Settle());
        // Match checks queued while the level settled are dropped, so that a test begins with an
        // empty queue.
        scene.core->GoingToPopAttempt.Clear();
    }
    AbstractToken* At(int x, int y) const { return scene.board->GetToken(GridPoint{x, y}); }
    CellController* Cell(int x, int y) const { return scene.board->GetCell(GridPoint{x, y}); }
    // One counted move, then frames until the water's tweens end (the test control leaves match checks queued).
    void Step() {
        scene.core->IncStepImpl();
        // The water needs a moment to start. Without this advance the set of moving tokens could
        // still be empty and the wait below would end before the step had begun.
        scene.Advance(0.1f);
        ASSERT_TRUE(scene.engine->RunUntil([&] { return scene.board->movingTokens.Empty(); }, 5.0f));
        scene.core->GoingToPopAttempt.Clear();
    }
    // Takes tokens off as a pop does, then runs frames until the gravity has nothing left to move.
    void RemoveAndFall(const std::vector<GridPoint>& points) {
        // All the removals and marks are done before a frame runs, so the gravity sees the gaps
        // together.
        for (GridPoint p : points) {
            scene.board->RemoveByPoint(p);
            scene.gravity->MarkColumnForFallDown(p.x);
        }
        // Both conditions are needed: a marked column may not have started moving yet, and a token
        // may still be on its way after its column's mark is gone.
        ASSERT_TRUE(scene.engine->RunUntil(
            [&] {
                for (int x = 0; x < scene.board->Width(); ++x)
                    if (scene.gravity->IsColumnMarkedForFallDown(x) || scene.gravity->IsColumnMarkedForDiagSlide(x))
                        return false;
                return scene.board->movingTokens.Empty();
            },
            5.0f));
        scene.core->GoingToPopAttempt.Clear();
    }
    // A pop request over the tokens of the points, raised for each cell as the pop pipeline does.
    void RaisePops(const std::vector<GridPoint>& points, PopContext& context) {
        // The tokens are collected in a pass of their own, so the first handler already sees the
        // whole request. A cell without a token adds nothing to the context but still gets its
        // event below.
        for (GridPoint p : points)
            if (AbstractToken* t = At(p.x, p.y)) context.tokens.Add(t);
        // The order of the points is the order of the events, which matters to tests where one pop
        // uses up a wall's hit.
        for (GridPoint p : points) CellController::OnPopEvent.Raise(Cell(p.x, p.y), &context);
    }

    BoardScene scene;
};

// ---- walls ---------------------------------------------------------------------------------------------------

TEST_F(BoardMechanicsTest, AWallBelowACellHoldsTheTokensAboveItWhenTheCellBelowEmpties) {
    // Sides are numbered 0 North, 1 East, 2 South, 3 West, so border_2 on (0,1) is the wall
    // between it and (0,0).
    Load(1, 3, {CellRecord(0, 1, R"("CellDividers":{"border_2":2})")});
    AbstractToken* middle = At(0, 1);
    AbstractToken* top = At(0, 2);
    RemoveAndFall({{0, 0}});
    EXPECT_EQ(At(0, 1), middle) << "the wall is the middle token's floor";
    EXPECT_EQ(At(0, 2), top);
    EXPECT_EQ(At(0, 0), nullptr) << "nothing reaches the cell under the wall";
}

TEST_F(BoardMechanicsTest, TheWallTableHoldsPairsInEitherOrderAndMasksBySide) {
    // (1,1) walls its North and East; (1,2) repeats the North wall from its South side; (0,0) walls the edge.
    Load(3, 3,
         {CellRecord(1, 1, R"("CellDividers":{"border_0":0,"border_1":1,"lifeOf_1":1})"),
          CellRecord(1, 2, R"("CellDividers":{"border_2":2})"), CellRecord(0, 0, R"("CellDividers":{"border_3":3})")});
    // Four borders are recorded. The South wall of (1,2) is the North wall of (1,1) again and the
    // wall of (0,0) has no cell behind it, which leaves 4 - 1 - 1 = 2 pairs.
    EXPECT_EQ(CellDividersMechanicNode::DividerKeys.size(), 2u) << "the repeated wall is one pair; the edge wall none";
    EXPECT_TRUE(CellDividersMechanicNode::IsThereBorderBetween({1, 1}, {1, 2}));
    EXPECT_TRUE(CellDividersMechanicNode::IsThereBorderBetween({1, 2}, {1, 1}));
    EXPECT_TRUE(CellDividersMechanicNode::IsThereBorderBetween({2, 1}, {1, 1}));
    EXPECT_FALSE(CellDividersMechanicNode::IsThereBorderBetween({1, 1}, {1, 3})) << "not neighbours";
    // A pair must hash the same in both orders, or a lookup from the far side of a wall would miss
    // it.
    EXPECT_EQ(DividerKey({1, 1}, {2, 1}).Hash(), DividerKey({2, 1}, {1, 1}).Hash());
    // The mask bits do not follow the side numbers of the record: North is 1, South 2, East 4 and
    // West 8. A wall sets a bit in both cells it separates, each from its own side.
    EXPECT_EQ(Cell(1, 1)->BorderMask, 1 | 4) << "North 1, East 4";
    EXPECT_EQ(Cell(1, 2)->BorderMask, 2) << "South 2";
    EXPECT_EQ(Cell(2, 1)->BorderMask, 8) << "West 8";
    EXPECT_EQ(Cell(0, 0)->BorderMask, 0) << "a wall facing the edge blocks nothing";
    auto* upper = Cell(1, 2)->TryGetMechanicByType<CellDividersMechanic>();
    ASSERT_NE(upper, nullptr);
    // One record is left owning the shared wall, so its lives are counted in one place.
    EXPECT_FALSE(upper->HasBorderWithDirection(GridPoint::S)) << "the later cell's copy of the wall is dropped";
    auto* edge = Cell(0, 0)->TryGetMechanicByType<CellDividersMechanic>();
    ASSERT_NE(edge, nullptr);
    // The record and the table differ here: the record still lists the edge wall, though it adds
    // neither a pair nor a mask bit.
    EXPECT_TRUE(edge->HasBorderWithDirection(GridPoint::W)) << "kept in the record";
}

TEST_F(BoardMechanicsTest, APopHitsOneWallPerRecordTheNeighboursFirstAndOncePerRequest) {
    // (1,1) owns a North wall of life 0 and an East wall of life 0; (1,0) owns a North wall of life 1 into (1,1).
    Load(3, 3,
         {CellRecord(1, 1, R"("CellDividers":{"border_0":0,"lifeOf_0":0,"border_1":1,"lifeOf_1":0})"),
          CellRecord(1, 0, R"("CellDividers":{"border_0":0,"lifeOf_0":1})")});
    auto* own = Cell(1, 1)->TryGetMechanicByType<CellDividersMechanic>();
    auto* below = Cell(1, 0)->TryGetMechanicByType<CellDividersMechanic>();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(below, nullptr);

    PopContext first;
    // The pop of (1,1) hits the wall of (1,0) first, taking its life from 1 to 0, and then its own
    // North wall, which falls. The pop of (1,0) finds that its record has already been hit in this
    // request.
    RaisePops({{1, 1}, {1, 0}}, first);
    EXPECT_FALSE(own->HasBorderWithDirection(GridPoint::N)) << "the first wall in N, E, S, W order goes";
    EXPECT_TRUE(own->HasBorderWithDirection(GridPoint::E)) << "the record's one hit of this request is used";
    EXPECT_TRUE(below->HasBorderWithDirection(GridPoint::N));
    // Zero lives does not mean gone: the wall still stands and falls with the next hit, so a wall
    // of life 1 takes two hits.
    EXPECT_EQ(below->GetBorderLivesWith({1, 1}), 0) << "both cells popped in one request: one life lost";
    EXPECT_FALSE(CellDividersMechanicNode::IsThereBorderBetween({1, 1}, {1, 2})) << "the table was rebuilt";

    // A new context makes this a new request, so the record may be hit once more.
    PopContext second;
    RaisePops({{1, 0}}, second);
    EXPECT_FALSE(below->HasBorderWithDirection(GridPoint::N)) << "a second request destroys it";
    EXPECT_FALSE(CellDividersMechanicNode::IsThereBorderBetween({1, 0}, {1, 1}));
}

TEST_F(BoardMechanicsTest, AnUnlimitedWallIsNeverDamaged) {
    // The record has no lifeOf entry, and that makes the wall unlimited. A lifeOf of 0 would be
    // different: such a wall falls at the first hit.
    Load(2, 1, {CellRecord(0, 0, R"("CellDividers":{"border_1":1})")});
    for (int i = 0; i < 3; ++i) {
        // Each round uses a fresh context, so the limit of one hit per request cannot be what
        // keeps the wall standing.
        PopContext context;
        RaisePops({{0, 0}, {1, 0}}, context);
    }
    EXPECT_TRUE(CellDividersMechanicNode::IsThereBorderBetween({0, 0}, {1, 0}));
}

// ---- water ---------------------------------------------------------------------------------------------------

std::string Water(int x, int y, int direction) {
    // Directions use the same numbers as wall sides: 0 up, 1 right, 2 down, 3 left.
    return CellRecord(x, y, "\"ArrowCell\":{\"level\":1,\"arrowDirection\":" + std::to_string(direction) + "}");
}

TEST_F(BoardMechanicsTest, ALoopOfWaterCarriesItsTokensOneCellPerCountedMove) {
    // A 2 x 2 loop turning clockwise: (0,0) up, (0,1) right, (1,1) down, (1,0) left.
    Load(3, 2, {Water(0, 0, 0), Water(0, 1, 1), Water(1, 1, 2), Water(1, 0, 3)});
    // The points are listed along the flow, so the token at index i has to arrive at index i + 1,
    // and the last one, from (1,0), at (0,0).
    const std::vector<GridPoint> loop{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<AbstractToken*> before;
    for (GridPoint p : loop) before.push_back(At(p.x, p.y));
    AbstractToken* dry = At(2, 0);

    Step();
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const GridPoint next = loop[(i + 1) % loop.size()];
        EXPECT_EQ(At(next.x, next.y), before[i]) << "the token of " << loop[i].x << "," << loop[i].y;
    }
    EXPECT_EQ(At(2, 0), dry) << "a cell without water stays";

    // Two seconds is longer than a full step of 0.6 s, so a step that started by itself would have
    // been seen.
    scene.Advance(2.0f);
    EXPECT_EQ(At(0, 1), before[0]) << "without a counted move the water rests";
}

TEST_F(BoardMechanicsTest, TheWaterCarriesALilyPadWithItsBobberAndAClosedPadWithItsLily) {
    // The clockwise 2 x 2 loop; a pad with a red bobber on (0,0), a closed pad on (1,1).
    const std::string closed = CellRecord(1, 1, R"("ArrowCell":{"level":1,"arrowDirection":2,"closedLevel":2})");
    // The tokens follow the cells as a second member of the level. The pad on (0,0) gets bobber
    // colour 1, which is checked as red below, and the second piece stands on the cell with
    // closedLevel 2.
    ASSERT_TRUE(scene.LoadText(
        "pads",
        PlainLevel(
            3, 2, 20, 0,
            Cells({Water(0, 0, 0), Water(0, 1, 1), closed, Water(1, 0, 3)}) +
                R"(,"tokens":[{"x":0,"y":0,"name":"GlassBlockToken","color":-1,"args":{"ints":{"bobberColor":1}}},)"
                R"({"x":1,"y":1,"name":"GlassBlockToken2","color":-1,"args":null}])")));
    ASSERT_TRUE(scene.Settle());
    scene.core->GoingToPopAttempt.Clear();
    auto* pad = dynamic_cast<Quorvane::Match3::GlassBlockToken*>(At(0, 0));
    AbstractToken* closedPad = At(1, 1);
    ASSERT_TRUE(pad && closedPad);
    ASSERT_TRUE(pad->HasBobber());
    // The level is read from the cell, not from the token. -1 means the cell has no lily mechanic
    // and 0 that it has one without a closed lily, so a failed lookup is not mistaken for an open
    // cell.
    auto closedLevel = [&](int x, int y) {
        auto* lilly = Cell(x, y)->TryGetMechanicByType<Quorvane::Match3::ILillyPadCell>();
        return lilly ? lilly->ClosedLevelOnLilly() : -1;
    };
    ASSERT_EQ(closedLevel(1, 1), 2);

    Step();
    EXPECT_EQ(At(0, 1), pad) << "the pad moved on with the current";
    EXPECT_TRUE(pad->HasBobber()) << "and its bobber with it";
    EXPECT_EQ(pad->Bobber()->BobberColor(), Quorvane::Match3::TokenColor::Red);
    EXPECT_EQ(At(1, 0), closedPad) << "a closed pad is carried too";
    // The closed level is stored in the cell, so the water has to move it along with the pad: 2
    // goes from (1,1) to (1,0), and (1,1) is left with 0.
    EXPECT_EQ(closedLevel(1, 0), 2) << "its closed lily came along";
    EXPECT_EQ(closedLevel(1, 1), 0);
}

TEST_F(BoardMechanicsTest, AStreamIntoADryCellDoesNotMoveAndAStreamOffTheEdgeWraps) {
    // Row 0: (0,0) and (1,0) flow East into the dry (2,0). Row 1: (0,1)..(2,1) flow East off the board.
    Load(3, 2, {Water(0, 0, 1), Water(1, 0, 1), Water(0, 1, 1), Water(1, 1, 1), Water(2, 1, 1)});
    AbstractToken* stuck = At(0, 0);
    AbstractToken* last = At(2, 1);
    AbstractToken* first = At(0, 1);
    Step();
    // The token on (1,0) has no water to flow into, and that holds back the one behind it as well.
    EXPECT_EQ(At(0, 0), stuck);
    // Row 1 is wet up to the edge, so it does move: (2,1) comes back in at (0,1) and the token
    // from there goes on to (1,1).
    EXPECT_EQ(At(0, 1), last) << "the end of an open stream comes back at its start";
    EXPECT_EQ(At(1, 1), first);
}

// Frames until the water's moving marks clear, the match checks they queue taken away as a control would; the
// simulated seconds from the first frame the step was seen moving.
float WaterStepSeconds(BoardScene& scene) {
    auto moving = [&] { return !scene.board->movingTokens.Empty(); };
    // EXPECT is used because a fatal assert cannot stand in a function that returns a value; a
    // failure is recorded and the measuring goes on.
    EXPECT_TRUE(scene.engine->RunUntil(moving, 1.0f)) << "no water step began";
    // When the wait ends, the frame that showed the movement is already part of the time, so its
    // length is taken off to get the moment it began.
    const float began = Platform::FrameClock::Time() - Platform::FrameClock::DeltaTime();
    EXPECT_TRUE(scene.engine->RunUntil(
        [&] {
            // The queue is emptied in every frame of the wait, not once at the end, since checks
            // may be added while the step is still running.
            scene.core->GoingToPopAttempt.Clear();
            return !moving();
        },
        5.0f));
    return Platform::FrameClock::Time() - began;
}

TEST_F(BoardMechanicsTest, TwoMovesCountedBeforeTheBoardSettlesGiveAQuickerStepThenAFullOne) {
    // A stream along row 0 runs East off the board and wraps; the time per cell is the nominal one (s = 1).
    Load(3, 2, {Water(0, 0, 1), Water(1, 0, 1), Water(2, 0, 1)});
    scene.core->simulationDurationPerCell = 0.187f;
    AbstractToken* wrapping = At(2, 0);
    AbstractToken* straight = At(0, 0);
    // Both moves are counted before a frame runs, so the second is still waiting while the first
    // step plays and makes that step shorter.
    scene.core->IncStepImpl();
    scene.core->IncStepImpl();
    const float frame = 1.0f / 30.0f;
    EXPECT_NEAR(WaterStepSeconds(scene), 0.54f, frame) << "one step still waiting: 0.6 - 0.06";
    EXPECT_EQ(At(0, 0), wrapping);
    EXPECT_EQ(At(1, 0), straight);

    // The second step: the wrapping token goes out past the edge shrinking and fading, then comes in at the start.
    AbstractToken* outgoing = At(2, 0);
    // This ends in the first frame of the second step, so that the advance below starts near the
    // beginning of the way out.
    ASSERT_TRUE(scene.engine->RunUntil([&] { return !scene.board->movingTokens.Empty(); }, 1.0f));
    // After 0.2 s the token has finished leaving and has not yet come back in, the moment at which
    // it is smallest and clear.
    scene.Advance(0.2f);
    EXPECT_NEAR(outgoing->Node().LocalScale().x, 0.3f, 0.01f) << "shrunk on its way out";
    ASSERT_NE(outgoing->sprite, nullptr);
    EXPECT_NEAR(outgoing->sprite->Alpha(), 0.0f, 0.01f) << "faded out";
    EXPECT_GT(outgoing->Node().LocalPosition().x, scene.board->GetPosition({2, 0}).x) << "past the last cell";
    // The movement is already under way, so this measures the time that remains. The 0.2 s are
    // added back below, and two frames of tolerance cover the frame spent on finding the start.
    const float rest = WaterStepSeconds(scene);
    EXPECT_NEAR(rest + 0.2f, 0.6f, 2 * frame) << "nothing waiting: the full 0.6";
    EXPECT_EQ(At(0, 0), outgoing);
    // Scale, alpha and position are compared exactly, because a small rest left by the tweens
    // would add up over many steps.
    EXPECT_EQ(outgoing->Node().LocalScale().x, 1.0f);
    EXPECT_EQ(outgoing->sprite->Alpha(), 1.0f);
    EXPECT_EQ(outgoing->Node().LocalPosition().x, scene.board->GetPosition({0, 0}).x);
}

TEST_F(BoardMechanicsTest, AfterAMoveTheWaterTopsUpBobbersWithinTheFieldLimitAndTheGoalsNeed) {
    struct Case {
        const char* name;
        const char* mechanics;
        int goal;
        int collected;
        int carrying;  // of the four pads
        int after;
    };
    // Two limits apply, the room on the field and what the goal still lacks. In the first case
    // there is room for 2 and 5 - 1 = 4 are lacking, so 2 come; in the third there is room for 3
    // but 5 - 4 = 1 is lacking, so 1 comes.
    const Case cases[] = {
        {"two free pads get bobbers", R"({"Bobbers":{"Values":{"maxOnField":2}}})", 5, 1, 0, 2},
        {"the field is full", R"({"Bobbers":{"Values":{"maxOnField":2}}})", 5, 1, 3, 3},
        {"one more is needed", R"({"Bobbers":{"Values":{"maxOnField":3}}})", 5, 4, 0, 1},
        {"the goal is met", R"({"Bobbers":{"Values":{"maxOnField":3}}})", 2, 2, 0, 0},
        {"no setting", "{}", 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tokens = "\"tokens\":[";
        for (int i = 0; i < 4; ++i) {
            // The first pads of the row start with a bobber, as many as the case asks for; the
            // others get empty args and are free.
            const std::string ints = i < c.carrying ? R"({"bobberColor":3})" : "{}";
            tokens += std::string(i ? "," : "") + "{\"x\":" + std::to_string(i) +
                      R"(,"y":0,"name":"GlassBlockToken","color":-1,"args":{"ints":)" + ints + "}}";
        }
        tokens += "]";
        const std::string level =
            PlainLevel(4, 2, 20, 0,
                       tokens + R"(,"targets":[{"type":"Bobbers","amount":)" + std::to_string(c.goal) +
                           R"(,"tokenColor":"All","argsList":[]}],"Mechanics":)" + c.mechanics);
        ASSERT_TRUE(scene.LoadText("bobbers", level));
        ASSERT_TRUE(scene.Settle());
        // Progress is added after the board has settled, so the refill triggered by the completed
        // move below sees the case's numbers.
        scene.core->PuzzleValues()->IncTarget(Quorvane::Match3::PuzzleTargetType::Bobbers,
                                              Quorvane::Match3::TokenColor::All, c.collected);
        M3Core::OnMoveCompleted("test");
        ASSERT_TRUE(scene.Settle());
        int carrying = 0;
        // HasBobber counts as 0 or 1, so the sum is the number of pads that carry one. Cells
        // without a pad are skipped.
        for (int x = 0; x < 4; ++x)
            if (auto* pad = dynamic_cast<Quorvane::Match3::GlassBlockToken*>(At(x, 0))) carrying += pad->HasBobber();
        EXPECT_EQ(carrying, c.after);
    }
}

// ---- teleports -----------------------------------------------------------------------------------------------

TEST_F(BoardMechanicsTest, TheExitTakesTheEntrysTokenInsteadOfANewOne) {
    // The exit tops column 2; the entry is the bottom cell of column 0.
    Load(3, 3,
         {CellRecord(0, 0, R"("TeleportEntry":{"level":1,"teleportNumber":1})"),
          CellRecord(2, 2, R"("TeleportExit":{"level":1,"teleportNumber":1})")});
    // Colour and kind are copied before the fall and compared afterwards, because the test
    // promises an equal token at the exit and not the same object.
    const auto entryColour = At(0, 0)->Color();
    const std::string entryKind(At(0, 0)->TypeName());
    AbstractToken* above = At(2, 2);
    AbstractToken* entryAbove = At(0, 1);
    // The gap at the bottom of column 2 moves up to the exit, which takes the entry's token. That
    // opens a gap at the bottom of column 0, and there a new token comes in at the top.
    RemoveAndFall({{2, 0}});
    EXPECT_NE(At(2, 0), nullptr);
    EXPECT_EQ(At(2, 1), above) << "the column fell one cell";
    ASSERT_NE(At(2, 2), nullptr) << "the exit was fed";
    EXPECT_EQ(At(2, 2)->Color(), entryColour) << "from the entry";
    EXPECT_EQ(At(2, 2)->TypeName(), entryKind);
    EXPECT_EQ(At(0, 0), entryAbove) << "the entry's column fell";
    for (int y = 0; y < 3; ++y) EXPECT_NE(At(0, y), nullptr) << "and refilled from its top";
    // One token was removed and one was made at the top of column 0, so the full 3 x 3 board still
    // has 9.
    EXPECT_EQ(scene.TokenCount(), 9);
}

TEST_F(BoardMechanicsTest, ATeleportWithoutAPartnerAndRecordsOffTheBoardAreInert) {
    // An exit numbered 2 without an entry, an entry numbered 3 without an exit, a wall and an exit off the board.
    Load(3, 3,
         {CellRecord(2, 2, R"("TeleportExit":{"level":1,"teleportNumber":2})"),
          CellRecord(0, 0, R"("TeleportEntry":{"level":1,"teleportNumber":3})"),
          CellRecord(5, 5, R"("CellDividers":{"border_0":0})"),
          CellRecord(0, 7, R"("TeleportExit":{"level":1,"teleportNumber":3})"),
          CellRecord(2, 1, R"("CellDividers":{"border_1":1})")});
    // The wall recorded at (5,5) lies off the board and adds no pair either. In the same way the
    // exit at (0,7) carries the number of the entry at (0,0) but does not become its partner.
    EXPECT_TRUE(CellDividersMechanicNode::DividerKeys.empty()) << "a wall facing the edge blocks nothing";
    AbstractToken* entry = At(0, 0);
    // One gap lies under the unpaired exit and one above the unpaired entry, so both columns have
    // to refill without a teleport taking part.
    RemoveAndFall({{2, 0}, {0, 1}});
    EXPECT_EQ(scene.TokenCount(), 9) << "the unpaired exit's column refills with new tokens";
    EXPECT_EQ(At(0, 0), entry) << "the unpaired entry keeps its token";
}

// ---- holes, generators, egg exits ---------------------------------------------------------------------------

TEST_F(BoardMechanicsTest, ATokenAboveAHoleFallsThroughItIntoTheEmptyCellBelow) {
    // The hole is a cell of its own kind that is also hidden. It lies between the gap made below
    // and the token that has to pass it.
    Load(1, 4, {R"({"x":0,"y":1,"args":{"mechArgs":{"HollowCell":{"level":1}},"flags":{"hidden":true}}})"});
    EXPECT_EQ(At(0, 1), nullptr) << "a hole holds no token";
    AbstractToken* above = At(0, 2);
    ASSERT_NE(above, nullptr);
    RemoveAndFall({{0, 0}});
    EXPECT_EQ(At(0, 0), above);
    EXPECT_EQ(At(0, 1), nullptr);
}

TEST_F(BoardMechanicsTest, AGeneratorWhoseWeightIsZeroMakesEveryNewTokenItsKind) {
    const std::string generator =
        R"({"x":0,"y":2,"args":{"mechArgs":{"Generator":{"level":1}},"mechTokenArgs":{"Generator":{"jsonToken":)"
        R"({"x":0,"y":2,"name":"ConeToken","color":-1,"args":null}}}}})";
    // The weight in the level's "Mechanics" is 0, and with it the generator gives its own token
    // each time instead of an ordinary one.
    ASSERT_TRUE(scene.LoadText(
        "generator",
        PlainLevel(1, 3, 20, 0, Cells({generator}) + R"(,"Mechanics":{"ConeTokenGenerator":{"Values":{"tFreq":0}}})")));
    scene.Advance(0.1f);
    scene.core->GoingToPopAttempt.Clear();
    // Each round brings in one new token at the top. The first falls to row 1 in the second round
    // while another enters at row 2, so both rows hold generated tokens.
    for (int i = 0; i < 2; ++i) RemoveAndFall({{0, 0}});
    ASSERT_NE(At(0, 2), nullptr);
    EXPECT_EQ(std::string(At(0, 2)->TypeName()), "ConeToken");
    EXPECT_EQ(std::string(At(0, 1)->TypeName()), "ConeToken");
}

// A goal of one egg: once it is collected the refill makes no other.
TEST_F(BoardMechanicsTest, AnEggRestingOnAnExitLeavesAndCounts) {
    ASSERT_TRUE(
        scene.LoadText("eggs", PlainLevel(1, 3, 20, 0,
                                          R"("targets":[{"type":"Eggs","amount":1,"tokenColor":"All","argsList":[]}],)"
                                          R"("tokens":[{"x":0,"y":1,"name":"EggToken","color":-1,"args":null}],)" +
                                              Cells({CellRecord(0, 0, R"("EggExit":{"level":1})")}))));
    scene.Advance(0.1f);
    scene.core->GoingToPopAttempt.Clear();
    // The egg starts on row 1 and the exit is on row 0, so taking away the token below drops the
    // egg onto the exit.
    RemoveAndFall({{0, 0}});
    scene.Advance(2.0f);
    EXPECT_EQ(scene.core->PuzzleValues()->GetValue(Quorvane::Match3::PuzzleTargetType::Eggs,
                                                   Quorvane::Match3::TokenColor::All),
              1);
    // Empty cells are accepted; the check is just that no egg is left in the column.
    for (int y = 0; y < 3; ++y)
        if (AbstractToken* t = At(0, y)) EXPECT_NE(std::string(t->TypeName()), "EggToken") << y;
}

// An egg leaves only while it rests, free, on an exit; each that leaves advances the goal, and the last one met
// makes the puzzle a win.
TEST_F(BoardMechanicsTest, AnEggLeavesOnlyFreeAndOnAnExitAndTheGoalItMeetsWinsThePuzzle) {
    struct Case {
        const char* name;
        bool exit;
        const char* eggArgs;  // the egg's token args
        int collected;
    };
    // Each of the two negative cases takes away one condition: the first has no exit, the second
    // has the exit but holds the egg under ice. Both eggs still fall to the bottom and have to
    // stay there.
    const Case cases[] = {
        {"free on an exit", true, "null", 1},
        {"no exit below it", false, "null", 0},
        {"under ice on an exit", true, R"({"ints":{"IceLevel":1}})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string exitCell = c.exit ? CellRecord(0, 0, R"("EggExit":{"level":1})") : CellRecord(0, 0, "");
        ASSERT_TRUE(scene.LoadText(
            "eggs", PlainLevel(1, 3, 20, 0,
                               R"("targets":[{"type":"Eggs","amount":1,"tokenColor":"All","argsList":[]}],)"
                               R"("tokens":[{"x":0,"y":1,"name":"EggToken","color":-1,"args":)" +
                                   std::string(c.eggArgs) + "}]," + Cells({exitCell}))));
        scene.Advance(0.1f);
        scene.core->GoingToPopAttempt.Clear();
        // The egg placed by the level is counted at load, before it has moved.
        EXPECT_EQ(scene.core->EggCounter(), 1);
        EXPECT_FALSE(scene.core->IsWin());
        RemoveAndFall({{0, 0}});  // the egg drops onto the bottom cell
        scene.Advance(2.0f);
        EXPECT_EQ(scene.core->PuzzleValues()->GetValue(Quorvane::Match3::PuzzleTargetType::Eggs,
                                                       Quorvane::Match3::TokenColor::All),
                  c.collected);
        // The counter goes down by exactly what the goal gained: 1 - 1 = 0 when the egg leaves and
        // 1 - 0 = 1 when it stays.
        EXPECT_EQ(scene.core->EggCounter(), 1 - c.collected) << "a leaving egg is taken off the board's count";
        EXPECT_EQ(scene.core->IsWin(), c.collected == 1);
        const AbstractToken* bottom = At(0, 0);
        // The bottom cell may be empty, so the pointer is tested before its type name is read.
        const bool eggStays = bottom && std::string(bottom->TypeName()) == "EggToken";
        EXPECT_EQ(eggStays, c.collected == 0);
    }
}

// ---- ivy and carpet ------------------------------------------------------------------------------------------

TEST_F(BoardMechanicsTest, IvyActsOnceAfterAQuietMoveHoweverOftenTheMoveEnds) {
    Load(3, 1, {CellRecord(1, 0, R"("Ivy":{"level":1})")});
    // The flag is static and may still be set by an earlier test, which would suppress the action
    // expected here.
    IvyMechanicNode::KilledIvy = false;
    // The move's end comes twice; the ivy still acts once: it grows onto one neighbour or wraps its token.
    M3Core::MoveCompletedEvent.Raise("move");
    // The second event comes before a frame has run, so it must not queue another action for the
    // same move.
    M3Core::MoveCompletedEvent.Raise("move");
    ASSERT_TRUE(scene.Settle());
    // The sum over the three cells starts at 1, so 2 means one new ivy cell, whichever side it
    // grew to. Growing twice would give 3.
    const int ivyCells = (*Cell(0, 0))["Ivy"] + (*Cell(1, 0))["Ivy"] + (*Cell(2, 0))["Ivy"];
    // A wrapped token is one whose Fixator level is above zero.
    const bool wrapped = At(1, 0) && (*At(1, 0))["Fixator"] > 0;
    // One cell that can eat and can grow: the list holds one eat and one grow, and both run, once.
    EXPECT_EQ(ivyCells, 2) << "grew onto one neighbour";
    EXPECT_TRUE(wrapped) << "wrapped its token";

    // A move that hurt ivy is followed by no action.
    const int before = ivyCells;
    IvyMechanicNode::KilledIvy = true;
    M3Core::MoveCompletedEvent.Raise("move");
    ASSERT_TRUE(scene.Settle());
    EXPECT_EQ((*Cell(0, 0))["Ivy"] + (*Cell(1, 0))["Ivy"] + (*Cell(2, 0))["Ivy"], before);
    EXPECT_FALSE(IvyMechanicNode::KilledIvy) << "the activation clears the flag";
}

TEST_F(BoardMechanicsTest, APopTouchingCarpetCarpetsEveryFreeTokensCellAndOneFarAwayNone) {
    Load(5, 1, {CellRecord(1, 0, R"("Carpet":{"level":1})")});
    PopContext near;
    // One request covers three cells and just the middle one has carpet. That is enough to carpet
    // all three, because the request is judged as a whole.
    RaisePops({{0, 0}, {1, 0}, {2, 0}}, near);
    for (int x = 0; x < 3; ++x) EXPECT_EQ((*Cell(x, 0))["Carpet"], 1) << x;
    PopContext far;
    // This request has no carpeted cell in it, so nothing spreads, and (3,0), which was in neither
    // request, stays bare too.
    RaisePops({{4, 0}}, far);
    EXPECT_EQ((*Cell(4, 0))["Carpet"], 0);
    EXPECT_EQ((*Cell(3, 0))["Carpet"], 0);
}

// ---- top cover -----------------------------------------------------------------------------------------------

TEST(BoardMechanicsSceneTest, ABoardLeftWithoutAClearLeavesNoCoveredPointsForTheNext) {
    // The cover is recorded on (0,0) of a 3 x 3 board and its blanket reaches (1,1), the cell used
    // for all the checks.
    const std::string level = PlainLevel(3, 3, 20, 0, Cells({CellRecord(0, 0, R"("TopCoverCell":{"level":1})")}));
    {
        // The inner block destroys the first scene before the next check, and no clear is called
        // on it, which is the case under test.
        BoardScene previous;
        ASSERT_TRUE(previous.LoadText("cover", level));
        EXPECT_TRUE(TopCoverMechanicNode::IsUnderCover({1, 1})) << "a 2 x 2 blanket";
        EXPECT_TRUE(previous.board->GetToken({1, 1})->IsMoving()) << "frozen under it";
    }
    // The covered points are static and outlive a scene, so its teardown has to remove them;
    // otherwise the token on (1,1) of the next board would be frozen with no blanket above it.
    EXPECT_FALSE(TopCoverMechanicNode::IsUnderCover({1, 1}));
    BoardScene next;
    ASSERT_TRUE(next.LoadText("plain", PlainLevel(3, 3)));
    ASSERT_TRUE(next.Settle());
    EXPECT_FALSE(next.board->GetToken({1, 1})->IsMoving()) << "the next board's tokens are free";
}

// ---- tiles ---------------------------------------------------------------------------------------------------

TEST_F(BoardMechanicsTest, GoldTilesShineTogetherAfterEachIntervalAndASilverTileTakesTwoPops) {
    Load(2, 1, {CellRecord(0, 0, R"("TileCell":{"level":2})"), CellRecord(1, 0, R"("TileCell":{"level":1})")});
    TileMechanicNode* node = TileMechanicNode::_instance.Get();
    ASSERT_NE(node, nullptr);
    // Frames of 0.02 s keep the error small when the sweep is sampled halfway.
    scene.engine->SetFrameDelta(0.02f);
    scene.Advance(0.02f);  // the node starts
    ASSERT_TRUE(node->tileMaterial);
    const float interval = node->intervalTime;
    const float shining = node->shiningTime;
    // The times are read from the node, so the test follows its settings and not fixed numbers.
    scene.Advance(interval * 0.5f);
    EXPECT_FLOAT_EQ(node->tileMaterial->GetFloat("_TimeController"), 0.0f) << "no sweep before the interval";
    // Counted from the start this is one interval plus half the sweep, so the controller, which
    // runs from 0 to 1 during the sweep, should be near 0.5.
    scene.Advance(interval * 0.5f + shining * 0.5f);
    EXPECT_NEAR(node->tileMaterial->GetFloat("_TimeController"), 0.5f, 0.06f) << "half way through the sweep";
    EXPECT_NEAR(node->tileMaterial->GetFloat("_Width"), node->width, 1e-4f);
    // The sweep is over and 0.3 s more have passed, so the width has begun to drop from its full
    // value.
    scene.Advance(shining * 0.5f + 0.3f);
    EXPECT_LT(node->tileMaterial->GetFloat("_Width"), node->width) << "the band narrows after the sweep";

    PopContext first;
    RaisePops({{0, 0}}, first);
    EXPECT_EQ((*Cell(0, 0))["TileCell"], 1) << "silver turns gold";
    // The level goes 2, 1, 0, one per request, so the second pop needs a context of its own.
    PopContext second;
    RaisePops({{0, 0}}, second);
    EXPECT_EQ((*Cell(0, 0))["TileCell"], 0);
}

}  // namespace
}  // namespace CoreTest
