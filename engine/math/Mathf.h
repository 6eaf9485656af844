#pragma once
#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers in the engine's units (degrees for angles unless a name says radians).
struct Mathf final {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Epsilon = 1.175494e-38f;  // smallest normal float
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float v, float min, float max) {
        return v < min ? min : (v > max ? max : v);
    }
    static constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

    static constexpr float Abs(float v) { return v < 0.f ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }

    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    static float Round(float v);  // halves go to the even neighbour
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static int RoundToInt(float v);  // halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2

    // Interpolation; Lerp clamps t to [0, 1], LerpUnclamped does not.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static float InverseLerp(float a, float b, float value);  // 0 when a == b
    static float SmoothStep(float from, float to, float t);
    static float MoveTowards(float current, float target, float maxDelta);

    // Angles in degrees.
    static float Repeat(float t, float length);            // t wrapped into [0, length]
    static float PingPong(float t, float length);          // t bounced between 0 and length
    static float DeltaAngle(float current, float target);  // shortest difference, in (-180, 180]
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Critically damped spring towards target; velocity is the caller's state between frames.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    // Equal within a small relative tolerance.
    static bool Approximately(float a, float b);
};

}  // namespace engine
