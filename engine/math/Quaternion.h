#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Euler angles are degrees (x = pitch, y = yaw, z = roll) applied Z first, then X, then Y,
// so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// A positive pitch turns forward downwards; a positive yaw turns forward towards +X.
struct Quaternion {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.f, 0.f, 0.f, 1.f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    Vector3 eulerAngles() const;  // each component in [0, 360)

    static Quaternion AngleAxis(float degrees, Vector3 axis);  // identity for a zero axis
    void ToAngleAxis(float& degrees, Vector3& axis) const;     // degrees in [0, 360]

    // Rotation whose +Z faces forward and whose +Y is as close to up as possible.
    // A zero forward gives identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(Quaternion a, Quaternion b);  // degrees between the two orientations, in [0, 180]

    // Interpolations take the short way round; Lerp and Slerp clamp t to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);  // normalised
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Steps from towards to by at most maxDegrees; never overshoots.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    Quaternion normalized() const;  // identity when the length is (near) zero
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(Quaternion q) { return q.normalized(); }

    // a * b applies b first, then a.
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;

    // Same orientation: q and -q compare equal.
    bool operator==(Quaternion o) const;
    bool operator!=(Quaternion o) const { return !(*this == o); }
};

}  // namespace engine
