#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
struct ColliderProxy;

// The solid or trigger volume of a game object. Concrete shapes are BoxCollider, SphereCollider,
// CapsuleCollider and CharacterController. A collider on an object with a Rigidbody (or below one)
// moves with that body; any other collider is static, though moving its transform moves it.
// Triggers report to volumes that move (rigidbodies, character controllers, triggers under a
// rigidbody); two static colliders never meet, nor do kinematic bodies and controllers with static
// solids (the controller sweeps against those itself).
//
// The fields are scene data and may change at any time: the physics world picks changes up before its
// next step and at the first query of each frame (see Physics). Enabling and disabling the component adds and removes the volume; a volume
// that goes away while touching something reports no exit.
class Collider : public Component {
public:
    // What the physics world builds, in world units (the transform's scale applied).
    struct Shape {
        enum class Kind { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        Vector3 halfExtents;  // box
        float radius = 0.f;   // sphere, capsule
        float height = 0.f;   // capsule, end to end
        int axis = 1;         // capsule: 0 x, 1 y, 2 z (in the collider's frame)
        Vector3 position;     // world centre
        Quaternion rotation;  // world orientation
        bool operator==(const Shape&) const = default;
    };

    bool isTrigger = false;
    Vector3 center = Vector3::zero();  // local offset of the volume's centre

    ~Collider() override;

    // The Rigidbody that moves this collider: on its object or the nearest one above it.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the volume (empty bounds at the object when it has none).
    Bounds bounds() const;
    // The point of the volume nearest to `position`; `position` itself when it is inside.
    Vector3 ClosestPoint(Vector3 position) const;

    // The world shape from the fields and the transform; false with a reason when it cannot be built.
    virtual bool DescribeShape(Shape& shape, std::string& problem) const = 0;
    // "BoxCollider", ... for messages.
    virtual const char* typeName() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // World centre and orientation for a volume centred on `center`.
    void PlaceShape(Shape& shape) const;
    Vector3 scale() const;  // the transform's world scale, absolute

private:
    friend struct PhysicsAccess;
    ColliderProxy* proxy_ = nullptr;  // owned by the physics world while registered
};

}  // namespace engine
