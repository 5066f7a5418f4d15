// Diagonal slides into cells a column cannot feed: which side wins, the walk order of columns, straight falls
// first, tokens still falling below the target, one slide per stretch of a column, and walls at the corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GravitySceneFixture.h"

namespace GravityTest {
namespace {

// Each test digs holes with RemoveByPoint and runs SlidePass, which marks columns for diagonal
// slides only. A hole is therefore not closed by a straight fall unless the test marks its column
// for one.
class GravitySlideTest : public ::testing::Test {
protected:
    // Diagonal marks only, then one fixed step; the moves it made.
    std::vector<MoveCall> SlidePass(const std::vector<int>& columns) {
        // Moves recorded earlier, such as a MoveInDirection call made by the test itself, must not
        // show up in the result.
        s.gravity->calls.clear();
        for (int x : columns) s.gravity->MarkColumnForDiagSlide(x);
        s.Frame();
        return s.gravity->calls;
    }
    void Crate(int x, int y) { s.At(x, y)->SetLevel("Crate", 1); }

    GravityScene<> s;
};

// The crate at (1, 2) keeps column 1 from feeding (1, 1), so (0, 2) could slide South-East and (2,
// 2) South-West into the same cell. Exactly one of them may move.
TEST_F(GravitySlideTest, TheLeftColumnIsWalkedFirstSoItsTokenTakesTheCellUnderACrate) {
    s.Load(3, 3);
    Crate(1, 2);
    AbstractToken* left = s.At(0, 2);
    AbstractToken* right = s.At(2, 2);
    s.scene.board->RemoveByPoint({1, 1});
    const std::vector<MoveCall> moves = SlidePass({0, 2});

    ASSERT_EQ(moves.size(), 1u) << s.Picture();
    EXPECT_EQ(moves[0].token, left);
    EXPECT_EQ(moves[0].direction, GridPoint::SE);
    EXPECT_EQ(moves[0].distance, 1);
    EXPECT_EQ(s.At(1, 1), left);
    EXPECT_EQ(s.At(2, 2), right);
    EXPECT_FALSE(right->IsMoving());
    EXPECT_TRUE(s.gravity->IsColumnMarkedForFallDown(0)) << "the column it left falls next";

    // The slide leaves a hole at (0, 2), which has to be refilled from above. The crate counts as
    // a token in the full board.
    ASSERT_TRUE(s.Settle());
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_NE(s.At(x, y), nullptr) << s.Picture();
}

// The crates close columns 0 and 2 over their empty bottom cells, so the token at (1, 1) can go
// either way. Only the first move is checked, because it alone shows which side is tried first.
TEST_F(GravitySlideTest, WithBothLowerNeighboursOpenTheTokenSlidesSouthWest) {
    s.Load(3, 3);
    Crate(0, 1);
    Crate(2, 1);
    AbstractToken* middle = s.At(1, 1);
    s.scene.board->RemoveByPoint({0, 0});
    s.scene.board->RemoveByPoint({2, 0});
    const std::vector<MoveCall> moves = SlidePass({1});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].token, middle);
    EXPECT_EQ(moves[0].direction, GridPoint::SW);
    EXPECT_EQ(s.At(0, 0), middle);
}

// The token at (1, 2) hangs over two empty cells, but its column is not marked yet, so it stays
// put during the pass. The cells must still be kept for it, or a slide would take its landing
// place.
TEST_F(GravitySlideTest, ACellATokenAboveWillFallIntoReceivesNothingDiagonally) {
    s.Load(3, 4);
    Crate(1, 3);
    s.scene.board->RemoveByPoint({1, 0});
    s.scene.board->RemoveByPoint({1, 1});
    AbstractToken* falling = s.At(1, 2);
    EXPECT_TRUE(SlidePass({0, 2}).empty()) << s.Picture();

    s.gravity->MarkColumnForFallDown(1);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.At(1, 0), falling);
}

// A move registers the token at its landing cell at once, while its drawing travels there over
// later frames. The grid already shows it at (1, 0), yet a token sliding into (1, 1) or (1, 2)
// would cross its path.
TEST_F(GravitySlideTest, NothingSlidesInWhileATokenBelowIsStillDrawnAboveTheTarget) {
    s.Load(3, 4);
    s.UseFrames(0.01f);
    for (int y = 0; y < 3; ++y) s.scene.board->RemoveByPoint({1, y});
    AbstractToken* falling = s.At(1, 3);
    s.gravity->MoveInDirection(falling, GridPoint::S, 3, 0, false, {}, false);
    ASSERT_EQ(s.At(1, 0), falling);
    EXPECT_TRUE(SlidePass({0, 2}).empty()) << "the cells above it are free but it has not passed them";

    // After the landing the same empty cells accept a slide, so the block lasts only as long as
    // the movement.
    s.scene.engine->RunUntil([&] { return !falling->IsMoving(); }, 2.0f);
    const std::vector<MoveCall> moves = SlidePass({0});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].direction, GridPoint::SE);
    EXPECT_EQ(moves[0].token->Point.x, 1);
}

