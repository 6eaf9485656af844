/*
 * Provides the 3D value type on which Quaternion and Vector4 build. Component arithmetic is
 * constexpr and inline, and the heavier geometry is defined in the source file. Directions and
 * turn signs depend on the left-handed axes, so the constants, Cross and the signed angle must
 * stay consistent with each other. Angles are returned in degrees, but RotateTowards takes its
 * limit in radians.
 */
#pragma once
#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector in world units (metres). Left-handed: +X right, +Y up, +Z forward.
struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Puts the 2D y into the height axis, not into z; it is explicit so that a 2D vector does not
    // silently become a 3D one.
    constexpr explicit Vector3(Vector2 v, float z_ = 0.f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 back() { return {0.f, 0.f, -1.f}; }
    static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 left() { return {-1.f, 0.f, 0.f}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Cheaper than magnitude() for comparing lengths, provided the limit is squared as well.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;  // zero when the length is 1e-5 or less
    void Normalize() { *this = normalized(); }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }

    // There is no range check: an index other than 0 or 1 reaches z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual component formula; in our left-handed space Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to [0, 1]
    // A t below 0 or above 1 extrapolates beyond the end points.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Returns target itself once it is within reach, so callers can step repeatedly without
    // jittering around it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Turns current towards target by at most maxRadians and changes its length by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // velocity is both read and written: keep it between calls, and start it at zero for a body at
    // rest. smoothTime is raised to at least 0.0001, and the result snaps to target instead of
    // passing it.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // Removes the part of v along planeNormal, which need not be unit length: (3, 4, 0) against
    // (2, 0, 0) leaves (0, 4, 0).
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Expects a unit normal, since the result is not divided by its length. For direction (1, -1,
    // 0) and normal up, the dot is -1 and f is 2, giving (1, 1, 0).
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        const float f = -2.f * Dot(normal, direction);
        return {direction.x + f * normal.x, direction.y + f * normal.y, direction.z + f * normal.z};
    }
    static float Angle(Vector3 from, Vector3 to);  // unsigned, degrees, in [0, 180]
    // Angle from `from` to `to`, signed like a rotation about axis: forward -> right about up is +90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Picks each component separately, which suits growing the lower corner of a bounding box; Max
    // does the same for the upper corner.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Does not guard against s = 0, so check the length before dividing by it.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Equal when the difference is shorter than 1e-5.
    constexpr bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Uses the same tolerance as ==, so tiny differences do not count as a change.
    constexpr bool operator!=(Vector3 o) const { return !(*this == o); }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
