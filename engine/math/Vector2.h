/*
 * Provides a small value type for 2D maths. Simple arithmetic is constexpr and inline, while
 * operations that need Mathf are defined in the source file. Length tests can use the squared form
 * to avoid a square root, and equality is tolerant rather than exact.
 */
#pragma once
#include <cmath>

namespace engine {

// Vector3.h includes this header, so a forward declaration is used here; including it back would
// make a cycle.
struct Vector3;

// A 2D vector: screen and UI positions, joystick axes, map coordinates.
struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    explicit Vector2(const Vector3& v);  // drops z

    static constexpr Vector2 zero() { return {0.f, 0.f}; }
    static constexpr Vector2 one() { return {1.f, 1.f}; }
    static constexpr Vector2 up() { return {0.f, 1.f}; }
    static constexpr Vector2 down() { return {0.f, -1.f}; }
    static constexpr Vector2 right() { return {1.f, 0.f}; }
    static constexpr Vector2 left() { return {-1.f, 0.f}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;  // zero when the length is 1e-5 or less
    void Normalize() { *this = normalized(); }

    // There is no range check: an index other than 0 reaches y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);  // t clamped to [0, 1]
    // A t outside [0, 1] extrapolates along the line: from 2 to 4 with t = 1.5 gives 5.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result can be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static float Angle(Vector2 from, Vector2 to);        // unsigned, degrees
    static float SignedAngle(Vector2 from, Vector2 to);  // positive counter-clockwise, degrees

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Does not guard against s = 0; normalized() checks the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Equal when the difference is shorter than 1e-5.
    constexpr bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Inherits the tolerance of ==. A vector with a NaN component is unequal even to itself,
    // because the comparison with the threshold fails.
    constexpr bool operator!=(Vector2 o) const { return !(*this == o); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace engine
