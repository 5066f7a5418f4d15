// The hose: whichever of its pieces a pop reaches, only its head goes; the piece at the hole goes last and counts
// the hose; two touching hoses keep apart by their host pair; the views of head, body and hole; the level-file form
// and laying a hose in the editor.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/M3Core.h"
#include "engine/pieces/HoseHandleToken.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::HoseHandleToken;

// A hose is a chain of separate tokens tied together by a host pair and an index. The 'h' pieces a
// board puts down are not yet a chain, so tests call Lay after Board to number them, with index 0
// at the hole and the highest index at the head.
class HoseTest : public PieceSceneTest {
protected:
    // A hose laid from its hole along the cells, all of host `host`.
    std::vector<HoseHandleToken*> Lay(const std::vector<GridPoint>& cells, GridPoint host) {
        std::vector<HoseHandleToken*> pieces;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto* piece = s.PieceAt<HoseHandleToken>(cells[i]);
            // A missing piece fails the test but is skipped, so the returned list can be shorter
            // than the cells, and its positions then no longer match the indices.
            EXPECT_NE(piece, nullptr);
            if (!piece) continue;
            piece->_hostX = host.x;
            piece->_hostY = host.y;
            piece->SetIndex(static_cast<int>(i));
            pieces.push_back(piece);
        }
        return pieces;
    }
    // Counts the pieces of all hoses on the board together, not those of one hose.
    int HoseLeft() const { return s.CountKind("HoseHandleToken"); }
};

// Three pieces take three hits wherever the pops land. In the second case the head moves back with
// each hit: (3,2) lies above the head at (3,1), then (3,1) itself is free and beside the new head
// at (2,1), and (1,0) lies below the hole piece.
TEST_F(HoseTest, EveryHitTakesTheHeadAndThePieceAtTheHoleCountsTheHoseLast) {
    const struct Case {
        const char* where;
        std::vector<GridPoint> popped;  // one pop per hit
    } cases[] = {
        {"beside the hole end", {{0, 1}, {0, 1}, {0, 1}}},
        {"beside the head", {{3, 2}, {3, 1}, {1, 0}}},
        {"on a body piece", {{1, 1}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        s.Board({"BGPRY", "GhhhB", "RYBGP"});
        // Cones as refill bring no new colours next to the hose, so the settle after a hit does
        // not add hits of its own.
        s.RefillWithCones();
        const auto hose = Lay({{1, 1}, {2, 1}, {3, 1}}, {1, 1});
        for (int hit = 0; hit < 3; ++hit) {
            SCOPED_TRACE("hit " + std::to_string(hit));
            const GridPoint p = c.popped[static_cast<std::size_t>(hit)];
            // In the third case the popped cell holds the hose piece at the hole, which must stay
            // there to take the hit, so no plain token is put in its place.
            if (!M3::Is<HoseHandleToken>(s.At(p))) {  // a plain token there, whatever the cones' refill left
                s.scene.board->RemoveByPoint(p);
                s.Place(p, 'B');
            }
            ASSERT_TRUE(s.Hit({p}));
            EXPECT_EQ(HoseLeft(), 2 - hit);
            // The pieces nearer the hole must be the same objects in their cells: after hit 0
            // pieces 0 and 1, after hit 1 piece 0, after hit 2 none. Removed pieces are not read.
            for (int i = 0; i < 3 - hit - 1; ++i)
                EXPECT_EQ(s.At(hose[static_cast<std::size_t>(i)]->Point), hose[static_cast<std::size_t>(i)]);
            // The goal counts whole hoses, so it stays at 0 for the first two hits and becomes 1
            // when the piece at the hole goes.
            EXPECT_EQ(s.Counted(PuzzleTargetType::Hose), hit == 2 ? 1 : 0);
        }
    }
}

TEST_F(HoseTest, ABombOverTheWholeHoseTakesOnlyItsHead) {
    s.Board({"BGPRY", "Ghhh4", "RYBGP"});
    s.RefillWithCones();
    const auto hose = Lay({{1, 1}, {2, 1}, {3, 1}}, {1, 1});
    // Three popped cells in one request, with the bomb as their source, are one hit on the hose
    // and not three.
    ASSERT_TRUE(s.Hit({{1, 1}, {2, 1}, {3, 1}}, s.At({4, 1})));
    EXPECT_EQ(HoseLeft(), 2);
    EXPECT_EQ(s.At({2, 1}), hose[1]);
    EXPECT_EQ(s.Counted(PuzzleTargetType::Hose), 0);
}

// Each piece of one hose has a piece of the other right above or below it, so neighbouring cells
// alone cannot tell them apart. The host pairs (1,1) and (1,2) do.
TEST_F(HoseTest, TouchingHosesOfDifferentHostsKeepTheirOwnHeads) {
    s.Board({"BhhhY", "GhhhB", "RYBGP"});
    s.RefillWithCones();
    const auto a = Lay({{1, 1}, {2, 1}, {3, 1}}, {1, 1});
    const auto b = Lay({{1, 2}, {2, 2}, {3, 2}}, {1, 2});
    EXPECT_EQ(HoseHandleToken::GetLastToken(a[0]), a[2]);
    // Asked from a middle piece, to show that the head is found from any place in the chain and
    // not just from the hole.
    EXPECT_EQ(HoseHandleToken::GetLastToken(b[1]), b[2]);
    ASSERT_TRUE(s.Hit({{1, 0}}));  // beside a's hole only
    EXPECT_NE(s.At({3, 1}), a[2]);
    EXPECT_EQ(s.At({3, 2}), b[2]);
    EXPECT_EQ(HoseLeft(), 5);
    auto goal = M3::PuzzleTargetInst::NewByType(PuzzleTargetType::Hose, 0);
    // Five pieces are left, but they belong to two hoses, and the goal counts hoses.
    EXPECT_EQ(goal->CountTargets(), 2);
}

TEST_F(HoseTest, TheNewHeadShowsAtOnceAndTheLastPieceSitsInItsHole) {
    s.Board({"BGPRY", "GhhRB", "RYBGP"});
    const auto hose = Lay({{1, 1}, {2, 1}}, {1, 1});
    // The pieces got their index and host after the board was built, so the loaded event is raised
    // again to bring their views in line with the chain.
    M3Core::PuzzleLoadedEvent.Raise();
    EXPECT_EQ(hose[0]->hoseImage->SpriteName(), "SnakeEnd");
    ASSERT_NE(hose[0]->holeImage, nullptr);
    EXPECT_TRUE(hose[0]->holeImage->Object().ActiveSelf());
    EXPECT_EQ(hose[1]->hoseImage->SpriteName(), "SnakeHead");
    EXPECT_FLOAT_EQ(hose[1]->hoseImage->Node().LocalRotationZ(), -90.0f) << "turned toward the piece to its west";
    EXPECT_FALSE(hose[1]->holeImage->Object().ActiveSelf());
    ASSERT_TRUE(s.Hit({{3, 1}}));
    EXPECT_EQ(HoseLeft(), 1);
    // The one piece left is both head and hole, which has a sprite of its own.
    EXPECT_EQ(hose[0]->hoseImage->SpriteName(), "SnakeHeadInHole");
    EXPECT_FALSE(hose[0]->hoseImage->ShowsPlaceholder());
}

TEST_F(HoseTest, TheChainRoundTripsAndABadIndexLoadsAsTheHole) {
    // Each row gives the stored form and the form written back. A missing number is written as 0,
    // and a negative index becomes 0; the last number of a row is 1 where a stored value had to be
    // corrected.
    ExpectArgsRoundTrip(
        s,
        {
            {"HoseHandleToken", Ints(R"({"index":2,"hostX":3,"hostY":5})"),
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{},"ints":{"index":2,"hostX":3,"hostY":5}})",
             0},
            {"HoseHandleToken", Ints(R"({"hostX":1})"),
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{},"ints":{"index":0,"hostX":1,"hostY":0}})",
             0},
            {"HoseHandleToken", Ints(R"({"index":-4,"hostX":1,"hostY":1})"),
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{},"ints":{"index":0,"hostX":1,"hostY":1}})",
             1},
        });
    // The piece of the last row is still on the board, so its host pair 1 and 1 reads as "1,1".
    EXPECT_EQ(s.PieceAt<HoseHandleToken>({2, 1})->GetHostId(), "1,1");
}

