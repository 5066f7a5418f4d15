// One-pass weighted random choice over any sequence (colours, refill kinds, generator kinds).
// Owned by the match-3 core utilities; draws from the engine's global generator.
#pragma once

#include <functional>
#include <ranges>
#include <type_traits>

#include "platform/random/EngineRandom.h"

namespace Quorvane::Match3::Utils::CollectionUtils {

class RandomUtils {
public:
    RandomUtils() = delete;

    // One Range(0, running sum) draw per element, in order: the element becomes the pick when the draw lands at
    // or above the sum before it. Each element wins with probability weight / total; when every weight is 0 the
    // last element wins; an empty sequence gives the value-initialised element (0, none). Weights must not be
    // negative.
    template <std::ranges::input_range R, class WeightFunc>
    static std::ranges::range_value_t<R> Random(R&& enumerable, WeightFunc weightFunc) {
        using T = std::ranges::range_value_t<R>;
        T pick{};
        int sum = 0;
        for (auto&& element : enumerable) {
            const int next = sum + static_cast<int>(std::invoke(weightFunc, element));
            const int r = Platform::EngineRandom::Global().Range(0, next);
            if (r >= sum) pick = element;
            sum = next;
        }
        return pick;
    }
};

}  // namespace Quorvane::Match3::Utils::CollectionUtils
