#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
}

// Outlines the interface image on its object while it is active (a highlighted icon).
class SpriteOutlineBehaviour : public engine::Component {
public:
    static constexpr float kOutline = 3.f;  // reference pixels

    engine::Color colour = engine::Color::white();  // scene data
    engine::Ref<engine::Image> img;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply(float outline);
};
