#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` centred on `center`; the largest axis of the scale scales the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    bool DescribeShape(Shape& shape, std::string& problem) const override;
    const char* typeName() const override { return "SphereCollider"; }
};

}  // namespace engine
