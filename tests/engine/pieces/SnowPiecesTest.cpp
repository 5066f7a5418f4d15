// The snow heap and the grass tuft: one layer per hit, the creature flying to the Blackies goal with the last one,
// the tuft counting Grass and letting falls through, and their level-file form.
#include <gtest/gtest.h>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/MysterySackToken.h"
#include "engine/pieces/SnowToken.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::AbstractSnowToken;
using M3::GrassToken;
using M3::SnowToken;

using SnowPiecesTest = PieceSceneTest;

// Hits are pops in the neighbouring cell {1, 1}, never on the piece itself. A row with three
// layers and a creature runs three hits: the piece must still stand and Blackies must read 0
// before each, then after the third the piece is gone and Blackies reads 1. Grass rows stop at two
// layers because a tuft's level is clamped to 2.
TEST_F(SnowPiecesTest, EachHitTakesOneLayerAndTheLastReleasesTheCreature) {
    const struct Case {
        const char* kind;
        int layers;
        bool creature;
        int grass;  // Grass counted when it goes
    } cases[] = {
        {"SnowToken", 1, false, 0}, {"SnowToken", 2, true, 0},   {"SnowToken", 3, false, 0},
        {"SnowToken", 3, true, 0},  {"GrassToken", 1, false, 1}, {"GrassToken", 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.layers) + (c.creature ? " with a creature" : ""));
        s.Board({"BGPRY", "GR.YB", "RYBGP"});
        s.RefillWithCones();
        // The middle cell is cleared first so that the piece under test is what At finds there.
        s.scene.board->RemoveByPoint({2, 1});
        auto* piece = dynamic_cast<AbstractSnowToken*>(s.Add({2, 1}, c.kind));
        ASSERT_NE(piece, nullptr);
        piece->SetLevel("Snow", c.layers);
        piece->SetHasBlackie(c.creature);
        // The creature is a child object named "Blackie" that exists exactly when the flag is set,
        // so SetHasBlackie has to build or remove it at once, without a frame in between.
        ASSERT_EQ(piece->Object().FindChild("Blackie") != nullptr, c.creature);
        for (int hit = 1; hit <= c.layers; ++hit) {
            ASSERT_EQ(s.At({2, 1}), piece) << "before hit " << hit;
            EXPECT_EQ(s.Counted(PuzzleTargetType::Blackies), 0) << "hit " << hit;
            s.scene.board->RemoveByPoint({1, 1});  // a plain token beside it, whatever the cones' refill left
            s.Place({1, 1}, 'B');
            ASSERT_TRUE(s.Hit({{1, 1}})) << "a pop beside it, hit " << hit;
        }
        // Compared with the old pointer rather than with null, because a refill may already have
        // put another piece into the cell.
        EXPECT_NE(s.At({2, 1}), piece) << "gone with its last layer";
        EXPECT_EQ(s.Counted(PuzzleTargetType::Blackies), c.creature ? 1 : 0);
        EXPECT_EQ(s.Counted(PuzzleTargetType::Grass), c.grass);
    }
}

// Here the heap's own cell is popped, with the last argument true. One such pop clears level 3,
// where pops beside it would need three, and the creature is still counted exactly once.
TEST_F(SnowPiecesTest, ATractorPopTakesEveryLayerAtOnce) {
    s.Board({"BGPRY", "GRwYB", "RYBGP"});
    auto* heap = s.PieceAt<SnowToken>({2, 1});
    heap->SetLevel("Snow", 3);
    heap->SetHasBlackie(true);
    s.PopCells({{2, 1}}, nullptr, true);
    ASSERT_TRUE(s.Settle());
    EXPECT_NE(s.At({2, 1}), heap);
    EXPECT_EQ(s.Counted(PuzzleTargetType::Blackies), 1);
}

TEST_F(SnowPiecesTest, AHeapCannotBeSwappedButFallsWhileATuftStaysAndLetsTokensThrough) {
    for (bool longMoves : {false, true}) {
        SCOPED_TRACE(longMoves ? "long moves" : "one cell at a time");
        s.Board({"BGwRY", "GRvYB", "RYBGP", "BGPRY"});
        // Both movement modes must end in the same layout, so the board is built anew for each
        // pass and the flag is set before anything falls.
        s.Core().allowLongTweens = longMoves;
        auto* heap = s.PieceAt<SnowToken>({2, 3});
        auto* tuft = s.PieceAt<GrassToken>({2, 2});
        EXPECT_FALSE(heap->IsInteractive());
        EXPECT_FALSE(tuft->IsInteractive());
        EXPECT_TRUE(tuft->IsFixed());
        EXPECT_FALSE(heap->IsFixed());
        tuft->SetLevel("Snow", 2);
        heap->SetLevel("Snow", 3);
        // The counter runs on between tests and passes, so the check is for no increase rather
        // than for zero.
        const int errors = Platform::Log::ErrorCount();
        // The token under the tuft goes: the heap above falls through the tuft's cell into it.
        s.scene.board->RemoveByPoint({2, 1});
        s.scene.gravity->MarkColumnForFallDown(2);
        ASSERT_TRUE(s.Settle());
        // Rows count from the bottom, so the heap drops two cells, from y 3 to y 1, while the tuft
        // between them keeps y 2.
        EXPECT_EQ(s.At({2, 2}), tuft);
        EXPECT_EQ(s.At({2, 1}), heap) << "fell past the tuft";
        EXPECT_NE(s.At({2, 3}), nullptr) << "refilled";
        EXPECT_EQ(Platform::Log::ErrorCount(), errors);
    }
}

