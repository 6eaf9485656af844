/*
 * Draws numbers from one shared 64-bit state, which InitState sets and NextUInt advances; the
 * other methods map its 32-bit results to ranges and shapes. A seeded run repeats only if the
 * calls do: insideUnitCircle takes two draws and insideUnitSphere three, so an added call shifts
 * all later results.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void Random::InitState(uint64_t seed) {
    seed_ = seed;
    state_ = seed ^ 0x9E3779B97F4A7C15ull;
}

uint64_t Random::seed() { return seed_; }

// splitmix64: small, fast and well distributed; enough for a game's draws.
uint32_t Random::NextUInt() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for spans far below 2^32.
    const uint64_t pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    // For Range(2, 5) the span is 3; a draw of 0x80000000 picks 1 and returns 3.
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
    const float angle = value() * 6.2831853f;
    // The square root spreads points evenly over the area; a plain radius would crowd the centre.
    const float radius = std::sqrt(value());
    return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.f, 1.f);
    const float angle = value() * 6.2831853f;
    // Rounding could push the difference just below zero, and sqrt would give NaN.
    const float r = std::sqrt(std::fmax(0.f, 1.f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
