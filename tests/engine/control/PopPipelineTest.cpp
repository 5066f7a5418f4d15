// The pop pipeline: neighbour hits, delays, collateral bombs, placeholders, the move-completed event.
#include <gtest/gtest.h>

#include "PipelineScene.h"
#include "engine/control/ClassicM3Control.h"
#include "engine/pieces/ConeToken.h"

namespace PipelineTest {
namespace {

using Quorvane::Match3::PuzzleTargetType;

using PopPipelineTest = PipelineSceneTest;

// The cone's cell (1,1) is not in the request, but each of the three requested cells shares a side
// with it. It is therefore hit three times by one pop, and the test checks that those hits end in
// a single removal and a single goal step.
TEST_F(PopPipelineTest, NeighbourHitByThreeTokensPopsOnceAtTheLastHittersDelay) {
    s.Load({"....", "BCGR", "PYBG"});
    auto* cone = s.At({1, 1});
    ASSERT_NE(dynamic_cast<Quorvane::Match3::ConeToken*>(cone), nullptr);
    // Host at (3,0): the last hitter, (2,1), starts 0.2 s after it; the first two start 0.4 s and 0.3 s after.
    auto request = s.Request({{0, 1}, {1, 0}, {2, 1}}, s.At({3, 0}));
    int conePops = 0;
    // The comparison with the cone's pointer keeps the pops of the requested tokens out of the
    // count. The lambda holds locals by reference, so the subscription is dropped before the test
    // ends.
    auto sub = AbstractToken::TokenPoppedEvent.Subscribe([&](AbstractToken* t) { conePops += t == cone; });

    s.pop->PopTokens(request);
    EXPECT_FLOAT_EQ(cone->NeighbourDelay(), 0.2f);
    EXPECT_TRUE(cone->IsMoving());
    s.scene.Settle();
    AbstractToken::TokenPoppedEvent.Unsubscribe(sub);

    EXPECT_EQ(conePops, 1);
    EXPECT_EQ(s.Goal(PuzzleTargetType::Cones), 1);
    // The cell may have been refilled by the time the board rests, so the check compares with the
    // old pointer and does not expect null.
    EXPECT_NE(s.At({1, 1}), cone) << "the cone left its cell";
}

TEST_F(PopPipelineTest, EndOfPopMarksColumnsAndReportsAPlayersMoveOnce) {
    s.Load({"BBBC", "GRPY"});
    auto request = s.Request({{0, 1}, {1, 1}, {2, 1}});
    request->byPlayer = true;
    Platform::Sequence seq = s.pop->PopTokens(request);
    ASSERT_TRUE(seq.IsActive());
    EXPECT_EQ(s.movesCompleted, 0) << "reported only when the pop ends";
    s.scene.Advance(2.0f);
    EXPECT_EQ(s.movesCompleted, 1);
    EXPECT_GE(s.control->Count("StopWaitingForHint"), 1);

    // A cascade's pop is no player's move.
    s.Load({"RRRG", "GBPY"});
    // TryPop receives just the token list, so the byPlayer flag set above is not carried over. The
    // count of 1 is left from the first half, and a second report would make it 2.
    s.pop->TryPop(s.Request({{0, 1}, {1, 1}, {2, 1}})->tokens);
    s.scene.Settle();
    EXPECT_EQ(s.movesCompleted, 1);
}

TEST_F(PopPipelineTest, PopIsScheduledAtOnceAndRemovesEachTokenAfterItsOwnDelay) {
    s.Load({"4GBP", "RPYB"});
    AbstractToken* host = s.At({0, 1});
    AbstractToken* far = s.At({3, 1});
    // The id is copied first because the token may be gone after the pop, and a new piece may then
    // stand on the same cell.
    const int farId = far->id;
    s.pop->PopTokens(s.Request({{0, 1}, {1, 1}, {2, 1}, {3, 1}}, host));
    for (int x = 0; x < 4; ++x) {
        EXPECT_NE(s.At({x, 1}), nullptr) << "nothing leaves the model while the pop is built";
        EXPECT_TRUE(s.At({x, 1})->IsMoving());
    }
    // Delays grow by 0.1 s per cell from the host at (0,1). At 0.25 s the token at (2,1), due at
    // 0.2 s, has started, while the one at (3,1) must still be in place.
    s.scene.Advance(0.25f);
    EXPECT_EQ(s.At({3, 1})->id, farId) << "three cells from the bomb it starts 0.3 s in";
    s.scene.Advance(3.0f);
    EXPECT_TRUE(s.At({3, 1}) == nullptr || s.At({3, 1})->id != farId);
}

TEST_F(PopPipelineTest, RequestWithoutTokensOnlyRaisesTheEvent) {
    s.Load({"BG", "#R"});
    auto request = std::make_shared<Ctl::PopContext>();
    request->points.Add({0, 0});  // hidden: no placeholder
    request->points.Add({5, 5});  // outside the board
    EXPECT_FALSE(s.pop->PopTokens(request).IsActive());
    EXPECT_EQ(s.pops.size(), 1u);
    // The pieces B, G and R from the rows are still there, so neither point removed or added
    // anything.
    EXPECT_EQ(s.scene.TokenCount(), 3);
}

TEST_F(PopPipelineTest, BlastOverAnEmptyVisibleCellPopsAPlaceholderThere) {
    s.Load({"BG", ".R"});
    auto request = std::make_shared<Ctl::PopContext>();
    // The lower row is ".R", so (0,0) is visible but empty, unlike the hidden '#' cell of the
    // previous test. PopTokens adds the placeholder to the request's own token list, where the
    // caller can read it.
    request->points.Add({0, 0});
    ASSERT_TRUE(s.pop->PopTokens(request).IsActive());
    ASSERT_EQ(request->tokens.Count(), 1);
    EXPECT_EQ(request->tokens[0]->TypeName(), "EmptyToken");
    EXPECT_TRUE(request->tokens[0]->IsMoving());
}

TEST_F(PopPipelineTest, CaughtBombFiresItsOwnBlastAfterItsDistanceAndIsNotPoppedAsAToken) {
    s.Load({"4BG4", "RPYB"});
    AbstractToken* host = s.At({0, 1});
    AbstractToken* caught = s.At({3, 1});
    auto request = s.Request({{0, 1}, {1, 1}, {2, 1}, {3, 1}}, host);
    s.pop->PopTokens(request);

    // Time has not advanced yet, so both requests are raised inside the one PopTokens call. The
    // caught bomb's distance of three cells travels in its own request as a 0.3 s delay.
    ASSERT_EQ(s.pops.size(), 2u) << "the host's pop, then the caught bomb's own";
    EXPECT_EQ(s.pops[1]->host, caught);
    EXPECT_FLOAT_EQ(s.pops[1]->delay, 0.3f);
    EXPECT_FALSE(s.pops[1]->affectNeighbours);
    EXPECT_TRUE(s.pops[1]->tokens.Contains(caught));
    s.scene.Settle();
    EXPECT_EQ(s.Core().currentRainbowValue, 2) << "each bomb-hosted pop adds its host's price when it ends";
}

TEST_F(PopPipelineTest, BombGoesToTheFirstTokenThePopCanRemove) {
    s.Load({"ERRRR", "GBPYG"});
    // An egg heads the run: no pop removes it, so the bomb site is the next token.
    auto request = s.Request({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    s.pop->PopTokens(request);
    ASSERT_EQ(s.control->bombSites.size(), 1u);
    EXPECT_EQ(s.control->bombSites[0], s.At({1, 1}));
    s.scene.Settle();
    EXPECT_EQ(s.At({0, 0}) != nullptr, true);
}

TEST_F(PopPipelineTest, FinalDetonationFiresOneBombPerCallUnlessTheFinaleIsSkipped) {
    struct Case {
        const char* name;
        bool classic;
        bool skipFinalAnimation;
        std::size_t fired;
    };
    for (const Case& c : {Case{"one at a time", true, false, 1}, Case{"all at once", true, true, 2},
                          Case{"only through the classic family", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        s.Load({"4GB4", "RPYB"});
        // The scene's usual control is outside the classic family, which is why the last case
        // expects no bomb to fire. The other two cases put a classic control in its place.
        if (c.classic) s.pop->control = s.scene.coreObject->AddComponent<Ctl::ClassicM3Control>();
        s.Core().skipFinalAnimation = c.skipFinalAnimation;
        AbstractToken* first = s.At({0, 1});
        s.pop->FinalDetonate();
        ASSERT_EQ(s.pops.size(), c.fired);
        if (c.fired > 0) EXPECT_EQ(s.pops[0]->host, first) << "the first bomb of the token table";
        s.scene.Settle();
        // The usual control returns after the board has settled, so the pops of this case end
        // under the control they began with.
        s.pop->control = s.control;
    }
}

TEST_F(PopPipelineTest, ContextColourFallsBackOnTheFirstToken) {
    s.Load({"GB"});
    // The order of choice is an explicit colour, then the first token's colour, then an exception
    // when there is neither. In "GB" the cell (1,0) holds B, so the fallback gives Blue until Red
    // is set.
    Ctl::PopContext c;
    EXPECT_THROW(c.GetColor(), std::out_of_range);
    c.tokens.Add(s.At({1, 0}));
    EXPECT_EQ(c.GetColor(), TokenColor::Blue);
    c.Color = TokenColor::Red;
    EXPECT_EQ(c.GetColor(), TokenColor::Red);
    EXPECT_FALSE(c.IsHostBomb());
}

}  // namespace
}  // namespace PipelineTest
