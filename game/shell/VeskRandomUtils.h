// The one-pass weighted pick the chest rolls draw rarities with: each element replaces the pick with probability
// weight / running total, so the sequence's length need not be known. Stateless; the caller owns the generator.
#pragma once

#include <functional>

#include "platform/random/EngineRandom.h"

namespace Mirelock::UI::Chests {

class VeskRandomUtils {
public:
    /// One element, chosen with probability proportional to its non-negative weight. An empty sequence gives T's
    /// default; a weight-0 element is never picked once the total is positive, and the first positive weight always
    /// replaces a pick made while the total was still 0.
    template <class T, class Range>
    static T RandomFloat(const Range& items, const std::function<float(const T&)>& weight,
                         Platform::EngineRandom& random = Platform::EngineRandom::Global()) {
        float total = 0;
        T pick{};
        for (const T& item : items) {
            const float newTotal = total + weight(item);
            if (newTotal == 0) {
                pick = item;
            } else if (UniformBelow(newTotal, random) >= total) {
                pick = item;
            }
            total = newTotal;
        }
        return pick;
    }

    /// Uniform in [0, limit) for a positive limit.
    static float UniformBelow(float limit, Platform::EngineRandom& random) {
        // 24 random bits over 2^24: [0, 1) exactly, then scaled; the product never reaches the limit.
        const float unit = static_cast<float>(random.NextUInt() >> 8) / 16777216.0f;
        const float r = unit * limit;
        return r < limit ? r : 0.0f;
    }
};

}  // namespace Mirelock::UI::Chests
