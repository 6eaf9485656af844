#pragma once
#include <string_view>

namespace engine {

// Linear RGBA colour, components in [0, 1] (not clamped: HDR intensities are allowed).
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }

    static Color Lerp(Color a, Color b, float t);  // t clamped to [0, 1]
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional). Leaves out untouched and returns false otherwise.
    static bool FromHex(std::string_view text, Color& out);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }

    // Equal when the difference, as a 4D vector, is shorter than 1e-5.
    constexpr bool operator==(Color o) const {
        const Color d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    }
    constexpr bool operator!=(Color o) const { return !(*this == o); }
};

constexpr Color operator*(float s, Color c) { return c * s; }

}  // namespace engine
