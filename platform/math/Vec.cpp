/*
 * Computes the vector operations that need a square root, clamping or stream output, each for Vec2
 * and again for Vec3. Normalized, Distance and MoveTowards rest on Length, the root of
 * SqrMagnitude, while Lerp clamps t and leaves the blend to LerpUnclamped. Nothing here keeps
 * state between calls.
 */
#include "platform/math/Vec.h"

#include <cmath>
#include <ostream>

#include "platform/math/MathUtil.h"

namespace Platform {

namespace {
// Below this length a direction is meaningless; normalising it would amplify noise.
constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace

float Vec2::Length() const {
    return std::sqrt(SqrMagnitude());
}
float Vec3::Length() const {
    return std::sqrt(SqrMagnitude());
}

Vec2 Vec2::Normalized() const {
    float length = Length();
    return length > kNormalizeEpsilon ? *this / length : Vec2::Zero;
}

Vec3 Vec3::Normalized() const {
    float length = Length();
    return length > kNormalizeEpsilon ? *this / length : Vec3::Zero;
}

float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    // Extrapolates when t is outside [0, 1]: from 2 to 10, t = 0.25 gives 4 and t = 1.5 gives 14.
    return a + (b - a) * t;
}
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    Vec2 delta = target - current;
    float length = delta.Length();
    // Returning target itself makes the last step land exactly, without rounding. The zero test
    // keeps equal points from dividing by zero when maxDistance is negative and the first test
    // fails.
    if (length <= maxDistance || length == 0.0f) return target;
    return current + delta / length * maxDistance;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 delta = target - current;
    float length = delta.Length();
    if (length <= maxDistance || length == 0.0f) return target;
    // From the origin to (3, 4, 0) the length is 5, so maxDistance 2 gives (1.2, 1.6, 0).
    return current + delta / length * maxDistance;
}

std::ostream& operator<<(std::ostream& out, Vec2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& out, Vec3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace Platform
