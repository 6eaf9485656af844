#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units) centred on `center`.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    bool DescribeShape(Shape& shape, std::string& problem) const override;
    const char* typeName() const override { return "BoxCollider"; }
};

}  // namespace engine
