#pragma once
#include <memory>
#include <vector>

#include "engine/core/WorldSubsystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

// The Bullet simulation of one World, reached through World::current->Subsystem<PhysicsWorld>().
// Each fixed step it brings Bullet up to date with the scene (new, changed and moved colliders and
// bodies), steps it, writes dynamic bodies back to their transforms and delivers trigger and collision
// callbacks computed from the contact manifolds. Physics is the friendlier face of it for game code.
class PhysicsWorld final : public WorldSubsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Get();    // of World::current, created on first use
    static PhysicsWorld* Find();   // nullptr while no world or no physics exists

    void FixedStep() override;
    void SyncTransforms();

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Hits along the ray, nearest first; only the nearest when `nearestOnly`.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       bool hitTriggers, bool nearestOnly = false);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers);

    // Registration, by the components' OnEnable/OnDisable.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    // Used by Rigidbody and CharacterController.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
