/*
 * Checks the scalar helpers, vectors, quaternions, rectangles and boxes against inputs small
 * enough to work out by hand. The tests share no state and can run in any order. Results that pass
 * through trigonometry are compared within a tolerance, and Euler angles are compared modulo a
 * full turn, because one rotation can be written with different numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/MathUtil.h"
#include "platform/math/Rect.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vec.h"

namespace Platform {
namespace {

TEST(MathUtilTest, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // 2.5 and 3.5 both lie halfway but go to 2 and 4. Rounding halves away from zero would give 3
    // for the first, so the ties tell the two rules apart.
    const Case cases[] = {{2.5f, 2},   {3.5f, 4}, {9.5f, 10}, {0.5f, 0},   {1.5f, 2}, {-2.5f, -2},
                          {-3.5f, -4}, {2.4f, 2}, {2.6f, 3},  {-2.6f, -3}, {0.0f, 0}, {7.0f, 7}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(MathUtilTest, TruncToIntGoesTowardZeroAfterASinglePrecisionProduct) {
    // 0.9f * 15 is 13.5 in single precision: truncation gives 13, the named rounding would give 14.
    float product = 0.9f * 15;
    EXPECT_EQ(TruncToInt(product), 13);
    EXPECT_EQ(RoundHalfEven(product), 14);
    // Rounding down would give -3 here; truncation drops the fraction whatever the sign.
    EXPECT_EQ(TruncToInt(-2.9f), -2);
    EXPECT_EQ(TruncToInt(2.9f), 2);
}

TEST(MathUtilTest, ClampAndInterpolation) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0.0f);
    // Lerp clamps t; LerpUnclamped does not.
    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    // (15 - 10) / (20 - 10) is 0.5. The next line would give 2 by the same formula and is clamped
    // to 1.
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends leave a range of width zero; the result is 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
}

TEST(MathUtilTest, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    // The step is a size without direction: moving from 2 toward 1 by 0.25 goes down to 1.75.
    EXPECT_FLOAT_EQ(MoveTowards(2.0f, 1.0f, 0.25f), 1.75f);
    EXPECT_FLOAT_EQ(MoveTowards(3.0f, 3.0f, 1.0f), 3.0f);
}

TEST(MathUtilTest, SmoothDampGlidesWithoutOvershootAndHonoursTheSpeedLimit) {
    // SmoothDamp keeps its speed in this variable between calls, so the same one must be passed at
    // each step and start at 0 for a new motion.
    float velocity = 0, x = 0;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        x = SmoothDamp(x, 100, velocity, 0.12f, std::numeric_limits<float>::infinity(), 1.0f / 60.0f);
        EXPECT_GE(x, last) << "it only approaches";
        EXPECT_LE(x, 100.0f);
        last = x;
    }
    EXPECT_GT(x, 95.0f) << "half a second with a 0.12 s smoothing is nearly there";
    EXPECT_LT(velocity, 50.0f);
    // Critically damped: a shorter time gets there sooner.
    float v2 = 0, y = 0;
    // Six steps are 0.1 s, twice the smoothing time of 0.05 s.
    for (int i = 0; i < 6; ++i) y = SmoothDamp(y, 100, v2, 0.05f, std::numeric_limits<float>::infinity(), 1.0f / 60.0f);
    EXPECT_GT(y, 80.0f);
    // A speed limit caps the approach.
    float v3 = 0;
    // At 60 units per second a frame of 1/60 s covers at most 1 unit, although the target is 1000
    // away. The small slack allows for float rounding.
    const float z = SmoothDamp(0, 1000, v3, 0.1f, 60.0f, 1.0f / 60.0f);
    EXPECT_LE(v3, 60.0f + 1e-3f);
    EXPECT_LE(z, 1.0f + 1e-3f);
}

TEST(MathUtilTest, SignRepeatAndDeltaAngle) {
    EXPECT_EQ(Sign(-3.0f), -1.0f);
    EXPECT_EQ(Sign(0.0f), 0.0f);
    EXPECT_EQ(Sign(7), 1);
    EXPECT_FLOAT_EQ(Repeat(370.0f, 360.0f), 10.0f);
    // A plain floating-point remainder would keep the sign and give -90; Repeat brings the value
    // into the range from 0 up to the length.
    EXPECT_FLOAT_EQ(Repeat(-90.0f, 360.0f), 270.0f);
    struct Case {
        float current;
        float target;
        float expected;
    };
    // The shorter way round wins. From 350 to 10 the raw difference is -340, and adding a full
    // turn gives 20. An exact half turn comes out as +180, and two full turns as 0.
    const Case cases[] = {{0, 90, 90}, {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 720, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.expected) << c.current << "->" << c.target;
}

TEST(MathUtilTest, ApproximatelyToleratesTransformNoiseOnly) {
    EXPECT_TRUE(Approximately(90.0f, 89.99999f));
    EXPECT_TRUE(Approximately(0.0f, 1e-6f));
    // The tolerance grows with the size of the values: 0.5 passes at a million, while 0.001 fails
    // at 90. Near zero a small fixed tolerance takes over, which accepts 1e-6 but not 1e-4.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(90.0f, 89.999f));
    EXPECT_FALSE(Approximately(0.0f, 1e-4f));
}

TEST(VecTest, ArithmeticAndMetrics) {
    Vec3 a{1, 2, 3};
    Vec3 b{4, 6, 3};
    EXPECT_EQ(a + b, Vec3(5, 8, 6));
    EXPECT_EQ(b - a, Vec3(3, 4, 0));
    EXPECT_EQ(a * 2.0f, Vec3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vec3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vec3(2, 3, 1.5f));
    EXPECT_EQ(-a, Vec3(-1, -2, -3));
    // b - a is (3, 4, 0), hence length 5 and squared length 25. The dot product is 4 + 12 + 9,
    // also 25.
    EXPECT_FLOAT_EQ(Distance(a, b), 5.0f);
    EXPECT_FLOAT_EQ((b - a).SqrMagnitude(), 25.0f);
    EXPECT_FLOAT_EQ(Dot(a, b), 25.0f);
    EXPECT_EQ(Cross(Vec3::Right, Vec3::Up), Vec3::Forward);
    EXPECT_FLOAT_EQ(Vec2(3, 4).Length(), 5.0f);
}

TEST(VecTest, NormalizedIsUnitOrZero) {
    Vec2 n = Vec2(3, 4).Normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_EQ(Vec3::Zero.Normalized(), Vec3::Zero);
    // A vector this short counts as zero, so no direction is made from it.
    EXPECT_EQ(Vec3(1e-7f, 0, 0).Normalized(), Vec3::Zero);
}

TEST(VecTest, TwoDimensionalPointsLiftToTheZeroPlane) {
    Vec3 lifted = Vec2(1.5f, -2.0f);
    EXPECT_EQ(lifted, Vec3(1.5f, -2.0f, 0.0f));
    EXPECT_EQ(Vec3(7, 8, 9).xy(), Vec2(7, 8));
    // The Vec2 converts implicitly with z = 0, so the sum keeps the z of 5.
    EXPECT_EQ(Vec3(0, 0, 5) + Vec2(1, 1), Vec3(1, 1, 5));
}

TEST(VecTest, LerpClampsAndMoveTowardsStopsAtTarget) {
    EXPECT_EQ(Lerp(Vec2(0, 0), Vec2(10, 20), 2.0f), Vec2(10, 20));
    EXPECT_EQ(Lerp(Vec3(0, 0, 0), Vec3(10, 20, 30), 0.5f), Vec3(5, 10, 15));
    EXPECT_EQ(LerpUnclamped(Vec2(0, 0), Vec2(10, 20), -1.0f), Vec2(-10, -20));
    // The distance is 5, so a step of 2.5 ends halfway. A step of 9 would pass the target and
    // stops on it.
    EXPECT_EQ(MoveTowards(Vec2(0, 0), Vec2(3, 4), 2.5f), Vec2(1.5f, 2.0f));
    EXPECT_EQ(MoveTowards(Vec2(0, 0), Vec2(3, 4), 9.0f), Vec2(3, 4));
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RotationTest, EulerZTurnsCounterClockwise) {
    ExpectNear(Quat::EulerZ(90) * Vec3::Right, Vec3::Up);
    ExpectNear(Quat::EulerZ(-90) * Vec3::Right, -Vec3::Up);
    // The angle is read back within one positive turn: -90 becomes 270 and 450 becomes 90.
    EXPECT_NEAR(Quat::EulerZ(-90).EulerZDegrees(), 270.0f, 1e-3f);
    EXPECT_NEAR(Quat::EulerZ(450).EulerZDegrees(), 90.0f, 1e-3f);
}

TEST(RotationTest, EulerAnglesRoundTrip) {
    // The x angles stay well away from 90 and -90, where y and z turn about the same axis and
    // cannot be told apart when read back.
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 135}, {30, 0, 0}, {0, 45, 0}, {20, 40, 60}, {350, 10, 200}};
    for (Vec3 angles : cases) {
        Vec3 back = Quat::Euler(angles).EulerAngles();
        EXPECT_TRUE(AnglesApproximately(back.x, angles.x) && AnglesApproximately(back.y, angles.y) &&
                    AnglesApproximately(back.z, angles.z))
            << angles << " came back as " << back;
        // Same rotation either way: rebuild and compare the effect on a vector.
        ExpectNear(Quat::Euler(back) * Vec3(1, 2, 3), Quat::Euler(angles) * Vec3(1, 2, 3));
    }
}

TEST(RotationTest, EulerAppliesZThenXThenY) {
    Quat q = Quat::Euler(90, 90, 90);
    // In a quaternion product the rightmost factor acts first, so z stands last.
    Quat composed = Quat::Euler(0, 90, 0) * Quat::Euler(90, 0, 0) * Quat::Euler(0, 0, 90);
    EXPECT_TRUE(Approximately(q, composed));
}

TEST(RotationTest, LookRotationAimsForwardAndKeepsUp) {
    struct Case {
        Vec3 forward;
        Vec3 up;
    };
    // In the last case forward and up are parallel, so the requested up cannot be honoured and
    // only the right angle between the axes is checked.
    const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},  {{1, 1, 0}, {0, 0, 1}},
                          {{-3, 2, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        ExpectNear(q * Vec3::Forward, c.forward.Normalized());
        Vec3 up = q * Vec3::Up;
        EXPECT_NEAR(Dot(up, c.forward.Normalized()), 0.0f, 1e-4f) << c.forward;
        // The rotated up leans toward the requested up unless the two are parallel.
        if (Cross(c.forward, c.up).Length() > 0.01f) {
            EXPECT_GT(Dot(up, c.up), 0.0f) << c.forward;
        }
    }
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero), Quat::Identity);
}

TEST(RotationTest, AnglesCompareModulo360) {
    EXPECT_TRUE(AnglesApproximately(0.0f, 360.0f));
    EXPECT_TRUE(AnglesApproximately(-90.0f, 270.0f));
    EXPECT_TRUE(AnglesApproximately(359.9999f, 0.0f));
    EXPECT_FALSE(AnglesApproximately(0.0f, 0.1f));
    EXPECT_FLOAT_EQ(WrapAngle360(-30.0f), 330.0f);
    EXPECT_FLOAT_EQ(WrapAngle180(270.0f), -90.0f);
    // The range includes +180 and excludes -180, so a half turn has one form.
    EXPECT_FLOAT_EQ(WrapAngle180(180.0f), 180.0f);
}

TEST(RectTest, ContainsIsHalfOpenAndOverlapsNeedsArea) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.Min(), Vec2(10, 20));
    EXPECT_EQ(r.Max(), Vec2(40, 60));
    EXPECT_EQ(r.Center(), Vec2(25, 40));
    // The rectangle spans x from 10 to 40 and y from 20 to 60; the lower edges belong to it, the
    // upper ones do not.
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    // These two share a 1 by 1 corner. The next rectangle only touches the edge at x = 40.
    EXPECT_TRUE(r.Overlaps({39, 59, 5, 5}));
    EXPECT_FALSE(r.Overlaps({40, 20, 5, 5}));
    EXPECT_EQ(Rect::FromCenter({0, 0}, {4, 2}), Rect(-2, -1, 4, 2));
}

TEST(BoundsBoxTest, EncapsulateGrowsAndFacesCountAsInside) {
    // The arguments are centre and full size, so a size of 2 reaches 1 to each side.
    BoundsBox box{{0, 0, 0}, {2, 2, 2}};
    EXPECT_EQ(box.Min(), Vec3(-1, -1, -1));
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_FALSE(box.Contains({1.01f, 0, 0}));
    // x now spans -1 to 3, which moves the centre to 1 as well as growing the size.
    box.Encapsulate(Vec3(3, 0, 0));
    EXPECT_EQ(box.Min(), Vec3(-1, -1, -1));
    EXPECT_EQ(box.Max(), Vec3(3, 1, 1));
    EXPECT_EQ(box.center, Vec3(1, 0, 0));
    box.Encapsulate(BoundsBox{{0, 5, 0}, {1, 1, 1}});
    EXPECT_EQ(box.Max(), Vec3(3, 5.5f, 1));
    // Boxes that only share the face at x = 3 do intersect, unlike rectangles in Overlaps.
    EXPECT_TRUE(box.Intersects(BoundsBox::MinMax({3, 0, 0}, {4, 1, 1})));
    EXPECT_FALSE(box.Intersects(BoundsBox::MinMax({3.5f, 0, 0}, {4, 1, 1})));
}

}  // namespace
}  // namespace Platform
