#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// A scene's fog, ambient light and sky, as scene data. When it wakes it copies its fields into
// RenderSettings (which the load has just reset to the defaults), so loading a scene sets that
// scene's look; game code changes RenderSettings afterwards as it likes.
class SceneRenderSettings final : public Component {
public:
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Color{0.5f, 0.5f, 0.5f, 1.f};
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    float fogDensity = 0.01f;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientLight = Color{0.21f, 0.23f, 0.26f, 1.f};
    Color ambientEquatorColor = Color{0.11f, 0.12f, 0.13f, 1.f};
    Color ambientGroundColor = Color{0.05f, 0.04f, 0.04f, 1.f};
    bool skybox = true;
    Color skyTopColor = Color{0.25f, 0.4f, 0.65f, 1.f};
    Color skyHorizonColor = Color{0.7f, 0.75f, 0.8f, 1.f};
    Color skyGroundColor = Color{0.2f, 0.19f, 0.18f, 1.f};

    void Awake() override { Apply(); }
    void Apply() const;
};

}  // namespace engine
