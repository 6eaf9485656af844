#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The one random source of the game. Our own generator and mappings (not <random>'s distributions,
// which differ between standard libraries), so a seeded run replays exactly on desktop and in the browser.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t seed();

    static int Range(int minInclusive, int maxExclusive);          // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();                                           // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static uint32_t NextUInt();

private:
    static inline uint64_t seed_ = 0x9E3779B97F4A7C15ull;
    static inline uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
