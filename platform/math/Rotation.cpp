/*
 * Rotations are built from angles, axes or directions as unit quaternions, combined and applied by
 * the two products, and read back as Euler angles. The formulas assume unit length, so a
 * quaternion whose length has drifted should go through Normalized first. Angles enter and leave
 * in degrees and are converted to radians only around the trigonometric calls. The wrapping
 * helpers at the end give equal directions one representation.
 */
#include "platform/math/Rotation.h"

#include <cmath>
#include <ostream>

namespace Platform {

namespace {

// Angles come back from transforms and tweens with errors of a few ulps at 360 (3e-5 each); a thousandth
// of a degree is far below anything the game sets on purpose.
constexpr float kAngleTolerance = 1e-3f;

// Expects perpendicular unit axes. Each branch takes the root for a component that is well away
// from zero, because the others are divided by it. A half turn about x has trace -1, so the x
// branch runs with s = 4 and gives x = 1, w = 0.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    // Columns of the rotation matrix are the rotated x, y and z axes.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Quat Quat::EulerZ(float zDegrees) {
    // Quaternions hold half the angle: 90 degrees gives z and w of about 0.707.
    float half = zDegrees * Deg2Rad * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    float hx = xDegrees * Deg2Rad * 0.5f;
    float hy = yDegrees * Deg2Rad * 0.5f;
    Quat qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    Quat qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    // The rightmost factor acts first, so z turns before x and x before y; EulerAngles inverts
    // exactly this order.
    return qy * qx * EulerZ(zDegrees);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 unit = axis.Normalized();
    if (unit == Vec3::Zero) return Identity;
    float half = degrees * Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3::Zero) return Identity;
    Vec3 right = Cross(up, f).Normalized();
    if (right == Vec3::Zero) {
        // Reached when up is parallel to forward or zero. The substitute must not be parallel too,
        // so a mostly vertical forward uses Right instead of Up.
        Vec3 fallbackUp = std::fabs(f.y) < 0.9f ? Vec3::Up : Vec3::Right;
        right = Cross(fallbackUp, f).Normalized();
    }
    return FromBasis(right, Cross(f, right), f);
}

// Needs a unit quaternion. The sine is clamped because rounding can push it just past 1, where
// asin returns NaN.
Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinX = Clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // Within about 0.26 degrees of x = ±90 both atan2 arguments approach zero and the split
    // between y and z becomes unreliable.
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        // Euler(90, 30, 10) therefore reads back as about (90, 20, 0), which is the same rotation.
        ez = 0.0f;
    }
    return {WrapAngle360(ex * Rad2Deg), WrapAngle360(ey * Rad2Deg), WrapAngle360(ez * Rad2Deg)};
}

Quat Quat::Normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    // Too short to hold a direction; dividing would blow up or give NaN.
    if (length < 1e-6f) return Identity;
    return {x / length, y / length, z / length, w / length};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals q * v * inverse(q) for a unit q, with two cross products instead of two full quaternion
// products.
Vec3 operator*(Quat q, Vec3 v) {
    Vec3 axis{q.x, q.y, q.z};
    Vec3 t = Cross(axis, v) * 2.0f;
    return v + t * q.w + Cross(axis, t);
}

float Angle(Quat a, Quat b) {
    // The absolute value makes q and -q the same rotation; the cap keeps acos in its domain.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

bool Approximately(Quat a, Quat b) {
    // The threshold corresponds to a difference of about 0.16 degrees.
    return std::fabs(Dot(a, b)) > 1.0f - 1e-6f;
}

float WrapAngle360(float degrees) {
    float wrapped = Repeat(degrees, 360.0f);
    // Repeat can return exactly 360: a tiny negative angle plus 360 rounds up to it in float.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float WrapAngle180(float degrees) {
    float wrapped = WrapAngle360(degrees);
    // 270 becomes -90, while 180 stays 180.
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

bool AnglesApproximately(float aDegrees, float bDegrees) {
    // Compares the shortest way round, so 359.9999 matches 0.
    return std::fabs(DeltaAngle(aDegrees, bDegrees)) <= kAngleTolerance;
}

std::ostream& operator<<(std::ostream& out, Quat q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace Platform
