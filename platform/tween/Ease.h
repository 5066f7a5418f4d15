// Easing functions of the tween engine: a kind plus two shape parameters map 0..1 time onto 0..1 progress.
// Stateless; owned by the tween module.
#pragma once

namespace Platform {

enum class EaseKind {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Every kind, in declaration order (tables in tests and editors walk it).
inline constexpr EaseKind kAllEaseKinds[] = {
    EaseKind::Linear,      EaseKind::InSine,    EaseKind::OutSine,    EaseKind::InOutSine,  EaseKind::InQuad,
    EaseKind::OutQuad,     EaseKind::InOutQuad, EaseKind::InCubic,    EaseKind::OutCubic,   EaseKind::InOutCubic,
    EaseKind::InQuart,     EaseKind::OutQuart,  EaseKind::InOutQuart, EaseKind::InQuint,    EaseKind::OutQuint,
    EaseKind::InOutQuint,  EaseKind::InExpo,    EaseKind::OutExpo,    EaseKind::InOutExpo,  EaseKind::InCirc,
    EaseKind::OutCirc,     EaseKind::InOutCirc, EaseKind::InElastic,  EaseKind::OutElastic, EaseKind::InOutElastic,
    EaseKind::InBack,      EaseKind::OutBack,   EaseKind::InOutBack,  EaseKind::InBounce,   EaseKind::OutBounce,
    EaseKind::InOutBounce, EaseKind::Flash,     EaseKind::InFlash,    EaseKind::OutFlash,   EaseKind::InOutFlash,
};

// The ease a tween gets when nobody sets one ("the library default"). Sequences default to Linear.
inline constexpr EaseKind kDefaultEase = EaseKind::OutQuad;
// Default shape parameters: the classic back overshoot, and "use the kind's own period".
inline constexpr float kDefaultEaseAmplitude = 1.70158f;
inline constexpr float kDefaultEasePeriod = 0.0f;

const char* EaseKindName(EaseKind kind);

// Progress for time t in [0, 1]. Every kind gives exactly 0 at t <= 0 and exactly 1 at t >= 1.
// amplitude: overshoot of the Back kinds, amplitude of the Elastic kinds (below 1 counts as 1), and the
//            number of pulses of the Flash kinds (rounded, at least 1).
// period:    period of the Elastic kinds (0: 0.3, or 0.45 for InOutElastic); for the Flash kinds a fade in
//            -1..1: 0 keeps the pulses even, 1 fades them out toward the end, -1 fades them in from the start.
//
// Flash kinds (our own): the progress advances in n pulses, each starting and ending at rest:
//   Flash(t)      = t - w(t) * sin(2*pi*n*t) / (2*pi*n),  w(t) = 1 - p*t (p >= 0) or 1 + p*(1 - t) (p < 0)
//   InFlash(t)    = Flash(t)^2
//   OutFlash(t)   = 1 - (1 - Flash(t))^2
//   InOutFlash(t) = InOutQuad(Flash(t))
float Evaluate(EaseKind kind, float t, float amplitude = kDefaultEaseAmplitude, float period = kDefaultEasePeriod);

}  // namespace Platform
