/*
 * Answers ray, swept-sphere and sphere-overlap queries against the Bullet world. A query first
 * checks its arguments, then lets SyncForQuery bring Bullet up to date with the scene, and only
 * then runs the Bullet test with a callback object that lives on the stack. The callbacks filter
 * twice: needsCollision rejects whole Bullet objects early, and addSingleResult checks the single
 * collider that was met, since one rigidbody's compound can hold several colliders. What they
 * gather is then turned into engine colliders and RaycastHit values.
 */
#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsWorldImpl.h"

namespace engine {
namespace {

using Impl = PhysicsWorld::Impl;

// For a child of a compound shape Bullet puts the child's index in m_triangleIndex. Without shape
// info there is no part to pick, hence -1.
int PartOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

RaycastHit MakeHit(Collider& collider, Vector3 point, Vector3 normal, float distance) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = Ref<Collider>(&collider);
    Rigidbody* body = collider.attachedRigidbody();
    hit.rigidbody = Ref<Rigidbody>(body);
    // A collider attached to a rigidbody reports the body's transform, not its own, so a hit on a
    // child collider leads to the moving object as a whole.
    hit.transform = Ref<Transform>(body ? &body->transform() : &collider.transform());
    return hit;
}

// Every collider along a ray that passes the filter (nearest only when asked).
struct RayHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        // Position along the ray, from 0 at its start to 1 at its end.
        float fraction;
        Vector3 normal;
        Collider* collider;
    };
    RayHits(int mask, bool triggers, bool nearest) : layerMask(mask), hitTriggers(triggers), nearestOnly(nearest) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Impl::ObjectMayMatchQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                                         hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = Impl::ColliderOf(result.m_collisionObject, PartOf(result.m_localShapeInfo));
        // Returning the unchanged fraction keeps the ray at its current length, so a collider that
        // fails the filter can't hide one behind it.
        if (!collider || !Impl::MatchesQuery(*collider, layerMask, hitTriggers)) return m_closestHitFraction;
        btVector3 normal = result.m_hitNormalLocal;
        // Some shapes report the normal in the object's own space; only the rotation is applied
        // because a normal has no position.
        if (!normalInWorldSpace) normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        hits.push_back({result.m_hitFraction, ToEngine(normal), collider});
        m_collisionObject = result.m_collisionObject;
        // Shortening the ray makes Bullet pass over anything farther away. Otherwise the fraction
        // stays at 1 and hits at any depth keep coming in.
        if (nearestOnly) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    int layerMask;
    bool hitTriggers;
    bool nearestOnly;
    std::vector<Hit> hits;
};

// The nearest collider a swept convex shape meets that passes the filter; `skip` is never hit.
struct SweepHit : btCollisionWorld::ClosestConvexResultCallback {
    SweepHit(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestConvexResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Impl::ObjectMayMatchQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                                         hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* found = Impl::ColliderOf(result.m_hitCollisionObject, PartOf(result.m_localShapeInfo));
        if (!found || !Impl::MatchesQuery(*found, layerMask, hitTriggers)) return m_closestHitFraction;
        // Set together with the base class's fraction, point and normal, so the collider belongs
        // to the same hit as those. Filtered colliders return above and change neither.
        collider = found;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
};

// Every collider touching a query object.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* query, int mask, bool triggers)
        : self(query), layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Impl::ObjectMayMatchQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                                         hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet can also report points where the shapes are still apart; a positive distance is
        // such a gap, while zero or less counts as touching.
        if (point.getDistance() > 0.f) return 0.f;
        // The query object can come as either side of the pair, so the other side has to be
        // picked.
        const bool selfIs0 = wrap0->getCollisionObject() == self;
        Collider* collider = selfIs0 ? Impl::ColliderOf(wrap1->getCollisionObject(), index1)
                                     : Impl::ColliderOf(wrap0->getCollisionObject(), index0);
        // One collider can yield several contact points but is listed once.
        if (collider && Impl::MatchesQuery(*collider, layerMask, hitTriggers) &&
            std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
        return 0.f;
    }

    const btCollisionObject* self;
    int layerMask;
    bool hitTriggers;
    std::vector<Collider*> found;
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 bool hitTriggers, bool nearestOnly) {
    const Vector3 dir = direction.normalized();
    // The negated comparison also turns away a NaN distance.
    if (dir == Vector3::zero() || !(maxDistance > 0.f)) return {};
    maxDistance = std::min(maxDistance, Physics::kMaxRayDistance);
    impl_->SyncForQuery();
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + dir * maxDistance);
    RayHits callback(layerMask, hitTriggers, nearestOnly);
    impl_->world.rayTest(from, to, callback);

    // Bullet reports hits in no useful order. Sorting before the loop below means the entry kept
    // for a collider is its nearest: with fractions 0.5 and 0.2 on one mesh and a maxDistance of
    // 10, the hit at distance 2 stays.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const RayHits::Hit& a, const RayHits::Hit& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> hits;
    std::vector<const Collider*> seen;
    for (const RayHits::Hit& hit : callback.hits) {
        if (std::find(seen.begin(), seen.end(), hit.collider) != seen.end()) continue;
        seen.push_back(hit.collider);
        const float distance = hit.fraction * maxDistance;
        hits.push_back(MakeHit(*hit.collider, origin + dir * distance, hit.normal, distance));
        // Several hits may have been gathered while the ray was being shortened; after sorting,
        // the first is the nearest.
        if (nearestOnly) break;
    }
    return hits;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, bool hitTriggers) {
    // Cleared first, so a caller never sees an old result when this returns false.
    hit = RaycastHit();
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.f) || !(radius > 0.f)) return false;
    maxDistance = std::min(maxDistance, Physics::kMaxRayDistance);
    impl_->SyncForQuery();
    btSphereShape sphere(radius);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + dir * maxDistance);
    SweepHit callback(from, to, layerMask, hitTriggers);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), callback);
    if (!callback.hasHit() || !callback.collider) return false;
    // The distance is how far the sphere's centre travelled, while the point lies on the surface
    // it met. A sphere of radius 1 sent straight at a wall 10 away gives a distance of about 9.
    hit = MakeHit(*callback.collider, ToEngine(callback.m_hitPointWorld), ToEngine(callback.m_hitNormalWorld),
                  callback.m_closestHitFraction * maxDistance);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers) {
    if (!(radius > 0.f)) return {};
    impl_->SyncForQuery();
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world; contactTest only compares it with what
    // is there. The shape must outlive the call, as the object keeps just a pointer to it.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
    Overlaps callback(&query, layerMask, hitTriggers);
    impl_->world.contactTest(&query, callback);
    return callback.found;
}

}  // namespace engine
