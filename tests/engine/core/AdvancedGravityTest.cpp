// The staggered gravity variant driven by the engine loop: start delays by order and by the token ahead, its
// cell time, the stretch while falling, the deferred match test of same-coloured runs, and diagonal slides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GravitySceneFixture.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/M3Core.h"
#include "platform/tween/Ease.h"

namespace GravityTest {
namespace {

using Quorvane::Match3::AbstractColorToken;
using Quorvane::Match3::TokenColor;

// A frame of 4 ms is far shorter than the 0.05 s between neighbouring starts, so the stagger shows
// up clearly. The slack of two frames, 8 ms, covers starts and ends that are seen on frame
// borders.
constexpr float kFrame = 0.004f;
constexpr float kSlack = 2.0f * kFrame;

class AdvancedGravityTest : public ::testing::Test {
protected:
    // The cast gives null for an empty cell or a token without a colour. The fatal assert then
    // leaves this helper, not the test that called it.
    void Paint(int x, int y, TokenColor color) {
        auto* token = dynamic_cast<AbstractColorToken*>(s.At(x, y));
        ASSERT_NE(token, nullptr);
        token->SimplySetColor(color);
    }
    // The queue is searched by non-const pointer, hence the cast; the token itself is not changed.
    bool Queued(const AbstractToken* token) const {
        return s.scene.core->GoingToPopAttempt.Contains(const_cast<AbstractToken*>(token));
    }

    GravityScene<Recording<M3GravityAdvanced>> s;
};

TEST_F(AdvancedGravityTest, AFallingColumnStartsAsAWaveAtTheFasterCellTime) {
    s.Load(1, 5, {}, true, 0.187f);
    s.UseFrames(kFrame);
    const std::vector<AbstractToken*> falling{s.At(0, 2), s.At(0, 3), s.At(0, 4)};
    // Two cells open at the bottom, so the three tokens above fall two cells each and two new
    // tokens follow them in, also by two cells.
    s.Pop({{0, 0}, {0, 1}});
    s.Frame();

    // The scene was loaded with 0.187 s per cell; the variant runs at 0.8 of that, and 0.187 * 0.8
    // = 0.1496.
    EXPECT_FLOAT_EQ(s.scene.core->simulationDurationPerCell, 0.1496f) << "the core adopts the variant's cell time";
    ASSERT_EQ(s.gravity->calls.size(), 5u) << "three resting tokens, two new ones";
    // The delay is order * 0.05 s, counted from the lowest falling token upwards, with the new
    // tokens continuing the count at 3 and 4.
    const float delays[] = {0.0f, 0.05f, 0.10f, 0.15f, 0.20f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s.gravity->calls[i].order, static_cast<int>(i));
        EXPECT_FLOAT_EQ(s.gravity->calls[i].token->testDelay, delays[i]) << i;
    }
    s.Frame();  // the stretch is a tween of its own, made when the fall starts
    Platform::SceneObject* picture = falling[0]->Object().Child(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->Node().LocalScale().y, 1.0f) << "stretched while it falls";

