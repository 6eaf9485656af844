// Bullet clamps fast motion only for bodies whose shape is a single convex one; ours are compounds (a
// body's colliders may sit anywhere below it), so the physics world sweeps them itself after each step.
#include "engine/physics/bullet/PhysicsWorldImpl.h"

namespace engine {
namespace {

// The first solid the body's swept sphere meets on the way, among those it may touch.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld::Impl& impl, btRigidBody& body, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl_(impl), body_(body), motion_(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!other || other == &body_ || !other->hasContactResponse()) return false;
        return impl_.needBroadphaseCollision(body_.getBroadphaseHandle(), proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface the body is leaving (it started inside) does not stop it.
        if (normal.dot(motion_) >= 0.f) return 1.f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const PhysicsWorld::Impl& impl_;
    btRigidBody& body_;
    btVector3 motion_;
};

}  // namespace

void PhysicsWorld::Impl::ClampFastMotion(const std::vector<btTransform>& before) {
    for (size_t i = 0; i < bodies.size() && i < before.size(); ++i) {
        BodyProxy& proxy = *bodies[i];
        btRigidBody& body = *proxy.body;
        const btScalar threshold = body.getCcdMotionThreshold();
        if (proxy.kinematic || !proxy.configured || threshold <= 0.f || !body.isInWorld() ||
            proxy.compound->getNumChildShapes() == 0)
            continue;
        // The path of the middle of the body's shape over the step.
        btVector3 min, max;
        proxy.compound->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 middle = (min + max) * 0.5f;
        const btVector3 from = before[i] * middle;
        const btVector3 to = body.getWorldTransform() * middle;
        if ((to - from).length2() <= threshold * threshold) continue;

        btSphereShape sphere(body.getCcdSweptSphereRadius());
        SweepCallback hit(*this, body, from, to);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), hit);
        if (!hit.hasHit()) continue;
        // Back to where its middle first touched (in the turned pose): the next step's contact stops it
        // there.
        btTransform placed = body.getWorldTransform();
        placed.setOrigin(from + (to - from) * hit.m_closestHitFraction - placed.getBasis() * middle);
        body.setWorldTransform(placed);
        body.setInterpolationWorldTransform(placed);
        world.updateSingleAabb(&body);
    }
}

}  // namespace engine
