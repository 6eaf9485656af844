/*
 * Restores the shared look settings to their defaults and computes how much of a surface's colour
 * survives fog.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// These values repeat the initialisers in the header, so a changed default must be changed in both
// places.
void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = Color{0.5f, 0.5f, 0.5f, 1.f};
    fogStartDistance = 0.f;
    fogEndDistance = 300.f;
    fogDensity = 0.01f;
    ambientMode = AmbientMode::Flat;
    ambientLight = Color{0.21f, 0.23f, 0.26f, 1.f};
    ambientEquatorColor = Color{0.11f, 0.12f, 0.13f, 1.f};
    ambientGroundColor = Color{0.05f, 0.04f, 0.04f, 1.f};
    skybox = true;
    skyTopColor = Color{0.25f, 0.4f, 0.65f, 1.f};
    skyHorizonColor = Color{0.7f, 0.75f, 0.8f, 1.f};
    skyGroundColor = Color{0.2f, 0.19f, 0.18f, 1.f};
}

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.f;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Equal or reversed distances would divide by zero or flip the ramp, so the fog
            // becomes a hard edge at the start distance.
            if (span <= 0.f) return distance < fogStartDistance ? 1.f : 0.f;
            // With start 0 and end 300, a distance of 75 gives 225 / 300 = 0.75.
            return Mathf::Clamp01((fogEndDistance - distance) / span);
        }
        case FogMode::Exponential: return Mathf::Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            return Mathf::Clamp01(std::exp(-d * d));
        }
    }
    return 1.f;
}

}  // namespace engine
