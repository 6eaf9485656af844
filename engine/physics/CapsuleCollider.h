#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along local axis `direction` (0 x, 1 y, 2 z), `height` from end to end including the caps.
// A height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    bool DescribeShape(Shape& shape, std::string& problem) const override;
    const char* typeName() const override { return "CapsuleCollider"; }
};

}  // namespace engine