TEST_F(HoseTest, LayingPiecesOneByOneInTheEditorGrowsOneHoseFromItsHole) {
    s.Board({"BGPRY", "GRYGB", "RYBGP"});
    // A static that keeps its value between tests, set here to a known cell before the first piece
    // is laid. That cell touches (1,1) only at a corner.
    HoseHandleToken::prevInsertPoint = {0, 0};
    std::vector<HoseHandleToken*> laid;
    // The cells form an L: east from the hole, then north. The bend falls on the second piece,
    // which is why that one shows the turn sprite.
    for (GridPoint p : {GridPoint{1, 1}, GridPoint{2, 1}, GridPoint{2, 2}}) {
        s.scene.board->RemoveByPoint(p);
        auto* piece = M3::As<HoseHandleToken>(s.Add(p, "HoseHandleToken"));
        ASSERT_NE(piece, nullptr);
        // Runs once the piece is on the board, and per piece, so each new piece joins the chain as
        // built so far and becomes its head.
        piece->RunOnEditorInsert();
        laid.push_back(piece);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(laid[static_cast<std::size_t>(i)]->Index(), i);
        EXPECT_EQ(laid[static_cast<std::size_t>(i)]->GetHostId(), "1,1") << "named after its hole's cell";
    }
    EXPECT_EQ(HoseHandleToken::GetLastToken(laid[0]), laid[2]);
    EXPECT_EQ(laid[2]->hoseImage->SpriteName(), "SnakeHead");
    EXPECT_EQ(laid[1]->hoseImage->SpriteName(), "SnakeTurn");
    EXPECT_TRUE(laid[0]->ProhibitOverwriteBy().Contains("HoseHandleToken"));
}

}  // namespace
}  // namespace PiecesTest
