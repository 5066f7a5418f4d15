// Axis-aligned rectangles (screen and board areas) and 3D bounding boxes (sprite and collider extents).
// Plain values; owned by whoever holds them.
#pragma once

#include <algorithm>

#include "platform/math/Vec.h"

namespace Platform {

/// x, y is the minimum corner. Contains is half-open ([min, max)) so tiled rectangles never share a point;
/// Overlaps needs a shared area, touching edges do not count.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
    constexpr Rect(Vec2 position, Vec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static constexpr Rect FromCenter(Vec2 center, Vec2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 Position() const { return {x, y}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Min() const { return {xMin(), yMin()}; }
    constexpr Vec2 Max() const { return {xMax(), yMax()}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    constexpr bool Contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Centre and size; Contains and Intersects include the faces (a point on the surface is inside).
struct BoundsBox {
    Vec3 center;
    Vec3 size;

    constexpr BoundsBox() = default;
    constexpr BoundsBox(Vec3 centerValue, Vec3 sizeValue) : center(centerValue), size(sizeValue) {}
    static constexpr BoundsBox MinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }

    constexpr Vec3 Extents() const { return size * 0.5f; }
    constexpr Vec3 Min() const { return center - Extents(); }
    constexpr Vec3 Max() const { return center + Extents(); }

    /// Grows to include the point.
    constexpr void Encapsulate(Vec3 p) {
        Vec3 lo = Min();
        Vec3 hi = Max();
        *this = MinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    /// Grows to include the other box.
    constexpr void Encapsulate(const BoundsBox& o) {
        Encapsulate(o.Min());
        Encapsulate(o.Max());
    }
    constexpr bool Contains(Vec3 p) const {
        Vec3 lo = Min();
        Vec3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const BoundsBox& o) const {
        Vec3 lo = Min();
        Vec3 hi = Max();
        Vec3 olo = o.Min();
        Vec3 ohi = o.Max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    constexpr bool operator==(const BoundsBox&) const = default;
};

}  // namespace Platform
