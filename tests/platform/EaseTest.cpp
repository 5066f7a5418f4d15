/*
 * Samples the easing function over the unit interval and checks the shape of its curves. Loops
 * over all kinds cover what they share, such as exact end points, while a table of hand-computed
 * values pins individual formulas. Kinds that overshoot or pulse are left out of the strict range
 * check and have tests of their own. Amplitude and period change meaning with the kind: for the
 * flash curves they are the pulse count and the fade.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace Platform {
namespace {

// Selects the kinds that the strict range and monotonic test skips. A kind not listed here falls
// to the default and is held to the strict rules.
bool Overshoots(EaseKind k) {
    switch (k) {
        case EaseKind::InBack:
        case EaseKind::OutBack:
        case EaseKind::InOutBack:
        case EaseKind::InElastic:
        case EaseKind::OutElastic:
        case EaseKind::InOutElastic:
        case EaseKind::Flash:  // pulses, see below
        case EaseKind::InFlash:
        case EaseKind::OutFlash:
        case EaseKind::InOutFlash:
            return true;
        default:
            return false;
    }
}

TEST(EaseTest, EveryKindStartsAtZeroAndEndsAtOne) {
    struct Shape {
        float amplitude;
        float period;
    };
    // Besides the defaults, the shapes include a zero period, an amplitude below one and a
    // negative period, so the end points must hold for odd parameters too.
    const Shape shapes[] = {{kDefaultEaseAmplitude, kDefaultEasePeriod}, {2.0f, 0.0f}, {0.5f, 0.4f}, {3.0f, -1.0f}};
    for (EaseKind k : kAllEaseKinds) {
        for (const Shape& s : shapes) {
            // The ends are compared exactly, not within a tolerance: a finished tween has to land
            // on its target value without a rounding remainder.
            EXPECT_EQ(Evaluate(k, 0.0f, s.amplitude, s.period), 0.0f) << EaseKindName(k);
            EXPECT_EQ(Evaluate(k, 1.0f, s.amplitude, s.period), 1.0f) << EaseKindName(k);
            // Just inside the ends the curve is already close to them: no jump at either end.
            EXPECT_NEAR(Evaluate(k, 1e-4f, s.amplitude, s.period), 0.0f, 0.02f) << EaseKindName(k);
            EXPECT_NEAR(Evaluate(k, 1.0f - 1e-4f, s.amplitude, s.period), 1.0f, 0.02f) << EaseKindName(k);
        }
    }
}

TEST(EaseTest, KnownValuesOfTheStandardCurves) {
    struct Case {
        EaseKind kind;
        float t;
        float expected;
    };
    // Worked examples: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and at 0.75 its mirror image 1 -
    // 0.125 = 0.875. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. InExpo at 0.5 is 2^-5 = 1/32.
    // OutBounce first touches 1 at t = 1/2.75, and InBounce mirrors that to a 0 at 1 - 1/2.75.
    const Case cases[] = {
        {EaseKind::Linear, 0.3f, 0.3f},
        {EaseKind::InQuad, 0.5f, 0.25f},
        {EaseKind::OutQuad, 0.5f, 0.75f},
        {EaseKind::InOutQuad, 0.25f, 0.125f},
        {EaseKind::InOutQuad, 0.75f, 0.875f},
        {EaseKind::InCubic, 0.5f, 0.125f},
        {EaseKind::OutCubic, 0.5f, 0.875f},
        {EaseKind::InOutCubic, 0.25f, 0.0625f},
        {EaseKind::InQuint, 0.5f, 0.03125f},
        {EaseKind::OutQuint, 0.5f, 0.96875f},
        {EaseKind::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {EaseKind::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {EaseKind::InOutSine, 0.5f, 0.5f},
        {EaseKind::InCirc, 0.6f, 0.2f},
        {EaseKind::OutCirc, 0.4f, 0.8f},
        {EaseKind::InExpo, 0.5f, 1.0f / 32.0f},
        {EaseKind::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {EaseKind::OutBounce, 1.0f / 2.75f, 1.0f},
        {EaseKind::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.kind, c.t), c.expected, 1e-5f) << EaseKindName(c.kind);
}

TEST(EaseTest, PlainCurvesRiseMonotonicallyInsideTheUnitRange) {
    for (EaseKind k : kAllEaseKinds) {
        if (Overshoots(k)) continue;
        float prev = 0.0f;
        for (int i = 1; i <= 400; ++i) {
            const float v = Evaluate(k, static_cast<float>(i) / 400.0f);
            // Bounce curves fall back between bounces; all others never go down.
            const bool bounce = k == EaseKind::InBounce || k == EaseKind::OutBounce || k == EaseKind::InOutBounce;
            // Bounce kinds skip only the rising check; the range checks below still apply to them.
            if (!bounce) {
                EXPECT_GE(v, prev - 1e-6f) << EaseKindName(k) << " at " << i;
            }
            EXPECT_GE(v, -1e-6f) << EaseKindName(k);
            EXPECT_LE(v, 1.0f + 1e-6f) << EaseKindName(k);
            prev = v;
        }
    }
}

// Returns the largest or smallest of 1001 evenly spaced samples. The true peak may lie between two
// samples, so callers compare with a margin and not with an exact peak. The period defaults to 0
// here, not to the library's default period.
float Extreme(EaseKind k, bool max, float amplitude = kDefaultEaseAmplitude, float period = 0.0f) {
    float best = max ? -1e9f : 1e9f;
    for (int i = 0; i <= 1000; ++i) {
        const float v = Evaluate(k, static_cast<float>(i) / 1000.0f, amplitude, period);
        best = max ? std::fmax(best, v) : std::fmin(best, v);
    }
    return best;
}

TEST(EaseTest, BackAndElasticOvershootByTheirAmplitude) {
    EXPECT_GT(Extreme(EaseKind::OutBack, true), 1.05f);
    // The "in" kinds swing below 0 near the start, where the "out" kinds swing above 1 near the
    // end, so this looks for the minimum.
    EXPECT_LT(Extreme(EaseKind::InBack, false), -0.05f);
    EXPECT_GT(Extreme(EaseKind::OutElastic, true), 1.1f);
    EXPECT_LT(Extreme(EaseKind::InElastic, false), -0.1f);
    // A bigger overshoot parameter swings further.
    EXPECT_GT(Extreme(EaseKind::OutBack, true, 4.0f), Extreme(EaseKind::OutBack, true, 1.0f));
    // Amplitude 0 on Back is no overshoot at all.
    EXPECT_LE(Extreme(EaseKind::OutBack, true, 0.0f), 1.0f + 1e-6f);
}

TEST(EaseTest, FlashAdvancesInPulsesThatComeToRest) {
    // Amplitude = number of pulses. Between pulses the progress stands on the straight line and at rest.
    for (float pulses : {1.0f, 2.0f, 3.0f}) {
        // Visits the joins between pulses: none for one pulse, t = 0.5 for two, and 1/3 and 2/3
        // for three.
        for (int j = 1; j < static_cast<int>(pulses); ++j) {
            const float t = static_cast<float>(j) / pulses;
            EXPECT_NEAR(Evaluate(EaseKind::Flash, t, pulses, 0.0f), t, 1e-5f) << pulses;
            // The slope is a central difference: the change in value across 1e-3 on either side of
            // t, divided by the 2e-3 between the samples.
            const float slope =
                (Evaluate(EaseKind::Flash, t + 1e-3f, pulses, 0) - Evaluate(EaseKind::Flash, t - 1e-3f, pulses, 0)) /
                2e-3f;
            EXPECT_NEAR(slope, 0.0f, 0.05f) << pulses;
        }
        // Mid-pulse it runs at twice the average speed.
        const float mid = 0.5f / pulses;
        const float slope =
            (Evaluate(EaseKind::Flash, mid + 1e-3f, pulses, 0) - Evaluate(EaseKind::Flash, mid - 1e-3f, pulses, 0)) /
            2e-3f;
        EXPECT_NEAR(slope, 2.0f, 0.05f) << pulses;
    }
    // With no fade the pulsed curves never go back.
    for (EaseKind k : {EaseKind::Flash, EaseKind::InFlash, EaseKind::OutFlash, EaseKind::InOutFlash}) {
        float prev = 0.0f;
        for (int i = 1; i <= 400; ++i) {
            const float v = Evaluate(k, static_cast<float>(i) / 400.0f, 2.0f, 0.0f);
            EXPECT_GE(v, prev - 1e-6f) << EaseKindName(k);
            prev = v;
        }
    }
    // Period 1 fades the pulses out: near the end the curve is almost straight.
    const float endSlope =
        (Evaluate(EaseKind::Flash, 0.999f, 2.0f, 1.0f) - Evaluate(EaseKind::Flash, 0.997f, 2.0f, 1.0f)) / 0.002f;
    // The straight line has slope 1 and a resting point has slope 0, so this value tells a faded
    // curve from one that still pulses.
    EXPECT_NEAR(endSlope, 1.0f, 0.05f);
    // The shaped kinds keep the pulses but bend the whole curve like their quad counterparts.
    EXPECT_LT(Evaluate(EaseKind::InFlash, 0.5f, 2.0f, 0.0f), 0.5f);
    // With two pulses t = 0.5 is a join where plain Flash gives 0.5, so a difference from 0.5 at
    // this point comes from the bend alone.
    EXPECT_GT(Evaluate(EaseKind::OutFlash, 0.5f, 2.0f, 0.0f), 0.5f);
    EXPECT_NEAR(Evaluate(EaseKind::InOutFlash, 0.5f, 2.0f, 0.0f), 0.5f, 1e-5f);
}

TEST(EaseTest, LibraryDefaultIsOutQuad) {
    // Tweens that name no ease depend on this constant, so changing it would alter their motion.
    EXPECT_EQ(kDefaultEase, EaseKind::OutQuad);
}

}  // namespace
}  // namespace Platform
