// Single-precision 2D and 3D vectors: positions, scales and directions of scene nodes.
// Plain values; owned by whoever holds them.
#pragma once

#include <iosfwd>

namespace Platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    // The member initialisers make a default vector (0, 0), not uninitialised memory.
    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    // Only declared here, because Vec2 is still incomplete inside its own body; the inline
    // constexpr definitions follow below both structs.
    static const Vec2 Zero;
    static const Vec2 One;
    static const Vec2 Up;
    static const Vec2 Right;

    float Length() const;
    // Skips the square root, so it stays constexpr and is enough for comparing lengths: (3, 4)
    // gives 25 where Length gives 5. Squares overflow to infinity once a component passes about
    // 1.8e19.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Unit vector, or Zero when this is (almost) zero.
    Vec2 Normalized() const;

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // s is a copy, so v /= v.x divides both components by the old x. It must be nonzero for a
    // finite result.
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Compares components exactly, with no tolerance: 0.0f equals -0.0f, and a vector holding NaN
    // differs from itself. The compiler derives != from it.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    // z may be left out, so Vec3(1, 2) is (1, 2, 0), the same as converting Vec2(1, 2).
    constexpr Vec3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    /// A 2D point lies in the z = 0 plane.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT(google-explicit-constructor)

    static const Vec3 Zero;
    static const Vec3 One;
    static const Vec3 Up;
    static const Vec3 Right;
    static const Vec3 Forward;

    // Drops z; converting the result back to Vec3 gives z = 0, not the old value.
    constexpr Vec2 xy() const { return {x, y}; }

    float Length() const;
    // Like the 2D form, it compares lengths without a root: (1, 2, 2) gives 9, for a Length of 3.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector, or Zero when this is (almost) zero.
    Vec3 Normalized() const;

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // s is taken by value, so scaling by one of the vector's own components uses its old value
    // throughout.
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison here too; values that went through rounding are better compared by Distance
    // against a tolerance.
    constexpr bool operator==(const Vec3&) const = default;
};

// inline lets each source file that includes this header share one definition, and constexpr makes
// the constants ready before any dynamic initialisation runs.
inline constexpr Vec2 Vec2::Zero{0.0f, 0.0f};
inline constexpr Vec2 Vec2::One{1.0f, 1.0f};
inline constexpr Vec2 Vec2::Up{0.0f, 1.0f};
inline constexpr Vec2 Vec2::Right{1.0f, 0.0f};
inline constexpr Vec3 Vec3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::Forward{0.0f, 0.0f, 1.0f};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator*(Vec2 v, float s) {
    return {v.x * s, v.y * s};
}
// Mirrors the overload above so the scalar can stand on either side.
constexpr Vec2 operator*(float s, Vec2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vec2 operator/(Vec2 v, float s) {
    return {v.x / s, v.y / s};
}

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator*(Vec3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, Vec3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
// Divides each component directly rather than multiplying by 1 / s, which could round differently.
// s must be nonzero for a finite result.
constexpr Vec3 operator/(Vec3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

// Dot(v, v) equals v.SqrMagnitude(). The result is 0 for perpendicular vectors and negative when
// they point more than 90 degrees apart.
constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of arguments matters: Cross(Right, Up) is (0, 0, 1), which is Forward, and swapping
// them gives (0, 0, -1). Parallel vectors give zero.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Component-wise product.
constexpr Vec2 Scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

float Distance(Vec2 a, Vec2 b);
float Distance(Vec3 a, Vec3 b);

/// t is clamped to [0, 1].
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
/// current moved toward target by at most maxDistance, never past it.
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

/// Diagnostic form "(x, y)" / "(x, y, z)" with the stream's default float format.
std::ostream& operator<<(std::ostream& out, Vec2 v);
std::ostream& operator<<(std::ostream& out, Vec3 v);

}  // namespace Platform
