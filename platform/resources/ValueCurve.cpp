/*
 * Builds sorted key lists and evaluates them by finding the two keys around a time and blending
 * their values and slopes. Evaluate relies on the order that the constructor and AddKey keep, so
 * code that edits the public keys directly must keep it too.
 */
#include "platform/resources/ValueCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform {

ValueCurve::ValueCurve(std::vector<CurveKey> curveKeys) : keys(std::move(curveKeys)) {
    // Stable, so keys with equal times stay in the given order, which decides the value at a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

ValueCurve ValueCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get slope 0 instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return ValueCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

ValueCurve ValueCurve::Constant(float value) {
    return ValueCurve({{0.0f, value, 0.0f, 0.0f}});
}

void ValueCurve::AddKey(CurveKey key) {
    // Goes after existing keys of the same time.
    auto at =
        std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const CurveKey& k) { return t < k.time; });
    keys.insert(at, key);
}

float ValueCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Past the end checks and with sorted keys, a.time <= t < b.time. At an inner time shared by
    // two keys, the later one is `a` and gives the value.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Returns before the polynomial, which an infinite tangent would turn into infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time and s runs from 0 to 1, hence the factor dt. Linear(0,
    // 0, 2, 4) at t = 0.5 has s = 0.25 and gives 0.5625 + 0.625 - 0.1875 = 1.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Platform
