#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class BillboardBlend { Alpha, Additive };

// One camera-facing particle for this frame: a soft round sprite `size` metres across, turned
// `rotation` degrees about the view direction. Particle systems submit them every frame.
struct Billboard {
    Vector3 position;
    float size = 0.1f;
    float rotation = 0.f;
    Color color = Color::white();
    BillboardBlend blend = BillboardBlend::Alpha;
};

}  // namespace engine
