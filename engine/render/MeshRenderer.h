#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

// Draws a primitive shape with a named material (content/render/materials.json) at the object's
// transform. Scene files create it from an object's "shape" section.
class MeshRenderer final : public Component {
public:
    PrimitiveShape shape;
    std::string material;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
