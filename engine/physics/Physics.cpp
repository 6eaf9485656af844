/*
 * Answers the static physics calls of game code by passing them to the PhysicsWorld that Get()
 * returns, and keeps no simulation state of its own. Queries take one extra step: HitTriggers
 * first turns their trigger option into the plain bool the world expects. The single-ray forms all
 * end in the first Raycast, so what happens on a miss is decided there alone. Gravity and ignored
 * pairs belong to that world, while queriesHitTriggers is one static flag shared by all worlds.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// UseGlobal leaves the switch and reads the flag at each call, so a change to queriesHitTriggers
// counts from the next query on.
bool HitTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return Physics::queriesHitTriggers;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The final true asks for the nearest hit only, so front() below is the answer.
    std::vector<RaycastHit> hits =
        PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers), true);
    if (hits.empty()) {
        // A miss overwrites the caller's hit with an empty one, so a reused variable does not keep
        // its previous target.
        hit = RaycastHit();
        return false;
    }
    hit = hits.front();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers), false);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                          HitTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, HitTriggers(triggers));
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::Get().IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return PhysicsWorld::Get().GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Get().SetGravity(gravity); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace engine