    ASSERT_TRUE(s.Settle());
    for (std::size_t i = 0; i < 5; ++i) {
        AbstractToken* t = s.gravity->calls[i].token;
        const std::vector<float> durations = s.log->Durations(t);
        ASSERT_EQ(durations.size(), 1u);
        // The last token, for example, takes 0.20 + 0.28424 = 0.48424 s from the call to its
        // landing.
        EXPECT_NEAR(durations[0], delays[i] + 0.1496f * 0.95f * 2.0f, kSlack) << "start delay plus 0.28424 s";
        EXPECT_FLOAT_EQ(t->Object().Child(0)->Node().LocalScale().y, 1.0f);
        EXPECT_EQ(t->testDelay, 0.0f) << "the delay lives until the move's tween dies";
    }
    // The old tokens keep their order and now fill rows 0 to 2.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.At(0, static_cast<int>(i)), falling[i]);
    EXPECT_TRUE(s.gravity->movingTokens.empty());
}

TEST_F(AdvancedGravityTest, ANewTokenNeverStartsBeforeTheTokenFallingInFrontOfIt) {
    s.Load(1, 4);
    s.scene.board->RemoveByPoint({0, 0});
    s.scene.board->RemoveByPoint({0, 1});
    AbstractToken* ahead = s.At(0, 2);
    // The token ahead is set off with order 2, which gives it 2 * 0.05 = 0.10 s. No frame runs
    // afterwards, so that delay is still in force when the new token is added.
    s.gravity->MoveInDirection(ahead, GridPoint::S, 2, 2, false, {}, false);
    ASSERT_FLOAT_EQ(ahead->testDelay, 0.10f);
    AbstractToken* made = nullptr;
    // The event is the test's way to get hold of the token that AddToTopAndMove creates, so it
    // must be subscribed before that call.
    s.scene.core->TopTokenAddedEvent.Subscribe([&](const std::string&, AbstractToken* t) { made = t; });
    s.gravity->AddToTopAndMove({0, 3}, 3, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Point, (GridPoint{0, 1}));
    // The larger of the two delays wins: 0.05 from its own order against 0.10 from the token that
    // falls to (0,0) just below its target.
    EXPECT_FLOAT_EQ(made->testDelay, 0.10f) << "order 1 alone would start at 0.05";
}

struct DeferCase {
    const char* name;
    TokenColor lower;
    TokenColor upper;
    bool deferred;
};

class AdvancedGravityDeferTest : public AdvancedGravityTest, public ::testing::WithParamInterface<DeferCase> {};

TEST_P(AdvancedGravityDeferTest, ALandedTokenLeavesItsMatchTestToTheSameColouredTokenStillFallingOntoIt) {
    const DeferCase& c = GetParam();
    // The hidden top row keeps new tokens out, so only the two painted tokens move.
    s.Load(1, 5, {{0, 4}});
    s.UseFrames(kFrame);
    Paint(0, 2, c.lower);
    Paint(0, 3, c.upper);
    AbstractToken* lower = s.At(0, 2);
    AbstractToken* upper = s.At(0, 3);
    s.Pop({{0, 0}, {0, 1}});
    s.Frame();
    ASSERT_TRUE(lower->IsMoving());
    // The run stops in the first frame in which the lower token rests. The upper one then has
    // about 0.05 s left, some twelve frames, which is the window the next checks need.
    s.scene.engine->RunUntil([&] { return !lower->IsMoving(); }, 2.0f);
    ASSERT_TRUE(upper->IsMoving()) << "the upper one started 0.05 s later";
    // In the deferred cases the lower token must be missing from the queue here; with different
    // colours it is tested at once on its own.
    EXPECT_EQ(Queued(lower), !c.deferred);

    ASSERT_TRUE(s.Settle());
    EXPECT_TRUE(Queued(upper));
    EXPECT_TRUE(Queued(lower)) << "tested together with the token that landed on it";
    EXPECT_TRUE(upper->testTokensForLaterCheck.empty());
}

// Two tokens of TokenColor::All count as equal in colour, so they defer just as two reds do.
INSTANTIATE_TEST_SUITE_P(Colours, AdvancedGravityDeferTest,
                         ::testing::Values(DeferCase{"SameColour", TokenColor::Red, TokenColor::Red, true},
                                           DeferCase{"OtherColour", TokenColor::Red, TokenColor::Blue, false},
                                           DeferCase{"BothWithoutColour", TokenColor::All, TokenColor::All, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvancedGravityTest, ADeferredTestIsHandedOnOneLevelOnly) {
    // Three reds fall two cells one after another: the bottom one waits in the middle one's list, the middle one in
    // the top one's; the top one's landing queues itself and the middle one, the bottom one keeps waiting.
    s.Load(1, 6, {{0, 5}});
    // Rows 2 to 4 are painted; row 5 is the hidden one that keeps new tokens out.
    for (int y = 2; y < 5; ++y) Paint(0, y, TokenColor::Red);
    AbstractToken* bottom = s.At(0, 2);
    AbstractToken* middle = s.At(0, 3);
    AbstractToken* top = s.At(0, 4);
    s.Pop({{0, 0}, {0, 1}});
    ASSERT_TRUE(s.Settle());
    EXPECT_TRUE(Queued(top));
    EXPECT_TRUE(Queued(middle));
    EXPECT_FALSE(Queued(bottom));
    // A landing token queues the entries of its own list but does not follow the lists those
    // entries hold, so the bottom token stays in the middle one's list.
    EXPECT_EQ(middle->testTokensForLaterCheck, std::vector<AbstractToken*>{bottom});
    EXPECT_TRUE(top->testTokensForLaterCheck.empty());
}

TEST_F(AdvancedGravityTest, ADiagonalSlideStartsAtOnceWithTheDiagonalEaseAndIsTestedWhenItLands) {
    s.Load(2, 2);
    s.UseFrames(kFrame);
    // The two eases are chosen far apart: halfway through its time InExpo has covered 2^-5, about
    // 3 percent of the way, and Linear 50 percent, so the position tells which one was used.
    s.scene.core->easeFunction = Platform::EaseKind::InExpo;
    s.scene.core->diagEaseFunction = Platform::EaseKind::Linear;
    // The crate sits above the cell that is emptied next, so that cell gets its token from the
    // neighbouring column and not from straight above.
    s.At(1, 1)->SetLevel("Crate", 1);
    s.scene.board->RemoveByPoint({1, 0});
    AbstractToken* sliding = s.At(0, 1);
    const Platform::Vec3 start = sliding->Node().LocalPosition();
    const Platform::Vec3 end = s.gravity->TEST_Map[GridPoint{1, 0}];
    s.gravity->MarkColumnForDiagSlide(0);
    s.Frame();
    ASSERT_EQ(s.gravity->calls.size(), 1u);
    EXPECT_EQ(s.gravity->calls[0].direction, GridPoint::SE);
    EXPECT_FLOAT_EQ(sliding->testDelay, 0.0f);

    // Halfway through its 0.1496 s a linear move is halfway there (the straight ease would barely have left).
    s.scene.engine->Advance(0.0748f - kFrame);
    // Progress is measured along x as a share of the whole way. One frame is 0.004 / 0.1496, about
    // 0.027, so the tolerance of 0.06 allows for two frames.
    const float progress = (sliding->Node().LocalPosition().x - start.x) / (end.x - start.x);
    EXPECT_NEAR(progress, 0.5f, 0.06f);

    s.scene.engine->RunUntil([&] { return !sliding->IsMoving(); }, 1.0f);
    EXPECT_TRUE(Queued(sliding));
}

}  // namespace
}  // namespace GravityTest
