#pragma once
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class AmbientMode { Flat, Trilight };

// The world's look: fog, ambient light and sky. Game code changes these at run time (a game
// mode's black fog); every scene load resets them to the defaults below, then the scene's own
// SceneRenderSettings component, if it has one, applies its values.
struct RenderSettings {
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor = Color{0.5f, 0.5f, 0.5f, 1.f};
    static inline float fogStartDistance = 0.f;  // metres from the camera, linear fog
    static inline float fogEndDistance = 300.f;
    static inline float fogDensity = 0.01f;  // exponential modes

    // Flat: every surface gets ambientLight. Trilight: sky from above, equator, ground from below.
    static inline AmbientMode ambientMode = AmbientMode::Flat;
    static inline Color ambientLight = Color{0.21f, 0.23f, 0.26f, 1.f};  // also the trilight sky colour
    static inline Color ambientEquatorColor = Color{0.11f, 0.12f, 0.13f, 1.f};
    static inline Color ambientGroundColor = Color{0.05f, 0.04f, 0.04f, 1.f};

    // A procedural gradient sky behind everything for cameras that clear to the skybox.
    static inline bool skybox = true;
    static inline Color skyTopColor = Color{0.25f, 0.4f, 0.65f, 1.f};
    static inline Color skyHorizonColor = Color{0.7f, 0.75f, 0.8f, 1.f};
    static inline Color skyGroundColor = Color{0.2f, 0.19f, 0.18f, 1.f};

    static void Reset();  // the defaults above

    // The share of a surface's own colour that survives fog at that distance: 1 none, 0 all fog.
    static float FogFactor(float distance);
};

}  // namespace engine
