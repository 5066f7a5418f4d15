// One walled pair of neighbouring cells, equal in either order. Plain value; the wall node's set of walled pairs
// holds them.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3::Mechanic::Cell {

struct DividerKey {
    Platform::GridPoint _point1;
    Platform::GridPoint _point2;

    DividerKey() = default;
    DividerKey(Platform::GridPoint p1, Platform::GridPoint p2) : _point1(p1), _point2(p2) {}

    /// Unordered: (a, b) equals (b, a).
    bool operator==(const DividerKey& other) const {
        return (_point1 == other._point1 && _point2 == other._point2) ||
               (_point1 == other._point2 && _point2 == other._point1);
    }

    /// hash(first) ^ (hash(second) * 397), first being the point the other is not below or left of; both orders of
    /// a pair of neighbours hash alike.
    std::size_t Hash() const {
        const bool inOrder = _point2.x >= _point1.x && _point2.y >= _point1.y;
        const Platform::GridPoint& first = inOrder ? _point1 : _point2;
        const Platform::GridPoint& second = inOrder ? _point2 : _point1;
        const std::hash<Platform::GridPoint> hash;
        return hash(first) ^ (hash(second) * 397u);
    }
};

struct DividerKeyHash {
    std::size_t operator()(const DividerKey& key) const noexcept { return key.Hash(); }
};

}  // namespace Quorvane::Match3::Mechanic::Cell
