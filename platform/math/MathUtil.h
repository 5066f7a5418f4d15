// Scalar helpers shared by every subsystem: clamping, interpolation, the two integer conversions.
// Stateless; owned by the platform math module.
#pragma once

#include <cmath>

namespace Platform {

constexpr float Pi = 3.14159265358979f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
    return value > max ? max : (value < min ? min : value);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

/// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}
/// current moved toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// The one named rounding of the game: nearest, halves to even (2.5 -> 2, 9.5 -> 10).
/// nearbyint honours the current rounding mode, which we never change from to-nearest.
inline int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}
/// Every other float -> int conversion: toward zero.
constexpr int TruncToInt(float value) {
    return static_cast<int>(value);
}

/// -1, 0 or 1.
constexpr float Sign(float value) {
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}
constexpr int Sign(int value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

/// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Shortest signed difference target - current in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

/// Critically damped smoothing of `current` toward `target` over about `smoothTime` seconds (the game
/// toolkit's SmoothDamp): `velocity` carries the motion between calls; the speed never exceeds `maxSpeed`
/// (infinity: no limit), and the result never overshoots the target.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

/// Tolerant float compare for values that went through transforms or tweens: a relative tolerance of 1e-6
/// with an absolute floor of 1e-5, so 89.99999 matches 90 but 89.999 does not.
inline bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <= std::fmax(1e-6f * scale, 1e-5f);
}

}  // namespace Platform
