/*
 * Provides a four-component value type with the same conventions as Vector3: inline arithmetic,
 * unchecked indexing and tolerant equality.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// Homogeneous coordinates and matrix columns.
struct Vector4 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 0.f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // By the usual homogeneous convention, the default w of 0 makes a direction, which translation
    // leaves alone; pass 1 for a point.
    constexpr explicit Vector4(Vector3 v, float w_ = 0.f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Vector4 one() { return {1.f, 1.f, 1.f, 1.f}; }

    // Simply drops w; a projected point must be divided by w separately.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);  // t clamped to [0, 1]

    // There is no range check: an index other than 0, 1 or 2 reaches w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }

    // Equal when the four-component difference is shorter than 1e-5, so a differing w alone makes
    // two vectors unequal.
    constexpr bool operator==(Vector4 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    constexpr bool operator!=(Vector4 o) const { return !(*this == o); }
};

}  // namespace engine
