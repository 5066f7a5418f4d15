// The swap pipeline: accepted and refused swaps, the empty-cell placeholder, and the calls it refuses.
#include <gtest/gtest.h>

#include "PipelineScene.h"

namespace PipelineTest {
namespace {

using SwapPipelineTest = PipelineSceneTest;

// In the text boards here the last string is row y=0, so {1, 1} is the B of "GBYP". Moving it down
// to {1, 0} turns "BGBR" into "BBBR", a run of three.
TEST_F(SwapPipelineTest, AcceptedSwapCountsOnceAndPopsAfterTheForwardLeg) {
    s.Load({"GBYP", "BGBR"});
    int swapsCompleted = 0;
    auto sub = M3Core::SwapCompleteEvent.Subscribe([&](AbstractToken*, AbstractToken*) { ++swapsCompleted; });
    AbstractToken* mover = s.At({1, 1});

    ASSERT_TRUE(s.scene.swap->SwapTokens({{1, 1}, {1, 0}}).IsActive());
    EXPECT_EQ(s.Core().currentStep, 1) << "counted before the animation";
    EXPECT_TRUE(s.pops.empty()) << "pops wait for the forward leg";
    EXPECT_EQ(s.At({1, 0}), mover);

    s.scene.Settle();
    M3Core::SwapCompleteEvent.Unsubscribe(sub);
    EXPECT_EQ(swapsCompleted, 1);
    // A lower bound, because cascades after the move may add pops of their own. The first entry is
    // the one made by the player's swap.
    ASSERT_GE(s.pops.size(), 1u);
    EXPECT_TRUE(s.pops[0]->byPlayer);
    EXPECT_EQ(s.movesCompleted, 1) << "once for the move, never for the cascades after it";
    EXPECT_EQ(s.Core().currentStep, 1);
}

// Exchanging the G at {1, 1} with the B below it leaves "BBBB" above "GGGG", so both swapped
// tokens finish in a run. Token a ends in the G row, which must be popped first.
TEST_F(SwapPipelineTest, BothSidesRunningStillCompleteOneMove) {
    s.Load({"BGBB", "GBGG"});
    AbstractToken* a = s.At({1, 1});
    ASSERT_TRUE(s.scene.swap->SwapTokens({{1, 1}, {1, 0}}).IsActive());
    s.scene.Settle();
    ASSERT_GE(s.pops.size(), 2u);
    EXPECT_TRUE(s.pops[0]->tokens.Contains(a)) << "side A's run comes first";
    EXPECT_EQ(s.movesCompleted, 1);
    EXPECT_EQ(s.Core().currentStep, 1);
}

TEST_F(SwapPipelineTest, RefusedSwapGoesThereAndBackInTwoCellTimesAndCountsNothing) {
    s.Load({"BGYP", "RPBG"});
    AbstractToken* a = s.At({0, 1});
    AbstractToken* b = s.At({1, 1});
    Platform::Sequence seq = s.scene.swap->SwapTokens({{0, 1}, {1, 1}});
    ASSERT_TRUE(seq.IsActive());
    const float spc = s.Core().simulationDurationPerCell;
    // The tolerance is half of the added 0.0002, so a sequence of exactly two cell times would
    // fail.
    EXPECT_NEAR(seq.Duration(), 2.0f * spc + 0.0002f, 1e-4f);
    // No frame has run since the call, so the try, the refusal and the restore all happened inside
    // SwapTokens.
    EXPECT_EQ(s.At({0, 1}), a) << "the model is restored before either leg plays";
    EXPECT_EQ(s.Core().currentStep, 0);

    s.scene.Advance(2.0f * spc + 0.05f);
    EXPECT_FALSE(a->IsMoving());
    EXPECT_FALSE(b->IsMoving());
    EXPECT_TRUE(s.pops.empty());
    EXPECT_EQ(s.movesCompleted, 0);
    EXPECT_EQ(s.Core().currentStep, 0);
    EXPECT_EQ(a->Node().LocalPosition(), s.scene.board->GetPosition({0, 1}));
}

// The B at {1, 0} fills the gap in "B.BG" and makes "BBBG".
TEST_F(SwapPipelineTest, MoveIntoAnEmptyCellUsesAPlaceholderThatLeavesWhenDone) {
    s.Load({"B.BG", "GBPY"});
    AbstractToken* mover = s.At({1, 0});
    ASSERT_TRUE(s.scene.swap->SwapTokens({{1, 0}, {1, 1}}).IsActive());
    EXPECT_EQ(s.At({1, 1}), mover);
    EXPECT_EQ(s.At({1, 0})->TypeName(), "EmptyToken");
    EXPECT_EQ(s.Core().currentStep, 1) << "the move makes a run";
    s.scene.Settle();
    for (const auto& [p, t] : s.scene.board->Tokens()) EXPECT_NE(t->TypeName(), "EmptyToken") << p.ToString();
}

TEST_F(SwapPipelineTest, SwapsThatCannotHappenDoNothing) {
    s.Load({"B.G", "GBP"});
    struct Case {
        const char* name;
        GridPoint from;
        GridPoint to;
    };
    for (const Case& c : {Case{"itself", {0, 1}, {0, 1}}, Case{"no first token", {1, 1}, {0, 1}}}) {
        EXPECT_FALSE(s.scene.swap->SwapTokens({c.from, c.to}).IsActive()) << c.name;
    }
    // The mark is never lifted, so both orders of the pair meet a moving token at {2, 1}.
    s.scene.board->MarkAsMoving(s.At({2, 1}), "test");
    EXPECT_FALSE(s.scene.swap->SwapTokens({{2, 0}, {2, 1}}).IsActive()) << "partner moving";
    EXPECT_FALSE(s.scene.swap->SwapTokens({{2, 1}, {2, 0}}).IsActive()) << "first moving";
    // A list with one point throws, unlike the refusals above, which return an inactive sequence.
    EXPECT_THROW(s.scene.swap->SwapTokens(std::vector<GridPoint>{{0, 0}}), std::out_of_range);
    EXPECT_EQ(s.Core().currentStep, 0);
    EXPECT_EQ(s.At({0, 1})->Color(), TokenColor::Blue);
    EXPECT_EQ(s.At({1, 1}), nullptr);
}

}  // namespace
}  // namespace PipelineTest
