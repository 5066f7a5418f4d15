/*
 * Pins down a seeded random generator: the bounds of its ranges, its spread, and the repeatability
 * of its stream. Integer ranges leave out the upper end, while float ranges include both. A seed
 * or a saved state fixes every draw that follows, and the shared Global and Secondary generators
 * advance independently of each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/random/EngineRandom.h"

namespace Platform {
namespace {

TEST(EngineRandomTest, IntRangeIsHalfOpenAndCollapsesToLo) {
    struct Case {
        int lo;
        int hi;
        int expected;
    };
    // An upper end at or below lo gives lo instead of failing: {5, 2} yields 5. The range {0, 1}
    // is one value wide, so it can yield nothing but 0.
    const Case cases[] = {{3, 3, 3}, {5, 2, 5}, {0, 1, 0}, {-4, -3, -4}, {7, -100, 7}};
    EngineRandom rng(1);
    for (const Case& c : cases) EXPECT_EQ(rng.Range(c.lo, c.hi), c.expected) << c.lo << ", " << c.hi;
}

TEST(EngineRandomTest, IntRangeCoversLoToHiMinusOne) {
    EngineRandom rng(42);
    std::vector<int> counts(6, 0);
    // With 60000 draws over six values, each count has a standard deviation of about 91, so the
    // tolerance of 600 leaves ample room for chance.
    for (int i = 0; i < 60000; ++i) {
        int v = rng.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    // Roughly uniform: each of the six values near 10000.
    for (int count : counts) EXPECT_NEAR(count, 10000, 600);
    // The width of this range does not fit in an int, so a signed hi - lo would overflow.
    for (int i = 0; i < 1000; ++i) {
        int v = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(EngineRandomTest, FloatRangeIncludesBothEnds) {
    EXPECT_FLOAT_EQ(EngineRandom::UnitFromBits(0u), 0.0f);
    EXPECT_FLOAT_EQ(EngineRandom::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // EXPECT_FLOAT_EQ accepts a few rounding steps of difference; this line demands exactly 1.0.
    EXPECT_EQ(EngineRandom::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EngineRandom rng(7);
    float low = 1.0f;
    float high = -1.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = rng.Range(-0.5f, 0.5f);
        ASSERT_GE(v, -0.5f);
        ASSERT_LE(v, 0.5f);
        low = std::min(low, v);
        high = std::max(high, v);
        float unit = rng.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    EXPECT_LT(low, -0.49f);
    EXPECT_GT(high, 0.49f);
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
    float reversed = rng.Range(3.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 3.0f);
}

// Alternates integer and float draws, so a comparison covers both kinds sharing one stream.
std::vector<float> Draws(EngineRandom& rng, int count) {
    std::vector<float> draws;
    for (int i = 0; i < count; ++i) draws.push_back(i % 2 == 0 ? static_cast<float>(rng.Range(0, 1000)) : rng.Value());
    return draws;
}

TEST(EngineRandomTest, SameSeedSameStreamAndStateReplays) {
    EngineRandom a(12345);
    EngineRandom b(12345);
    EXPECT_EQ(Draws(a, 50), Draws(b, 50));
    EngineRandom c(12346);
    EXPECT_NE(Draws(a, 50), Draws(c, 50));

    RandomState saved = a.State();
    std::vector<float> first = Draws(a, 20);
    a.SetState(saved);
    EXPECT_EQ(Draws(a, 20), first);

    a.Seed(12345);
    EngineRandom fresh(12345);
    EXPECT_EQ(Draws(a, 10), Draws(fresh, 10));
}

TEST(EngineRandomTest, StreamIsPinnedForSeededReplays) {
    // Saved replays and seeded test expectations depend on these exact numbers; changing the generator breaks them.
    EngineRandom rng(2024);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(rng.Range(0, 100));
    EXPECT_EQ(draws, (std::vector<int>{88, 8, 77, 54, 50, 79, 27, 48}));
}

TEST(EngineRandomTest, GlobalAndSecondaryAreSeparateStreams) {
    EngineRandom::Global().Seed(99);
    EngineRandom::Secondary().Seed(99);
    EngineRandom reference(99);
    // The Random functions draw from the Global generator, so they match a fresh one with the same
    // seed. The wide range makes a match by chance very unlikely.
    int fromGlobal = Random::Range(0, 1 << 30);
    EXPECT_EQ(fromGlobal, reference.Range(0, 1 << 30));
    // Drawing from the secondary leaves the global stream where it was.
    RandomState globalState = Random::State();
    EngineRandom::Secondary().NextUInt();
    EXPECT_EQ(Random::State(), globalState);
    // The secondary started from the same seed but had no global draws mixed in.
    EngineRandom::Secondary().Seed(99);
    EXPECT_EQ(EngineRandom::Secondary().Range(0, 1 << 30), fromGlobal);
    Random::Seed(5);
    EXPECT_EQ(Random::Value(), EngineRandom(5).Value());
}

}  // namespace
}  // namespace Platform
