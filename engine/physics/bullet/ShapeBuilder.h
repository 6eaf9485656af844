#pragma once
// Internal to engine/physics: Bullet shapes from collider shape descriptions.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class ShapeBuilder {
public:
    static std::unique_ptr<btCollisionShape> Build(const Collider::Shape& shape);
    // Same size and kind (the pose aside): the Bullet shape can stay.
    static bool SameGeometry(const Collider::Shape& a, const Collider::Shape& b);
};

}  // namespace engine
