/*
 * Turns an engine shape description into a new Bullet shape owned by the caller, and tells whether
 * two descriptions have the same geometry. Build reads only the sizes that belong to the shape's
 * kind, and returns null for a kind it does not know.
 */
#include "engine/physics/bullet/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/BulletConvert.h"

namespace engine {
namespace {
constexpr float kDefaultMargin = 0.04f;

std::unique_ptr<btCollisionShape> Capsule(float radius, float height, int axis) {
    // Bullet's capsule height covers only the straight middle part, so both caps come off: radius
    // 0.5 and height 2 leave 1. A height of 1 leaves nothing, and the shape becomes a sphere.
    const float cylinder = std::max(0.f, height - 2.f * radius);
    if (cylinder <= 1e-5f) return std::make_unique<btSphereShape>(radius);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}
}  // namespace

std::unique_ptr<btCollisionShape> ShapeBuilder::Build(const Collider::Shape& shape) {
    using Kind = Collider::Shape::Kind;
    switch (shape.kind) {
        case Kind::Sphere: return std::make_unique<btSphereShape>(shape.radius);
        case Kind::Capsule: return Capsule(shape.radius, shape.height, shape.axis);
        case Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
            // Bullet rounds a box's corners by its margin, which must stay inside small boxes (a nail).
            const float smallest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
            // A smallest half extent of 0.1 gives a margin of 0.025; from 0.16 upwards the default
            // of 0.04 applies.
            box->setMargin(std::min(kDefaultMargin, smallest * 0.25f));
            return box;
        }
    }
    return nullptr;
}

bool ShapeBuilder::SameGeometry(const Collider::Shape& a, const Collider::Shape& b) {
    // Fields count even when the kind does not use them, so a sphere whose height changed is
    // reported as different.
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
           a.axis == b.axis;
}

}  // namespace engine
