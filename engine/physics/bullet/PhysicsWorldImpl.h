#pragma once
// Internal to engine/physics: the state behind PhysicsWorld, shared by its sources.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/PhysicsProxies.h"

namespace engine {

struct PhysicsWorld::Impl : public btOverlapFilterCallback {
    Impl();
    ~Impl() override;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    PhysicsLayers::Table layers;
    std::set<std::pair<int, int>> ignoredPairs;  // collider instance ids, smaller first
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    int bodiesEpoch = 0;  // bumped when a rigidbody comes or goes: colliders look for theirs again
    int syncedFrame = -1;                  // Time::frameCount of the last full sync
    std::vector<ColliderProxy*> fresh;     // colliders registered since then
    std::vector<BodyProxy*> freshBodies;   // bodies registered since then
    ContactTracker contacts;

    // Registration.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    // Bringing Bullet up to date with the scene: fields, transforms, attachments. Sync looks at every
    // collider and body; SyncForQuery does that once per frame and otherwise only takes in what was
    // enabled since; SyncCollider and SyncBody bring one of them up to date.
    void Sync();
    void SyncForQuery();
    void SyncCollider(ColliderProxy& proxy);
    void SyncBody(BodyProxy& body);
    void SyncBodyAndParts(BodyProxy& body);
    void Step(float deltaTime);
    // Joints (Joints.cpp): made, remade after a change of fields or bodies, or taken out.
    void SyncJoints();
    void SyncJoint(JointProxy& proxy);
    void ReleaseJoint(JointProxy& proxy);
    // Continuous collision for fast bodies (ContinuousCollision.cpp): a body that moved farther over the
    // step than its motion threshold is put back where a sphere swept along its path first met a solid.
    void ClampFastMotion(const std::vector<btTransform>& before);

    // Who is who.
    static ColliderProxy* ColliderProxyOf(const btCollisionObject* object);
    static BodyProxy* BodyProxyOf(const btCollisionObject* object);
    // The collider behind a Bullet object; `part` picks the child of a rigidbody's compound.
    static Collider* ColliderOf(const btCollisionObject* object, int part);
    static Role RoleOf(const btCollisionObject* object);
    Vector3 VelocityBeforeStep(const Collider& collider) const;

    bool Ignored(const Collider& a, const Collider& b) const;
    // Whether two colliders may touch at all: layers, ignored pairs, not parts of the same rigidbody.
    bool MayTouch(const Collider& a, const Collider& b) const;
    // A query's filter: layer mask and trigger choice.
    static bool MatchesQuery(const Collider& collider, int layerMask, bool hitTriggers);
    static bool ObjectMayMatchQuery(const btCollisionObject* object, int layerMask, bool hitTriggers);

    // Wakes the bodies touching `object` (it moved or goes away).
    void WakeContacts(const btCollisionObject* object);
    // Drops the pairs Bullet keeps for `object` and looks for them again (its filter changed).
    void RefreshPairs(btCollisionObject* object);
    void RefreshPairs(const Collider& collider);

    // The character controller's sweep-and-slide move (CharacterMover.cpp).
    CollisionFlags MoveController(CharacterController& controller, Vector3 motion);

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    // The dispatcher's narrow phase for one pair: skips the pairs of volumes that stand still.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

private:
    void Detach(ColliderProxy& proxy);
    void AttachOwnObject(ColliderProxy& proxy);
    void RebuildCompound(BodyProxy& body);
    void ConfigureBody(BodyProxy& body);
    void WriteBack();
    void GatherContacts();
    void SortByDepth();
    Rigidbody* FindRegisteredBody(const Collider& collider) const;
};

// The physics of World::current, or nullptr.
PhysicsWorld::Impl* CurrentPhysics();

}  // namespace engine
