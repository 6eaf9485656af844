#pragma once
// Internal to engine/physics: what the physics world keeps for each registered collider and rigidbody.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/BulletConvert.h"

#include <memory>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Transform;
struct BodyProxy;

// Stored in btCollisionObject::getUserIndex so a Bullet object leads back to its proxy (the user
// pointer).
enum class ProxyKind { None = 0, Collider = 1, Body = 2 };

// How a Bullet object takes part in the simulation, which decides the pairs worth looking at.
enum class Role { StaticSolid, StaticTrigger, MovingTrigger, Controller, Kinematic, Dynamic };

struct ColliderProxy {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;  // when the collider is one

    Collider::Shape shape;  // the shape as built, world units
    bool shapeValid = false;
    bool problemLogged = false;
    std::unique_ptr<btCollisionShape> btShape;

    // A static, trigger or controller volume is its own Bullet object; a solid collider of a rigidbody
    // is a child of that body's compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    Role role = Role::StaticSolid;
    BodyProxy* body = nullptr;
    Pose local;  // in the body's frame, when a part of one

    Rigidbody* attached = nullptr;  // the registered rigidbody that moves it
    const Transform* parentSeen = nullptr;
    int attachmentEpoch = -1;
    bool trigger = false;
    int layer = 0;
    Pose pose;  // last world pose pushed to Bullet
    bool movedSinceStep = true;  // its own object was placed or moved since the last physics step
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> parts;  // the compound's children, in order
    bool partsDirty = true;
    bool configured = false;  // the Bullet body matches the fields and the shape
    bool created = false;     // it has been configured once

    // What the Bullet body was built from, to notice changed fields.
    bool kinematic = false;
    float mass = 0.f;
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = -1.f;
    float angularDrag = -1.f;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    int depth = 0;  // in the transform hierarchy, for writing poses back parents first

    Pose written;  // the pose last exchanged with the transform
    bool moveRequested = false;  // MovePosition/MoveRotation since the last step: a kinematic body sweeps
    btVector3 velocityBeforeStep = btVector3(0, 0, 0);
};

struct JointProxy {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;  // in the world while both bodies are
    BodyProxy* body = nullptr;       // the joint's own body
    BodyProxy* connected = nullptr;  // nullptr: tied to the world
    std::vector<float> built;        // the placement (anchor, axes) the constraint was made from
    std::vector<float> limits;       // the limits it applies
    bool problemLogged = false;
};

// The components keep their proxy pointers private; the physics sources reach them through here.
struct PhysicsAccess {
    static ColliderProxy*& Proxy(Collider& collider) { return collider.proxy_; }
    static ColliderProxy* Proxy(const Collider& collider) { return collider.proxy_; }
    static BodyProxy*& Proxy(Rigidbody& rigidbody) { return rigidbody.proxy_; }
    static BodyProxy* Proxy(const Rigidbody& rigidbody) { return rigidbody.proxy_; }
    static JointProxy*& Proxy(Joint& joint) { return joint.proxy_; }
    static JointProxy* Proxy(const Joint& joint) { return joint.proxy_; }
    static void SetMoveResult(CharacterController& controller, CollisionFlags flags, Vector3 velocity) {
        controller.collisionFlags_ = flags;
        controller.velocity_ = velocity;
    }
};

}  // namespace engine
