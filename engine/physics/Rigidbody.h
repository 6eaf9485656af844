#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct BodyProxy;

// How AddForce reads its vector: a force (newtons, over one step), an acceleration (over one step, mass
// ignored), an impulse (newton-seconds, at once) or a velocity change (at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Discrete moves by the step; the continuous modes sweep fast bodies so they do not pass through thin walls.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Makes its object a body simulated by the physics world: the colliders on the object and below it
// (down to another rigidbody) are its shape. A dynamic body moves its transform after every step; a
// kinematic one follows its transform and pushes dynamic bodies out of the way (see
// followTransformMotion). Joints (HingeJoint, ConeTwistJoint) tie bodies together.
//
// The fields are scene data and may change at any time, `isKinematic` included.
class Rigidbody : public Component {
public:
    float mass = 1.f;
    float drag = 0.f;            // linear damping per second
    float angularDrag = 0.05f;   // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Any continuous mode sweeps the body's path each step (a sphere a little smaller than its thinnest
    // side), so that a small fast body stops at a thin wall rather than passing through it.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    // Kinematic: a move of its transform between steps (an animation, a moving parent) is made over the
    // next step as motion, so what it meets is pushed at that speed, as by MovePosition. A move faster than
    // kMaxFollowSpeed is a teleport and jumps. Made dynamic, it goes on at the speed it last followed.
    bool followTransformMotion = false;
    static constexpr float kMaxFollowSpeed = 50.f;  // m/s

    ~Rigidbody() override;

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 angularVelocity);
    // The velocity of a point of the body (world space), rotation included.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // The body's pose in the simulation (equal to the transform after each step).
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies get there during the next step, pushing what is in the way (a kinematic body
    // whose transform is set simply jumps); dynamic ones jump.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsAccess;
    BodyProxy* proxy_ = nullptr;  // owned by the physics world while registered
};

}  // namespace engine
