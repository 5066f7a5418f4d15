#include "platform/random/EngineRandom.h"

#include <algorithm>

namespace Platform {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream (odd increment); only the state varies with the seed.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr std::uint32_t kSecondaryDefaultSeed = 0x5EC0DD;

}  // namespace

void EngineRandom::Seed(std::uint32_t seed) {
    // The reference PCG seeding: step, add the seed, step, so nearby seeds diverge at once.
    _state = 0;
    NextUInt();
    _state += seed;
    NextUInt();
}

std::uint32_t EngineRandom::NextUInt() {
    std::uint64_t old = _state;
    _state = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

int EngineRandom::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uint32_t span = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
    // Reject the few low outputs that would bias the modulo.
    std::uint32_t threshold = (0u - span) % span;
    std::uint32_t bits;
    do {
        bits = NextUInt();
    } while (bits < threshold);
    return static_cast<int>(static_cast<std::uint32_t>(lo) + bits % span);
}

float EngineRandom::UnitFromBits(std::uint32_t bits) {
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float EngineRandom::Value() {
    return UnitFromBits(NextUInt());
}

float EngineRandom::Range(float lo, float hi) {
    float t = Value();
    // This form gives exactly lo at t = 0 and exactly hi at t = 1; the clamp absorbs rounding in between.
    float value = lo * (1.0f - t) + hi * t;
    return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}

EngineRandom& EngineRandom::Global() {
    static EngineRandom instance(kDefaultSeed);
    return instance;
}

EngineRandom& EngineRandom::Secondary() {
    static EngineRandom instance(kSecondaryDefaultSeed);
    return instance;
}

}  // namespace Platform