struct SkipCase {
    const char* name;
    bool crateBetween;  // a fixed token between the two sliding tokens ends the stretch
    int slides;
};

class GravitySlideSkipTest : public GravitySlideTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(GravitySlideSkipTest, AfterOneSlideTheTokensAboveWaitUntilAFixedTokenIsPassed) {
    // Column 2 has two empty cells, each under a crate; column 1 has a token one row above each.
    s.Load(3, 5);
    Crate(2, 1);
    Crate(2, 3);
    s.scene.board->RemoveByPoint({2, 0});
    s.scene.board->RemoveByPoint({2, 2});
    // Going up column 1, (1, 1) can slide to (2, 0) and (1, 3) to (2, 2). A plain token at (1, 2)
    // keeps both in one stretch, giving 1 move; a crate there splits it, giving 2.
    if (GetParam().crateBetween) Crate(1, 2);
    const std::vector<MoveCall> moves = SlidePass({1});
    EXPECT_EQ(static_cast<int>(moves.size()), GetParam().slides) << s.Picture();
    for (const MoveCall& m : moves) EXPECT_EQ(m.direction, GridPoint::SE);
}

INSTANTIATE_TEST_SUITE_P(Stretches, GravitySlideSkipTest,
                         ::testing::Values(SkipCase{"OneStretch", false, 1}, SkipCase{"SplitByACrate", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walls on a 2 x 2 board: the token at (0, 1) may slide South-East into (1, 0), which lies under a crate.
struct WallCase {
    const char* name;
    int sourceMask;  // walls of (0, 1): N 1, S 2, E 4, W 8
    int targetMask;  // walls of (1, 0)
    bool slides;
};

class GravitySlideWallTest : public GravitySlideTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(GravitySlideWallTest, TwoWallsMeetingAtTheCrossedCornerBlockTheSlide) {
    const WallCase& c = GetParam();
    s.Load(2, 2);
    Crate(1, 1);
    s.scene.board->RemoveByPoint({1, 0});
    s.Cell(0, 1)->BorderMask = c.sourceMask;
    s.Cell(1, 0)->BorderMask = c.targetMask;
    const std::vector<MoveCall> moves = SlidePass({0});
    EXPECT_EQ(!moves.empty(), c.slides) << s.Picture();
}

// Source bottom 2 with target top 1 forms a horizontal line through the corner, and source side 4
// with target side 8 a vertical one. The masks 1 | 8 and 4 | 2 wrap the corner of a single cell. A
// lone wall ends at the corner and leaves the way open.
INSTANTIATE_TEST_SUITE_P(Corners, GravitySlideWallTest,
                         ::testing::Values(WallCase{"None", 0, 0, true}, WallCase{"TargetTopOnly", 0, 1, true},
                                           WallCase{"SourceBottomOnly", 2, 0, true},
                                           WallCase{"SourceSideOnly", 4, 0, true},
                                           WallCase{"TargetTopAndSourceBottom", 2, 1, false},
                                           WallCase{"TargetTopAndTargetSide", 0, 1 | 8, false},
                                           WallCase{"SourceSideAndTargetSide", 4, 8, false},
                                           WallCase{"SourceSideAndSourceBottom", 4 | 2, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the wall the token at (1, 1) can still feed (1, 0), so nothing slides although column 1
// is not marked to fall. The wall closes the column, and as the only wall at the corner it does
// not stop the token from (0, 1).
TEST_F(GravitySlideTest, AWallOverTheTargetClosesItsColumnSoAPlainTokenAboveCannotFeedIt) {
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "wall" : "no wall");
        s.Load(2, 2);
        s.scene.board->RemoveByPoint({1, 0});
        // One wall is recorded on both of its sides: North bit 1 on the lower cell, South bit 2 on
        // the upper.
        s.Cell(1, 0)->BorderMask = wall ? 1 : 0;
        s.Cell(1, 1)->BorderMask = wall ? 2 : 0;
        const std::vector<MoveCall> moves = SlidePass({0});
        EXPECT_EQ(!moves.empty(), wall) << s.Picture();
    }
}

}  // namespace
}  // namespace GravityTest
