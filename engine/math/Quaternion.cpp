#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Dot products closer to one than this count as the same orientation.
constexpr float kSameOrientation = 1.f - 1e-6f;

float WrapDegrees(float degrees) {
    float wrapped = Mathf::Repeat(degrees, 360.f);
    if (wrapped >= 360.f) wrapped -= 360.f;  // Repeat may land exactly on the length
    return wrapped + 0.f;                    // turns -0 into 0
}

// The rotation whose matrix has the orthonormal basis right, up, forward as its columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest component to stay accurate for every orientation.
    if (trace > 0.f) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.normalized();
    if (unit == Vector3::zero()) return identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalized();
    degrees = 2.f * std::acos(Mathf::Clamp(q.w, -1.f, 1.f)) * Mathf::Rad2Deg;
    const float s = std::sqrt(Mathf::Max(0.f, 1.f - q.w * q.w));
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

// Reads the angles back from the rotation matrix of Ry * Rx * Rz:
// m12 = -sin(x), m02 / m22 = tan(y), m10 / m11 = tan(z).
Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    const float m12 = 2.f * (q.y * q.z - q.w * q.x);
    const float pitch = std::asin(Mathf::Clamp(-m12, -1.f, 1.f));
    float yaw;
    float roll;
    if (Mathf::Abs(m12) < 0.99999f) {
        yaw = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
        yaw = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        roll = 0.f;
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
            WrapDegrees(roll * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = Vector3::Cross(up, f).normalized();
    // Up along forward leaves no roll to choose: take the shortest turn from +Z.
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 f = from.normalized();
    const Vector3 t = to.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    const float d = Vector3::Dot(f, t);
    if (d >= kSameOrientation) return identity();
    if (d <= -kSameOrientation) {
        // Opposite directions: half a turn about any perpendicular axis.
        Vector3 axis = Vector3::Cross(Vector3::right(), f);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
        return AngleAxis(180.f, axis);
    }
    const Vector3 c = Vector3::Cross(f, t);
    return Quaternion(c.x, c.y, c.z, 1.f + d).normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength < 1e-12f) return identity();
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

// From the relative rotation, with atan2 so small angles keep their precision.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    const Quaternion r = Inverse(a.normalized()) * b.normalized();
    const float sine = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.f * std::atan2(sine, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.f) {  // the short way round
        b = Negated(b);
        cosine = -cosine;
    }
    if (cosine > 0.9995f) return LerpUnclamped(a, b, t);  // sin(theta) too small to divide by
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    const float wa = std::sin((1.f - t) * theta) / sine;
    const float wb = std::sin(t * theta) / sine;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.f) b = Negated(b);
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t)
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegrees / angle));
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-6f) return identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// v' = v + w * t + q.xyz x t, with t = 2 * (q.xyz x v).
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 axis(x, y, z);
    const Vector3 t = Vector3::Cross(axis, v) * 2.f;
    return v + t * w + Vector3::Cross(axis, t);
}

bool Quaternion::operator==(Quaternion o) const { return Mathf::Abs(Dot(*this, o)) > kSameOrientation; }

}  // namespace engine
