// The game's pseudo-random generator: one process-wide instance feeds all game randomness, so a seeded headless
// run replays move for move. Instances are plain values; Global() and Secondary() are owned by the process.
#pragma once

#include <cstdint>

namespace Platform {

/// Saved generator position; restoring it replays the same stream.
struct RandomState {
    std::uint64_t value = 0;
    constexpr bool operator==(const RandomState&) const = default;
};

/// PCG32 (XSH-RR, 64-bit state, fixed stream): small, fast, and its output is fully defined by us, unlike the
/// standard distributions whose results differ between library vendors.
class EngineRandom {
public:
    static constexpr std::uint32_t kDefaultSeed = 0;

    explicit EngineRandom(std::uint32_t seed = kDefaultSeed) { Seed(seed); }

    void Seed(std::uint32_t seed);
    RandomState State() const { return {_state}; }
    void SetState(RandomState state) { _state = state.value; }

    /// Uniform in [lo, hi); lo when hi <= lo. The whole int range is allowed.
    int Range(int lo, int hi);
    /// Uniform in [lo, hi], both ends reachable; works with lo > hi too (then in [hi, lo]).
    float Range(float lo, float hi);
    /// Uniform in [0, 1], both ends reachable (24-bit resolution).
    float Value();
    /// Raw 32-bit output.
    std::uint32_t NextUInt();

    /// Maps a raw output onto [0, 1]: its top 24 bits over 2^24 - 1, so 0 and 1 are both hit exactly.
    static float UnitFromBits(std::uint32_t bits);

    /// The generator of all game randomness. Default-seeded with kDefaultSeed; the app seeds it at start,
    /// tests seed it (or assign a fresh instance) before use.
    static EngineRandom& Global();
    /// An independent generator for side streams that must not disturb the game's (random strings and the
    /// like). Default seed differs from Global's; reseed or assign to inject.
    static EngineRandom& Secondary();

private:
    std::uint64_t _state = 0;
};

/// Shortcuts to EngineRandom::Global().
class Random {
public:
    static int Range(int lo, int hi) { return EngineRandom::Global().Range(lo, hi); }
    static float Range(float lo, float hi) { return EngineRandom::Global().Range(lo, hi); }
    static float Value() { return EngineRandom::Global().Value(); }
    static void Seed(std::uint32_t seed) { EngineRandom::Global().Seed(seed); }
    static RandomState State() { return EngineRandom::Global().State(); }
    static void SetState(RandomState state) { EngineRandom::Global().SetState(state); }
};

}  // namespace Platform
