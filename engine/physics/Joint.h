#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
struct JointProxy;

// Ties the Rigidbody on its object to `connectedBody` (or to its place in the world when that is empty
// or destroyed)
// at `anchor`, a point in the object's local space. The joint takes the bodies' poses at the moment it
// is made as its rest pose: angles and limits count from there. HingeJoint and ConeTwistJoint say how
// the bodies may turn about the anchor.
//
// The fields are scene data and may change at any time before the next step: new limits apply to the
// joint as it is; a new anchor, axis or body remakes it from the bodies' poses of that moment.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor = Vector3::zero();
    bool enableCollision = false;  // whether the two bodies still collide with each other

    ~Joint() override;

    // "HingeJoint", ... for messages.
    virtual const char* typeName() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsAccess;
    JointProxy* proxy_ = nullptr;  // owned by the physics world while registered
};

}  // namespace engine
