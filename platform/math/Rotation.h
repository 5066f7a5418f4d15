// Rotations: Euler angles in degrees (the game turns about z almost everywhere) and unit quaternions.
// Plain values; owned by whoever holds them.
#pragma once

#include <iosfwd>

#include "platform/math/MathUtil.h"
#include "platform/math/Vec.h"

namespace Platform {

/// Unit quaternion. Euler conventions: degrees, applied about z, then x, then y (so a 2D turn is pure z).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static const Quat Identity;

    static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quat EulerZ(float zDegrees);
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// Rotation whose forward (+z) axis points along `forward` and whose up (+y) axis is as close to `up` as
    /// possible. Identity for a zero forward; when up is parallel to forward any perpendicular up is used.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up);

    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    /// The z Euler angle in [0, 360).
    float EulerZDegrees() const { return EulerAngles().z; }

    Quat Normalized() const;
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quat&) const = default;
};

inline constexpr Quat Quat::Identity{0.0f, 0.0f, 0.0f, 1.0f};

/// Composition: (a * b) applies b first, then a.
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
constexpr float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
/// True when both rotate (almost) the same way; q and -q count as equal.
bool Approximately(Quat a, Quat b);

/// An angle in degrees wrapped into [0, 360).
float WrapAngle360(float degrees);
/// An angle in degrees wrapped into (-180, 180].
float WrapAngle180(float degrees);
/// Angles compared modulo 360 with the tolerance of Approximately: 0, 360 and -360 are equal.
bool AnglesApproximately(float aDegrees, float bDegrees);

std::ostream& operator<<(std::ostream& out, Quat q);

}  // namespace Platform
