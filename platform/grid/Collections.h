// Collection helpers over vectors and ranges: seeded shuffle and random pick, min-by / max-by, stable order-by.
// Stateless; the caller owns the collections.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/random/EngineRandom.h"

namespace Platform {

/// Fisher-Yates from the end: for i = n-1 down to 1, swap item i with item Range(0, i + 1). One draw per step,
/// so a seeded generator always gives the same order.
template <std::ranges::random_access_range R>
void Shuffle(R&& items, EngineRandom& rng) {
    auto first = std::ranges::begin(items);
    int n = static_cast<int>(std::ranges::size(items));
    for (int i = n - 1; i >= 1; --i) {
        int j = rng.Range(0, i + 1);
        std::ranges::iter_swap(first + i, first + j);
    }
}
template <std::ranges::random_access_range R>
void Shuffle(R&& items) {
    Shuffle(items, EngineRandom::Global());
}

/// A uniform index in [0, count): one Range(0, count) draw. std::out_of_range when count <= 0.
inline int RandomIndex(int count, EngineRandom& rng) {
    if (count <= 0) throw std::out_of_range("count: no items to pick from");
    return rng.Range(0, count);
}

/// A uniformly picked item (one Range(0, n) draw). std::out_of_range when the range is empty.
template <std::ranges::random_access_range R>
decltype(auto) RandomItem(R&& items, EngineRandom& rng) {
    return std::ranges::begin(items)[RandomIndex(static_cast<int>(std::ranges::size(items)), rng)];
}
template <std::ranges::random_access_range R>
decltype(auto) RandomItem(R&& items) {
    return RandomItem(items, EngineRandom::Global());
}

/// The first item with the smallest key (end when empty). The key is computed once per item.
template <std::ranges::forward_range R, class Key>
std::ranges::borrowed_iterator_t<R> MinBy(R&& items, Key key) {
    auto best = std::ranges::begin(items);
    auto last = std::ranges::end(items);
    if (best == last) return best;
    auto bestKey = std::invoke(key, *best);
    for (auto it = std::next(best); it != last; ++it) {
        auto k = std::invoke(key, *it);
        if (k < bestKey) {
            best = it;
            bestKey = std::move(k);
        }
    }
    return best;
}

/// The first item with the largest key (end when empty). The key is computed once per item.
template <std::ranges::forward_range R, class Key>
std::ranges::borrowed_iterator_t<R> MaxBy(R&& items, Key key) {
    auto best = std::ranges::begin(items);
    auto last = std::ranges::end(items);
    if (best == last) return best;
    auto bestKey = std::invoke(key, *best);
    for (auto it = std::next(best); it != last; ++it) {
        auto k = std::invoke(key, *it);
        if (bestKey < k) {
            best = it;
            bestKey = std::move(k);
        }
    }
    return best;
}

/// A copy sorted by ascending key; equal keys keep their order.
template <std::ranges::input_range R, class Key>
auto OrderBy(R&& items, Key key) {
    using Item = std::ranges::range_value_t<R>;
    std::vector<Item> sorted(std::ranges::begin(items), std::ranges::end(items));
    std::ranges::stable_sort(sorted, std::less<>{}, key);
    return sorted;
}

/// A copy sorted by descending key; equal keys keep their order.
template <std::ranges::input_range R, class Key>
auto OrderByDescending(R&& items, Key key) {
    using Item = std::ranges::range_value_t<R>;
    std::vector<Item> sorted(std::ranges::begin(items), std::ranges::end(items));
    std::ranges::stable_sort(sorted, std::greater<>{}, key);
    return sorted;
}

}  // namespace Platform
