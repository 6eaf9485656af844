/*
 * Turns collider fields and transforms into world-space shapes and answers geometric questions
 * about them. Each concrete collider's DescribeShape is the common source: it checks the fields,
 * applies the scale and fills a Shape, or returns false with a reason. bounds and ClosestPoint
 * build a fresh Shape on every call, so they follow the current fields and transform. Enabling a
 * collider adds it to the PhysicsWorld, and disabling or destroying it takes it out.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

std::string Describe(const Collider& collider, const char* what) {
    return std::string(collider.typeName()) + " of '" + collider.gameObject().name() + "': " + what;
}

float MaxOf(float a, float b) { return a > b ? a : b; }

// The point of segment [a, b] nearest to p.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float length2 = ab.sqrMagnitude();
    // A capsule no taller than twice its radius has a core of zero length; returning here avoids
    // dividing by zero.
    if (length2 <= 1e-12f) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / length2, 0.f, 1.f);
    return a + ab * t;
}

Vector3 AxisVector(int axis) {
    Vector3 v;
    // Clamped so that an axis outside 0 to 2 cannot index past the vector.
    v[std::clamp(axis, 0, 2)] = 1.f;
    return v;
}

}  // namespace

Collider::~Collider() {
    // proxy_ is set only while the world has this collider registered, so one already removed
    // skips the call.
    if (proxy_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so a body there wins over one on a parent.
    for (const GameObject* object = &gameObject(); object; object = object->parentObject())
        if (Rigidbody* body = object->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

Vector3 Collider::scale() const {
    const Vector3 s = transform().lossyScale();
    // Mirroring scales are negative; the absolute value keeps sizes positive, so -2 stretches as 2
    // does.
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

void Collider::PlaceShape(Shape& shape) const {
    const Transform& t = transform();
    shape.rotation = t.rotation();
    shape.position = t.TransformPoint(center);
}

Bounds Collider::bounds() const {
    Shape shape;
    std::string problem;
    if (!DescribeShape(shape, problem)) return Bounds(transform().position(), Vector3::zero());
    Vector3 extents;
    switch (shape.kind) {
        case Shape::Kind::Box:
            for (int axis = 0; axis < 3; ++axis) {
                // Adds up how far each rotated half edge reaches along the world axes. A box with
                // half extents of 1, turned 45 degrees about y, reaches 0.707 + 0.707 = 1.414
                // along x and z and still 1 along y.
                const Vector3 world = shape.rotation * (AxisVector(axis) * shape.halfExtents[axis]);
                extents += Vector3(std::fabs(world.x), std::fabs(world.y), std::fabs(world.z));
            }
            break;
        case Shape::Kind::Sphere: extents = Vector3::one() * shape.radius; break;
        case Shape::Kind::Capsule: {
            // Distance from the centre to the centre of each cap: height 2 and radius 0.5 give
            // 0.5. Adding the radius below brings an upright capsule back to a reach of 1 along y.
            const float half = MaxOf(0.f, shape.height * 0.5f - shape.radius);
            const Vector3 axis = shape.rotation * (AxisVector(shape.axis) * half);
            extents = Vector3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)) + Vector3::one() * shape.radius;
            break;
        }
    }
    return Bounds(shape.position, extents * 2.f);
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    Shape shape;
    std::string problem;
    if (!DescribeShape(shape, problem)) return transform().position();
    switch (shape.kind) {
        case Shape::Kind::Box: {
            // In the box's own frame the nearest point is a clamp per axis: with half extents of
            // 1, (3, 0.5, 0) becomes (1, 0.5, 0). A point inside is left as it is.
            Vector3 local = Quaternion::Inverse(shape.rotation) * (position - shape.position);
            for (int axis = 0; axis < 3; ++axis)
                local[axis] = std::clamp(local[axis], -shape.halfExtents[axis], shape.halfExtents[axis]);
            return shape.position + shape.rotation * local;
        }
        case Shape::Kind::Sphere: {
            const Vector3 offset = position - shape.position;
            // Returning early also keeps a point at the very centre, whose offset has no
            // direction, from being normalized.
            if (offset.magnitude() <= shape.radius) return position;
            return shape.position + offset.normalized() * shape.radius;
        }
        case Shape::Kind::Capsule: {
            const float half = MaxOf(0.f, shape.height * 0.5f - shape.radius);
            const Vector3 axis = shape.rotation * (AxisVector(shape.axis) * half);
            // Reduces the capsule to a sphere around the nearest point of its core segment; the
            // rest follows the sphere case.
            const Vector3 core = ClosestOnSegment(shape.position - axis, shape.position + axis, position);
            const Vector3 offset = position - core;
            if (offset.magnitude() <= shape.radius) return position;
            return core + offset.normalized() * shape.radius;
        }
    }
    return position;
}

bool BoxCollider::DescribeShape(Shape& shape, std::string& problem) const {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(size.x > 0.f && size.y > 0.f && size.z > 0.f)) {
        problem = Describe(*this, "size must be positive on every axis");
        return false;
    }
    const Vector3 s = scale();
    shape.kind = Shape::Kind::Box;
    shape.halfExtents = Vector3::Scale(size, s) * 0.5f;
    // The fields passed, so a scale of 0 on some axis is the usual cause. The shape is partly
    // written by now and must not be used after a false return.
    if (!(shape.halfExtents.x > 0.f && shape.halfExtents.y > 0.f && shape.halfExtents.z > 0.f)) {
        problem = Describe(*this, "the transform's scale makes it flat");
        return false;
    }
    PlaceShape(shape);
    return true;
}

bool SphereCollider::DescribeShape(Shape& shape, std::string& problem) const {
    if (!(radius > 0.f)) {
        problem = Describe(*this, "radius must be positive");
        return false;
    }
    const Vector3 s = scale();
    shape.kind = Shape::Kind::Sphere;
    // A sphere cannot stretch unevenly, so the largest scale wins: radius 0.5 under scale (1, 3,
    // 2) becomes 1.5.
    shape.radius = radius * MaxOf(s.x, MaxOf(s.y, s.z));
    if (!(shape.radius > 0.f)) {
        problem = Describe(*this, "the transform's scale makes it empty");
        return false;
    }
    PlaceShape(shape);
    return true;
}

bool CapsuleCollider::DescribeShape(Shape& shape, std::string& problem) const {
    if (!(radius > 0.f) || !(height > 0.f)) {
        problem = Describe(*this, "radius and height must be positive");
        return false;
    }
    // Must come before the scale is indexed with direction.
    if (direction < 0 || direction > 2) {
        problem = Describe(*this, "direction must be 0 (x), 1 (y) or 2 (z)");
        return false;
    }
    const Vector3 s = scale();
    // a runs along the capsule and b and c across it: direction 1 gives a = 1, b = 2, c = 0.
    const int a = direction, b = (direction + 1) % 3, c = (direction + 2) % 3;
    shape.kind = Shape::Kind::Capsule;
    shape.axis = direction;
    shape.radius = radius * MaxOf(s[b], s[c]);
    // Never shorter than its two caps: a scaled height of 1 with radius 1 becomes 2, which is a
    // sphere.
    shape.height = MaxOf(height * s[a], 2.f * shape.radius);
    if (!(shape.radius > 0.f)) {
        problem = Describe(*this, "the transform's scale makes it empty");
        return false;
    }
    PlaceShape(shape);
    return true;
}

// The controller stays upright whatever its object's rotation: only its position and scale count.
bool CharacterController::DescribeShape(Shape& shape, std::string& problem) const {
    if (!(radius > 0.f) || !(height > 0.f)) {
        problem = Describe(*this, "radius and height must be positive");
        return false;
    }
    // The shape holds neither value, but a controller with a negative one is refused here as a
    // whole. Zero is accepted.
    if (skinWidth < 0.f || stepOffset < 0.f) {
        problem = Describe(*this, "skinWidth and stepOffset cannot be negative");
        return false;
    }
    const Vector3 s = scale();
    shape.kind = Shape::Kind::Capsule;
    shape.axis = 1;
    shape.radius = radius * MaxOf(s.x, s.z);
    shape.height = MaxOf(height * s.y, 2.f * shape.radius);
    if (!(shape.radius > 0.f)) {
        problem = Describe(*this, "the transform's scale makes it empty");
        return false;
    }
    shape.rotation = Quaternion::identity();
    // The object's rotation still turns the offset of center, though the capsule itself stays
    // upright: an off-centre controller swings around its object as that turns. The scale keeps
    // its sign here, so mirroring flips the offset.
    shape.position = transform().position() + transform().rotation() * Vector3::Scale(center, transform().lossyScale());
    return true;
}

}  // namespace engine
