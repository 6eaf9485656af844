/*
 * Passes rigid-body calls on to the Bullet body held by the component's proxy. The getters go
 * through Body and read what Bullet holds at that moment, while velocity, force, torque, wake and
 * sleep calls go through Ready, which first applies pending edits. Velocity, force and torque
 * calls return quietly when there is no body or the body is kinematic, and otherwise end by waking
 * it. MovePosition and MoveRotation touch no Bullet state themselves: they mark the proxy and
 * write the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsWorldImpl.h"

namespace engine {
namespace {
// The body with this frame's field and transform changes applied, so that a force right after
// `isKinematic = false` lands on a dynamic body.
btRigidBody* Ready(Rigidbody& rigidbody) {
    BodyProxy* proxy = PhysicsAccess::Proxy(rigidbody);
    if (!proxy) return nullptr;
    // The body pointer is read from the proxy after the sync, so if the sync swaps the body the
    // caller gets the new one.
    if (PhysicsWorld::Impl* impl = CurrentPhysics()) impl->SyncBodyAndParts(*proxy);
    return proxy->body.get();
}
// No sync here, so a getter called right after a field or transform edit reports what Bullet
// holds, which may not include that edit yet.
const btRigidBody* Body(const Rigidbody& rigidbody) {
    const BodyProxy* proxy = PhysicsAccess::Proxy(rigidbody);
    return proxy ? proxy->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Without a proxy there is nothing to take out of the world. Find can return null, so its
    // result is checked, unlike that of Get in OnEnable.
    if (proxy_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = Body(*this);
    return body ? ToEngine(body->getLinearVelocity()) : Vector3();
}

void Rigidbody::SetVelocity(Vector3 v) {
    btRigidBody* body = Ready(*this);
    // A kinematic body takes its velocity from its transform moves, so a value set here is
    // dropped.
    if (!body || isKinematic) return;
    body->setLinearVelocity(ToBullet(v));
    // Bullet does not integrate a sleeping body, so without this the new velocity would have no
    // effect until something else woke it.
    body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = Body(*this);
    return body ? ToEngine(body->getAngularVelocity()) : Vector3();
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    btRigidBody* body = Ready(*this);
    if (!body || isKinematic) return;
    body->setAngularVelocity(ToBullet(v));
    body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    const btRigidBody* body = Body(*this);
    if (!body) return {};
    // Bullet wants the offset from the centre of mass in world axes, so the origin is subtracted
    // and no rotation undone. In Bullet's vectors, a body at (1,0,0) and a point at (3,0,0) give
    // (2,0,0); a spin of (0,1,0) then adds (0,0,-2) to the linear velocity.
    return ToEngine(body->getVelocityInLocalPoint(ToBullet(worldPoint) - body->getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::position() const {
    const btRigidBody* body = Body(*this);
    // Without a body the transform answers, whereas the velocity getters fall back to a default
    // vector.
    return body ? ToEngine(body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    const btRigidBody* body = Body(*this);
    return body ? ToEngine(body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = Ready(*this);
    if (!body || isKinematic) return;
    const btVector3 f = ToBullet(force);
    const btScalar mass = body->getMass();
    // Bullet divides by the mass, so the two mass-free modes multiply by it first: with mass 4, an
    // acceleration of 2 becomes a force of 8, and 8 / 4 is 2 again. Forces act over the next step,
    // impulses change the velocity at once.
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        case ForceMode::Acceleration: body->applyCentralForce(f * mass); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(f * mass); break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    btRigidBody* body = Ready(*this);
    if (!body || isKinematic) return;
    const btVector3 f = ToBullet(force);
    const btVector3 arm = ToBullet(worldPosition) - body->getWorldTransform().getOrigin();
    const btScalar mass = body->getMass();
    // The mass factor cancels out for the linear part only. The spin comes from arm x force and
    // still depends on the body's inertia.
    switch (mode) {
        case ForceMode::Force: body->applyForce(f, arm); break;
        case ForceMode::Acceleration: body->applyForce(f * mass, arm); break;
        case ForceMode::Impulse: body->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body->applyImpulse(f * mass, arm); break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = Ready(*this);
    if (!body || isKinematic) return;
    const btVector3 t = ToBullet(torque);
    // Bullet multiplies torques by the inverse inertia. Acceleration therefore multiplies by the
    // inertia first, which leaves t itself as the angular acceleration.
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        // The mass-free modes act on the angular velocity directly.
        case ForceMode::Acceleration: body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t); break;
    }
    body->activate(true);
}

// A kinematic body follows its transform: after a Move the step turns the change into the velocity that
// pushes dynamic bodies out of the way. A dynamic body simply jumps.
void Rigidbody::MovePosition(Vector3 p) {
    if (proxy_) proxy_->moveRequested = true;
    transform().SetPosition(p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    if (proxy_) proxy_->moveRequested = true;
    transform().SetRotation(q);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Body(*this);
    // A body that is merely about to fall asleep is still simulated and counts as awake. Without a
    // body the answer is false.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Ready(*this)) body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = Ready(*this);
    if (!body || isKinematic) return;
    // The velocities are cleared so that the body does not resume its old motion when something
    // wakes it.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