// The hole is at the bottom of column 2. The tuft above it never falls and the piece over the tuft
// is fixed, so nothing can come straight down and the filling token must come from column 1 or 3.
TEST_F(SnowPiecesTest, ACellUnderATuftUnderAFixedPieceIsFedFromTheSide) {
    s.Board({"BGnRY", "GRvYB", "RYBGP"});
    auto* tuft = s.PieceAt<GrassToken>({2, 1});
    const int errors = Platform::Log::ErrorCount();
    s.scene.board->RemoveByPoint({2, 0});
    s.scene.gravity->MarkColumnForFallDown(2);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.At({2, 1}), tuft);
    EXPECT_NE(s.At({2, 0}), nullptr) << "a token slid in diagonally past the tuft";
    EXPECT_EQ(Platform::Log::ErrorCount(), errors);
}

TEST_F(SnowPiecesTest, TheSnowLevelAndTheCreatureRoundTripAndOutOfRangeLevelsAreClamped) {
    // A missing level reads as 1 and a missing creature flag as false. Heaps clamp 7 to 3 and
    // tufts clamp 3 to 2; those two rows end in 1, the others in 0 or nothing.
    ExpectArgsRoundTrip(
        s,
        {
            {"SnowToken", Ints(R"({"SnowLevel":2})", R"({"HasBlackie":true})"),
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"HasBlackie":true},"ints":{"SnowLevel":2}})",
             0},
            {"SnowToken", Ints("{}", R"({"HasBlackie":false})"),
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"HasBlackie":false},"ints":{"SnowLevel":1}})",
             0},
            {"SnowToken", Ints(R"({"SnowLevel":7})"),
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"HasBlackie":false},"ints":{"SnowLevel":3}})",
             1},
            {"SnowToken", "null",
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"HasBlackie":false},"ints":{"SnowLevel":1}})"},
            {"GrassToken", Ints(R"({"SnowLevel":3})", R"({"HasBlackie":true})"),
             R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"HasBlackie":true},"ints":{"SnowLevel":2}})",
             1},
        });
}

TEST_F(SnowPiecesTest, TheBlackiesGoalCountsHeapsWithACreatureAndTheGrassGoalIsHeldToTheTufts) {
    // There are two heaps and two tufts, but one heap gets a creature. The Blackies goal therefore
    // counts 1, while the Grass range is pinned to 2 at both ends.
    s.Board({"BwPvY", "GRwYB", "RvBGP"});
    s.PieceAt<SnowToken>({1, 2})->SetHasBlackie(true);
    auto blackies = M3::PuzzleTargetInst::NewByType(PuzzleTargetType::Blackies, 0);
    EXPECT_EQ(blackies->CountTargets(), 1);
    const auto range = s.PieceAt<GrassToken>({3, 2})->GetClampRange();
    EXPECT_EQ(range[0], 2);
    EXPECT_EQ(range[1], 2);
    EXPECT_TRUE(s.PieceAt<GrassToken>({3, 2})->CanChangeCollectableNumber());
    EXPECT_FALSE(s.PieceAt<SnowToken>({1, 2})->CanChangeCollectableNumber());
}

TEST_F(SnowPiecesTest, TheMysterySacksSnowContentIsAOneLayerHeap) {
    s.Board({"BGPRY", "GR.YB", "RYBGP"});
    const auto& contents = M3::MysterySackToken::MysteryContents();
    // The test takes the first entry of the list, so the name is asserted before placing; a
    // reordered list stops here instead of failing on some other content.
    ASSERT_EQ(contents.front().name, "SnowContent");
    contents.front().PlaceOnBoard({2, 1});
    auto* heap = s.PieceAt<SnowToken>({2, 1});
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ((*heap)["Snow"], 1);
    EXPECT_FALSE(heap->HasBlackie());
}

}  // namespace
}  // namespace PiecesTest
