/*
 * Turns a tween's linear time into eased progress by choosing one closed-form curve per EaseKind.
 * Evaluate settles both ends first, so the curve helpers only see t strictly between 0 and 1, and
 * then passes amplitude and period to the families that use them. Many In and InOut forms are
 * mirrored or rescaled halves of a basic curve, so editing OutBounce or Flash changes several
 * kinds at once. Nothing is stored between calls, and Back and Elastic results may leave 0..1.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace Platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Repeated multiplication suits the small whole exponents used here; n of 0 or less gives 1.
float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
float InOutPow(float t, int n) {
    // The factor 2^(n-1) makes this half reach 0.5 at t = 0.5, where the other half begins. For n
    // = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    if (t < 0.5f) return Pow(2.0f, n - 1) * Pow(t, n);
    return 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas that meet at 1. Because n equals d squared, the first reaches 1 at t = 1/d, about
// 0.364. Each later one is centred on its own low point, 0.75, 0.9375 and 0.984375, so changing n,
// d or an offset alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic shape: amplitude below 1 is lifted to 1 (the wave must reach the end value).
struct ElasticShape {
    float amplitude;
    float period;
    // Phase offset in time units, chosen so that amplitude * sin(2*pi*shift/period) is 1.
    float shift;
};

ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    // A zero or negative period takes the default, which also keeps the later divisions by period
    // away from zero.
    ElasticShape e{amplitude, period > 0.0f ? period : defaultPeriod, 0.0f};
    if (e.amplitude < 1.0f) {
        e.amplitude = 1.0f;
        e.shift = e.period / 4.0f;
    } else {
        // Amplitude is at least 1 here, so asin gets a valid argument. Amplitude 1.70158 with
        // period 0.3 gives a shift of about 0.03.
        e.shift = e.period / kTwoPi * std::asin(1.0f / e.amplitude);
    }
    return e;
}

float InElastic(float t, float amplitude, float period) {
    const ElasticShape e = Elastic(amplitude, period, 0.3f);
    const float u = t - 1.0f;
    return -(e.amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - e.shift) * kTwoPi / e.period));
}

float OutElastic(float t, float amplitude, float period) {
    const ElasticShape e = Elastic(amplitude, period, 0.3f);
    return e.amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - e.shift) * kTwoPi / e.period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    const ElasticShape e = Elastic(amplitude, period, 0.45f);
    // Time is remapped to -1..1, so the period is measured on a span twice as long: 0.45 here
    // covers 0.225 of t. At u = 0 the wave is -1 and both halves give 0.5.
    const float u = 2.0f * t - 1.0f;
    const float wave = e.amplitude * std::sin((u - e.shift) * kTwoPi / e.period);
    if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
    return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

// Dips below 0 before rising; s = 1.70158 gives a lowest value of about -0.1, near t = 0.42.
float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
}
float InOutBack(float t, float s) {
    // Each half is drawn at half height, so s is enlarged to keep the overshoot near 0.1 for the
    // default 1.70158.
    const float k = s * 1.525f;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((k + 1.0f) * u - k) / 2.0f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((k + 1.0f) * u + k) + 2.0f) / 2.0f;
}

float Flash(float t, float amplitude, float period) {
    // In the default rounding mode ties go to the even number, so 2.5 gives 2 pulses; the default
    // amplitude 1.70158 also gives 2.
    const float pulses = std::fmax(1.0f, std::nearbyint(amplitude));
    const float p = period < -1.0f ? -1.0f : (period > 1.0f ? 1.0f : period);
    const float w = p >= 0.0f ? 1.0f - p * t : 1.0f + p * (1.0f - t);
    const float k = kTwoPi * pulses;
    // The sine is zero at every multiple of 1/pulses, so progress equals t there whatever the
    // fade. With 2 pulses and p = 0, t = 0.125 lags at about 0.045 and t = 0.25 is back at 0.25.
    return t - w * std::sin(k * t) / k;
}

}  // namespace

const char* EaseKindName(EaseKind kind) {
    switch (kind) {
        case EaseKind::Linear:
            return "Linear";
        case EaseKind::InSine:
            return "InSine";
        case EaseKind::OutSine:
            return "OutSine";
        case EaseKind::InOutSine:
            return "InOutSine";
        case EaseKind::InQuad:
            return "InQuad";
        case EaseKind::OutQuad:
            return "OutQuad";
        case EaseKind::InOutQuad:
            return "InOutQuad";
        case EaseKind::InCubic:
            return "InCubic";
        case EaseKind::OutCubic:
            return "OutCubic";
        case EaseKind::InOutCubic:
            return "InOutCubic";
        case EaseKind::InQuart:
            return "InQuart";
        case EaseKind::OutQuart:
            return "OutQuart";
        case EaseKind::InOutQuart:
            return "InOutQuart";
        case EaseKind::InQuint:
            return "InQuint";
        case EaseKind::OutQuint:
            return "OutQuint";
        case EaseKind::InOutQuint:
            return "InOutQuint";
        case EaseKind::InExpo:
            return "InExpo";
        case EaseKind::OutExpo:
            return "OutExpo";
        case EaseKind::InOutExpo:
            return "InOutExpo";
        case EaseKind::InCirc:
            return "InCirc";
        case EaseKind::OutCirc:
            return "OutCirc";
        case EaseKind::InOutCirc:
            return "InOutCirc";
        case EaseKind::InElastic:
            return "InElastic";
        case EaseKind::OutElastic:
            return "OutElastic";
        case EaseKind::InOutElastic:
            return "InOutElastic";
        case EaseKind::InBack:
            return "InBack";
        case EaseKind::OutBack:
            return "OutBack";
        case EaseKind::InOutBack:
            return "InOutBack";
        case EaseKind::InBounce:
            return "InBounce";
        case EaseKind::OutBounce:
            return "OutBounce";
        case EaseKind::InOutBounce:
            return "InOutBounce";
        case EaseKind::Flash:
            return "Flash";
        case EaseKind::InFlash:
            return "InFlash";
        case EaseKind::OutFlash:
            return "OutFlash";
        case EaseKind::InOutFlash:
            return "InOutFlash";
    }
    // Reached only by a value outside the enumerators, so callers get a printable string rather
    // than null.
    return "?";
}

float Evaluate(EaseKind kind, float t, float amplitude, float period) {
    // The end values are returned directly because some formulas miss them: InExpo at 0 would give
    // 2^-10, about 0.001.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (kind) {
        case EaseKind::Linear:
            return t;
        case EaseKind::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case EaseKind::OutSine:
            return std::sin(t * kPi / 2.0f);
        case EaseKind::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case EaseKind::InQuad:
            return InPow(t, 2);
        case EaseKind::OutQuad:
            return OutPow(t, 2);
        case EaseKind::InOutQuad:
            return InOutPow(t, 2);
        case EaseKind::InCubic:
            return InPow(t, 3);
        case EaseKind::OutCubic:
            return OutPow(t, 3);
        case EaseKind::InOutCubic:
            return InOutPow(t, 3);
        case EaseKind::InQuart:
            return InPow(t, 4);
        case EaseKind::OutQuart:
            return OutPow(t, 4);
        case EaseKind::InOutQuart:
            return InOutPow(t, 4);
        case EaseKind::InQuint:
            return InPow(t, 5);
        case EaseKind::OutQuint:
            return OutPow(t, 5);
        case EaseKind::InOutQuint:
            return InOutPow(t, 5);
        case EaseKind::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case EaseKind::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseKind::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case EaseKind::InCirc:
            // t below 1 keeps the square root's argument from going negative.
            return 1.0f - std::sqrt(1.0f - t * t);
        case EaseKind::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case EaseKind::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case EaseKind::InElastic:
            return InElastic(t, amplitude, period);
        case EaseKind::OutElastic:
            return OutElastic(t, amplitude, period);
        case EaseKind::InOutElastic:
            return InOutElastic(t, amplitude, period);
        case EaseKind::InBack:
            // The Back kinds take amplitude as their overshoot s and ignore period.
            return InBack(t, amplitude);
        case EaseKind::OutBack:
            return OutBack(t, amplitude);
        case EaseKind::InOutBack:
            return InOutBack(t, amplitude);
        case EaseKind::InBounce:
            // Time and value are both flipped, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case EaseKind::OutBounce:
            return OutBounce(t);
        case EaseKind::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case EaseKind::Flash:
            return Flash(t, amplitude, period);
        case EaseKind::InFlash: {
            const float f = Flash(t, amplitude, period);
            return f * f;
        }
        case EaseKind::OutFlash: {
            const float f = 1.0f - Flash(t, amplitude, period);
            return 1.0f - f * f;
        }
        case EaseKind::InOutFlash:
            // Flash supplies the time for the quadratic curve, so the pulses stay but their
            // heights follow a slow-fast-slow course.
            return InOutPow(Flash(t, amplitude, period), 2);
    }
    return t;
}

}  // namespace Platform
