#pragma once
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query sees trigger volumes: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Queries and settings of the physics world of World::current, in the engine's vocabulary.
// Layer masks have one bit per layer (LayerMask::GetMask). A query sees the colliders enabled now;
// moves and field changes are taken in by the first query of each frame and by every physics step, so
// a collider moved later in the same frame is seen at its new place from the next frame on (or at once
// after SyncTransforms). A character controller's Move always starts from its transform's place.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kMaxRayDistance = 100000.f;  // an "infinite" ray stops here

    static inline bool queriesHitTriggers = true;

    // The nearest hit along the ray within maxDistance; false when nothing is hit. A volume that
    // contains the origin is not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kMaxRayDistance,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kMaxRayDistance,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxRayDistance,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kMaxRayDistance,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray: the first collider it touches.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kMaxRayDistance, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Stops (or restores) contacts between two enabled colliders; a contact they have now ends at once.
    // The pair is forgotten when either collider is disabled; with either disabled it does nothing.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    // The layer collision matrix (loaded from content/tables/layers.json when the world starts).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // Pushes moved transforms and changed fields into the simulation now.
    static void SyncTransforms();
};

}  // namespace engine
