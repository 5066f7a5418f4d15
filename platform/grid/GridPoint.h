// Integer cell coordinate of a board or battlefield grid: x grows to the right, y upwards (row 0 at the bottom).
// Plain value; owned by whoever holds it.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace Platform {

struct GridPoint {
    int x = 0;
    int y = 0;

    constexpr GridPoint() = default;
    constexpr GridPoint(int xValue, int yValue) : x(xValue), y(yValue) {}

    static const GridPoint Zero;
    static const GridPoint N;
    static const GridPoint E;
    static const GridPoint S;
    static const GridPoint W;
    static const GridPoint NE;
    static const GridPoint NW;
    static const GridPoint SE;
    static const GridPoint SW;

    /// The library's own neighbour order for "first neighbour" searches: E, N, W, S (counter-clockwise from E).
    static const std::array<GridPoint, 4> MainDirections;
    /// All eight neighbours, counter-clockwise from E: E, NE, N, NW, W, SW, S, SE.
    static const std::array<GridPoint, 8> AllDirections;

    constexpr GridPoint& operator+=(GridPoint o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr GridPoint& operator-=(GridPoint o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr GridPoint operator-() const { return {-x, -y}; }

    /// Lexicographic (x, then y); for ordered containers only, not a game order.
    constexpr auto operator<=>(const GridPoint&) const = default;

    /// "(x, y)", the form used in logs.
    std::string ToString() const;
};

inline constexpr GridPoint GridPoint::Zero{0, 0};
inline constexpr GridPoint GridPoint::N{0, 1};
inline constexpr GridPoint GridPoint::E{1, 0};
inline constexpr GridPoint GridPoint::S{0, -1};
inline constexpr GridPoint GridPoint::W{-1, 0};
inline constexpr GridPoint GridPoint::NE{1, 1};
inline constexpr GridPoint GridPoint::NW{-1, 1};
inline constexpr GridPoint GridPoint::SE{1, -1};
inline constexpr GridPoint GridPoint::SW{-1, -1};
inline constexpr std::array<GridPoint, 4> GridPoint::MainDirections{GridPoint::E, GridPoint::N, GridPoint::W,
                                                                    GridPoint::S};
inline constexpr std::array<GridPoint, 8> GridPoint::AllDirections{
    GridPoint::E, GridPoint::NE, GridPoint::N, GridPoint::NW, GridPoint::W, GridPoint::SW, GridPoint::S, GridPoint::SE};

constexpr GridPoint operator+(GridPoint a, GridPoint b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr GridPoint operator-(GridPoint a, GridPoint b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr GridPoint operator*(GridPoint p, int k) {
    return {p.x * k, p.y * k};
}
constexpr GridPoint operator*(int k, GridPoint p) {
    return {p.x * k, p.y * k};
}

/// |dx| + |dy|.
constexpr int ManhattanDistance(GridPoint a, GridPoint b) {
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

/// A quarter turn clockwise about the origin: N -> E -> S -> W -> N.
constexpr GridPoint RotateCW90(GridPoint p) {
    return {p.y, -p.x};
}
/// A quarter turn counter-clockwise about the origin: N -> W -> S -> E -> N.
constexpr GridPoint RotateCCW90(GridPoint p) {
    return {-p.y, p.x};
}
/// Turn about the origin by a multiple of 90 degrees, positive counter-clockwise (as a z rotation).
/// Any other angle is std::out_of_range.
GridPoint Rotate(GridPoint p, int degrees);

std::ostream& operator<<(std::ostream& out, GridPoint p);

}  // namespace Platform

template <>
struct std::hash<Platform::GridPoint> {
    std::size_t operator()(Platform::GridPoint p) const noexcept {
        // Mixed (splitmix64 finaliser): the identity hash of the packed pair piles board points into a few
        // buckets at libstdc++'s prime bucket counts.
        std::uint64_t z =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
        z += 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(z ^ (z >> 31));
    }
};
