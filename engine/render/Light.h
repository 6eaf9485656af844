#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

const char* ToString(LightType type);
bool ParseLightType(const char* name, LightType& out);

// A light source. Directional lights shine along the object's forward; point and spot lights
// fade to nothing at `range`; a spot light's cone is `spotAngle` degrees wide. Each camera uses at
// most the quality level's light count, directional lights first, then the nearest others.
class Light final : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;
    float spotAngle = 30.f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
