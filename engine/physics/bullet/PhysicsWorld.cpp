/*
 * Keeps a Bullet world in step with the scene's colliders, rigidbodies and joints, steps it, and
 * reports the results back. Components register proxies, and Sync later turns those into Bullet
 * objects: colliders first, then bodies, then joints, each stage relying on the one before. Step
 * syncs, simulates, pulls back bodies that moved too fast, writes poses to the transforms, gathers
 * the touching pairs and delivers callbacks last. Proxies own the Bullet objects while Bullet
 * holds plain pointers to them, so an object leaves the world before its proxy or shape is
 * destroyed. Changes of layer or ignored pairs need RefreshPairs, since Bullet asks the pair
 * filter only when a pair forms.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsWorldImpl.h"
#include "engine/physics/bullet/ShapeBuilder.h"

namespace engine {
namespace {

// Given to each body and collider object. Bullet multiplies the two sides by default, so a contact
// works with 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;
constexpr float kLinearSleep = 0.15f;   // m/s
constexpr float kAngularSleep = 0.2f;   // rad/s
constexpr float kTouchDistance = 0.005f;  // contact points farther apart than this are not touching

Pose PoseOf(const Transform& transform) { return {transform.position(), transform.rotation()}; }

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Sorted so that a pair has one key whichever way round it is asked for: ids 7 and 3 give {3, 7},
// as do 3 and 7.
std::pair<int, int> PairKey(const Collider& a, const Collider& b) {
    const int ia = a.GetInstanceID(), ib = b.GetInstanceID();
    return {std::min(ia, ib), std::max(ia, ib)};
}

bool IsMoving(Role role) { return role != Role::StaticSolid && role != Role::StaticTrigger; }
bool IsTriggerRole(Role role) { return role == Role::StaticTrigger || role == Role::MovingTrigger; }

// Which roles Bullet should pair up: what can produce a response or an event worth delivering.
bool RolesInteract(Role a, Role b) {
    if (a == Role::Dynamic || b == Role::Dynamic) return true;
    // Past this line at least one side moves and neither is dynamic. A controller with a static
    // trigger passes the last test, a kinematic body with a static solid does not.
    if (!IsMoving(a) && !IsMoving(b)) return false;
    // Kinematic bodies and controllers only meet triggers (controllers sweep against everything else).
    return IsTriggerRole(a) || IsTriggerRole(b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

// Needs a current world. Code that may run without one, such as a component's destructor, goes
// through Find and checks for null.
PhysicsWorld& PhysicsWorld::Get() { return World::current->Subsystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() { return World::current ? World::current->FindSubsystem<PhysicsWorld>() : nullptr; }

PhysicsWorld::Impl* CurrentPhysics() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? &world->impl() : nullptr;
}

void PhysicsWorld::FixedStep() { impl_->Step(Time::fixedDeltaTime); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

Vector3 PhysicsWorld::gravity() const { return ToEngine(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
    impl_->world.setGravity(ToBullet(gravity));
    // Bullet's own setGravity passes the new value to active bodies only, so sleeping ones are set
    // here and woken to feel it. Bodies not configured yet pick up the world's gravity in
    // ConfigureBody.
    for (auto& body : impl_->bodies) {
        if (!body->configured || body->kinematic || !body->useGravity) continue;
        body->body->setGravity(ToBullet(gravity));
        body->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    impl_->layers.SetCollides(layer1, layer2, !ignore);
    // Pairs that already exist would outlive the change, so each collider on either layer has its
    // pairs looked up again.
    for (auto& proxy : impl_->colliders) {
        const int layer = proxy->collider->gameObject().layer();
        if (layer == layer1 || layer == layer2) impl_->RefreshPairs(*proxy->collider);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const { return !impl_->layers.Collides(layer1, layer2); }

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Like a contact, an ignored pair lasts while both colliders are enabled. The game asks for it
    // right after switching a taken item's collider off, where it does not matter: quietly nothing.
    if (!PhysicsAccess::Proxy(a) || !PhysicsAccess::Proxy(b)) return;
    const std::pair<int, int> key = PairKey(a, b);
    // insert and erase both tell whether the set really changed; repeating a request costs no
    // refresh.
    const bool changed = ignore ? impl_->ignoredPairs.insert(key).second : impl_->ignoredPairs.erase(key) > 0;
    if (!changed) return;
    // A collider added earlier in this frame may have no Bullet object yet, and RefreshPairs would
    // then find nothing to work on.
    impl_->SyncForQuery();
    impl_->RefreshPairs(a);
    impl_->RefreshPairs(b);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const { return impl_->Ignored(a, b); }

void PhysicsWorld::Add(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::Add(Rigidbody& rigidbody) { impl_->AddBody(rigidbody); }
void PhysicsWorld::Remove(Rigidbody& rigidbody) { impl_->RemoveBody(rigidbody); }
void PhysicsWorld::Add(Joint& joint) { impl_->AddJoint(joint); }
void PhysicsWorld::Remove(Joint& joint) { impl_->RemoveJoint(joint); }

// ---------------------------------------------------------------------------------------------
// Impl: set-up

PhysicsWorld::Impl::Impl()
    : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
      layers(PhysicsLayers::Project()) {
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
    // With this callback set, needBroadphaseCollision decides about pairs in place of Bullet's
    // group and mask test.
    world.getPairCache()->setOverlapFilterCallback(this);
    dispatcher.setNearCallback(&NearCallback);
    // Only moving objects get their bounds refreshed each step; Sync refreshes whatever game code moved.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Constraints refer to bodies, so they go while the bodies still exist. The components' proxy
    // pointers are cleared throughout, because a component may outlive this world and would
    // otherwise follow a dangling pointer when it is disabled or destroyed.
    for (auto& joint : joints) {
        ReleaseJoint(*joint);
        PhysicsAccess::Proxy(*joint->joint) = nullptr;
    }
    for (auto& proxy : colliders) {
        if (proxy->object) world.removeCollisionObject(proxy->object.get());
        PhysicsAccess::Proxy(*proxy->collider) = nullptr;
    }
    for (auto& body : bodies) {
        if (body->body->isInWorld()) world.removeRigidBody(body->body.get());
        PhysicsAccess::Proxy(*body->rigidbody) = nullptr;
    }
}

// Only registers the collider. Its shape and Bullet object come with the next SyncCollider, and
// the fresh list lets a query in the same frame bring that forward. Adding a registered collider
// again does nothing.
void PhysicsWorld::Impl::AddCollider(Collider& collider) {
    if (PhysicsAccess::Proxy(collider)) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->controller = dynamic_cast<CharacterController*>(&collider);
    PhysicsAccess::Proxy(collider) = proxy.get();
    fresh.push_back(proxy.get());
    colliders.push_back(std::move(proxy));
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
    ColliderProxy* proxy = PhysicsAccess::Proxy(collider);
    if (!proxy) return;
    // Detach needs the proxy whole, so it runs first. The fresh list holds plain pointers and must
    // lose this one before the last line frees the proxy.
    Detach(*proxy);
    contacts.Forget(collider);
    const int id = collider.GetInstanceID();
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();)
        it = (it->first == id || it->second == id) ? ignoredPairs.erase(it) : std::next(it);
    PhysicsAccess::Proxy(collider) = nullptr;
    fresh.erase(std::remove(fresh.begin(), fresh.end(), proxy), fresh.end());
    colliders.erase(std::find_if(colliders.begin(), colliders.end(), [&](const auto& p) { return p.get() == proxy; }));
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
    if (PhysicsAccess::Proxy(rigidbody)) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rigidbody = &rigidbody;
    proxy->compound = std::make_unique<btCompoundShape>(true, 1);
    // Mass and inertia are placeholders. The body stays out of the world until ConfigureBody has
    // set the real values from the component and its shape.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, proxy->compound.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    proxy->body = std::make_unique<btRigidBody>(info);
    proxy->body->setUserIndex(static_cast<int>(ProxyKind::Body));
    proxy->body->setUserPointer(proxy.get());
    proxy->written = PoseOf(rigidbody.transform());
    proxy->body->setWorldTransform(ToBullet(proxy->written));
    // The interpolation transform equals the world transform, so the first step sees no movement
    // to derive a velocity from.
    proxy->body->setInterpolationWorldTransform(ToBullet(proxy->written));
    PhysicsAccess::Proxy(rigidbody) = proxy.get();
    freshBodies.push_back(proxy.get());
    bodies.push_back(std::move(proxy));
    // A new epoch makes each collider search again for the rigidbody that carries it, since this
    // one may now be the nearest.
    ++bodiesEpoch;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rigidbody) {
    BodyProxy* proxy = PhysicsAccess::Proxy(rigidbody);
    if (!proxy) return;
    // Constraints hold the Bullet body: they go first.
    for (auto& joint : joints)
        if (joint->body == proxy || joint->connected == proxy) ReleaseJoint(*joint);
    // Must come before the removal, which discards the manifolds that tell what was resting on
    // this body.
    WakeContacts(proxy->body.get());
    if (proxy->body->isInWorld()) world.removeRigidBody(proxy->body.get());
    // The parts are left without a Bullet object for now; the next SyncCollider finds them another
    // body or gives them an object of their own.
    for (ColliderProxy* part : proxy->parts) {
        part->body = nullptr;
        part->attached = nullptr;
        part->attachmentEpoch = -1;
    }
    proxy->parts.clear();
    // Triggers moved by this body are not among its parts, so they are found through their
    // attached pointer.
    for (auto& collider : colliders)
        if (collider->attached == &rigidbody) collider->attachmentEpoch = -1;
    PhysicsAccess::Proxy(rigidbody) = nullptr;
    freshBodies.erase(std::remove(freshBodies.begin(), freshBodies.end(), proxy), freshBodies.end());
    bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.get() == proxy; }));
    ++bodiesEpoch;
}

// ---------------------------------------------------------------------------------------------
// Impl: who is who

ColliderProxy* PhysicsWorld::Impl::ColliderProxyOf(const btCollisionObject* object) {
    // The user index says what type the untyped user pointer has, so it is checked before the
    // cast. An object without our tag gives nullptr.
    if (!object || object->getUserIndex() != static_cast<int>(ProxyKind::Collider)) return nullptr;
    return static_cast<ColliderProxy*>(object->getUserPointer());
}

BodyProxy* PhysicsWorld::Impl::BodyProxyOf(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != static_cast<int>(ProxyKind::Body)) return nullptr;
    return static_cast<BodyProxy*>(object->getUserPointer());
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int part) {
    if (ColliderProxy* proxy = ColliderProxyOf(object)) return proxy->collider;
    BodyProxy* body = BodyProxyOf(object);
    if (!body || body->parts.empty()) return nullptr;
    // `part` is a child index of the compound, and parts are in the same order as the children.
    // The smaller count is used because parts may have changed since the compound was built. An
    // index out of range, such as -1, falls back to the first part.
    const int count = std::min(static_cast<int>(body->parts.size()), body->compound->getNumChildShapes());
    if (part >= 0 && part < count) return body->parts[static_cast<size_t>(part)]->collider;
    return body->parts.front()->collider;
}

Role PhysicsWorld::Impl::RoleOf(const btCollisionObject* object) {
    if (ColliderProxy* proxy = ColliderProxyOf(object)) return proxy->role;
    if (BodyProxy* body = BodyProxyOf(object)) return body->kinematic ? Role::Kinematic : Role::Dynamic;
    return Role::Dynamic;
}

Vector3 PhysicsWorld::Impl::VelocityBeforeStep(const Collider& collider) const {
    // By the time contacts are gathered the solver has already changed the velocities, so this
    // returns what Step saved beforehand. A controller reports its own velocity; a collider that
    // no body moves gives zero.
    const ColliderProxy* proxy = PhysicsAccess::Proxy(collider);
    if (!proxy) return {};
    if (proxy->controller) return proxy->controller->velocity();
    if (proxy->attached)
        if (const BodyProxy* body = PhysicsAccess::Proxy(*proxy->attached)) return ToEngine(body->velocityBeforeStep);
    return {};
}

bool PhysicsWorld::Impl::Ignored(const Collider& a, const Collider& b) const {
    if (ignoredPairs.empty()) return false;
    return ignoredPairs.count(PairKey(a, b)) > 0;
}

bool PhysicsWorld::Impl::MayTouch(const Collider& a, const Collider& b) const {
    // Asked both by the pair filter and for each contact point in GatherContacts. Colliders
    // carried by the same rigidbody do not touch each other, triggers included.
    if (&a == &b) return false;
    if (!layers.Collides(a.gameObject().layer(), b.gameObject().layer())) return false;
    if (Ignored(a, b)) return false;
    const ColliderProxy* pa = PhysicsAccess::Proxy(a);
    const ColliderProxy* pb = PhysicsAccess::Proxy(b);
    if (pa && pb && pa->attached && pa->attached == pb->attached) return false;
    return true;
}

bool PhysicsWorld::Impl::MatchesQuery(const Collider& collider, int layerMask, bool hitTriggers) {
    const int layer = collider.gameObject().layer();
    // The range check comes first because shifting by 32 or more is undefined. Layer 3 with mask 8
    // gives 8 >> 3 = 1, a match.
    if (layer < 0 || layer >= 32 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return false;
    // A controller counts as solid whatever its isTrigger says, as it does in SyncCollider.
    return hitTriggers || !collider.isTrigger || dynamic_cast<const CharacterController*>(&collider);
}

bool PhysicsWorld::Impl::ObjectMayMatchQuery(const btCollisionObject* object, int layerMask, bool hitTriggers) {
    if (ColliderProxy* proxy = ColliderProxyOf(object)) return MatchesQuery(*proxy->collider, layerMask, hitTriggers);
    if (BodyProxy* body = BodyProxyOf(object)) {
        // For a body, true means that some part matches, not which one.
        for (ColliderProxy* part : body->parts)
            if (MatchesQuery(*part->collider, layerMask, hitTriggers)) return true;
    }
    return false;
}

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!a || !b || a == b) return false;
    // The role test is cheap and rejects pairs such as two static objects before any collider
    // lists are built.
    if (!RolesInteract(RoleOf(a), RoleOf(b))) return false;
    // Some pair of their colliders must be allowed to touch.
    const auto collidersOf = [](const btCollisionObject* object, const Collider* out[], int& count) {
        count = 0;
        if (ColliderProxy* proxy = ColliderProxyOf(object)) {
            out[count++] = proxy->collider;
        } else if (BodyProxy* body = BodyProxyOf(object)) {
            for (ColliderProxy* part : body->parts) {
                if (count == 16) break;
                out[count++] = part->collider;
            }
        }
    };
    const Collider* listA[16];
    const Collider* listB[16];
    int countA = 0, countB = 0;
    collidersOf(a, listA, countA);
    collidersOf(b, listB, countB);
    // One allowed pair lets the two objects through as a whole, so a compound's other parts may
    // still meet colliders they must not touch. GatherContacts asks MayTouch again for the exact
    // colliders.
    for (int i = 0; i < countA; ++i)
        for (int j = 0; j < countB; ++j)
            if (MayTouch(*listA[i], *listB[j])) return true;
    return false;
}

// A trigger pair between two volumes that stand still (static solids, static triggers and the
// triggers of bodies, each its own Bullet object placed only by SyncCollider) keeps the manifold of its
// last step while neither was placed again: the overlap cannot have changed, and a big trigger volume
// over a whole map would otherwise have its contacts with every wall and prop computed anew each step.
// Controllers, rigidbodies and new pairs go through Bullet as usual.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    // Without an algorithm the pair has not been processed yet and has no earlier result to keep,
    // so it takes the normal path.
    if (pair.m_algorithm) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const ColliderProxy* pa = ColliderProxyOf(a);
        const ColliderProxy* pb = ColliderProxyOf(b);
        // Step clears movedSinceStep after simulating. Rigidbodies have no collider proxy of their
        // own and so do not count as still.
        const auto still = [](const ColliderProxy* p) {
            return p && !p->movedSinceStep && (p->role == Role::StaticSolid || IsTriggerRole(p->role));
        };
        if (still(pa) && still(pb) && (IsTriggerRole(pa->role) || IsTriggerRole(pb->role))) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::Impl::WakeContacts(const btCollisionObject* object) {
    // Walks all manifolds in the world, so the cost grows with the number of contacts anywhere,
    // not with those of this object. Callers run it before removing an object, because its
    // manifolds go with it.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (manifold->getBody0() == object)
            other = manifold->getBody1();
        else if (manifold->getBody1() == object)
            other = manifold->getBody0();
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Impl::RefreshPairs(btCollisionObject* object) {
    // An object without a broadphase handle is not in the world; it will meet the current filter
    // when it is added.
    if (!object || !object->getBroadphaseHandle()) return;
    WakeContacts(object);
    // Taking the object out and back makes the broadphase look for its pairs again through the filter.
    if (btRigidBody* body = btRigidBody::upcast(object); body && BodyProxyOf(object)) {
        world.removeRigidBody(body);
        world.addRigidBody(body);
        body->activate(true);
    } else {
        // Read before the removal, which destroys the handle that holds them.
        const int group = object->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = object->getBroadphaseHandle()->m_collisionFilterMask;
        world.removeCollisionObject(object);
        world.addCollisionObject(object, group, mask);
    }
}

void PhysicsWorld::Impl::RefreshPairs(const Collider& collider) {
    ColliderProxy* proxy = PhysicsAccess::Proxy(collider);
    if (!proxy) return;
    if (proxy->object)
        RefreshPairs(proxy->object.get());
    else if (proxy->body && proxy->body->body->isInWorld())
        RefreshPairs(proxy->body->body.get());
}

Rigidbody* PhysicsWorld::Impl::FindRegisteredBody(const Collider& collider) const {
    // Starts at the collider's own object and climbs, so the nearest rigidbody wins. One without a
    // proxy is passed over, and the search goes on to the next one up.
    for (const GameObject* object = &collider.gameObject(); object; object = object->parentObject())
        for (Rigidbody* body : object->GetComponents<Rigidbody>())
            if (PhysicsAccess::Proxy(*body)) return body;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Impl: keeping Bullet in step with the scene

void PhysicsWorld::Impl::Sync() {
    // Colliders go first because they join or leave bodies and mark compounds dirty, which
    // SyncBody then rebuilds. Joints come last because they build their frames from the body poses
    // just set.
    for (auto& proxy : colliders) SyncCollider(*proxy);
    for (auto& body : bodies) SyncBody(*body);
    SyncJoints();
    fresh.clear();
    freshBodies.clear();
    syncedFrame = Time::frameCount;
}

// Looking at every collider costs about as much as a few ray casts, so queries do it once per frame;
// colliders that appear later in the frame are taken in at once, moves of old ones at the next frame,
// the next step or Physics::SyncTransforms.
void PhysicsWorld::Impl::SyncForQuery() {
    if (syncedFrame != Time::frameCount) {
        Sync();
        return;
    }
    if (fresh.empty() && freshBodies.empty()) return;
    std::vector<ColliderProxy*> newColliders;
    std::vector<BodyProxy*> newBodies;
    newColliders.swap(fresh);
    newBodies.swap(freshBodies);
    // Colliders before bodies, as in Sync, so that a new body is configured with the parts that
    // have just joined it.
    for (ColliderProxy* proxy : newColliders) SyncCollider(*proxy);
    for (BodyProxy* body : newBodies) SyncBody(*body);
    // A new body takes over colliders that were static until now.
    if (!newBodies.empty())
        for (auto& proxy : colliders)
            if (proxy->attachmentEpoch != bodiesEpoch) SyncCollider(*proxy);
    // A new collider may have joined a body that existed before; its compound is rebuilt now so
    // that the query sees it.
    for (auto& body : bodies)
        if (body->partsDirty) SyncBody(*body);
}

void PhysicsWorld::Impl::SyncBodyAndParts(BodyProxy& body) {
    SyncForQuery();
    // Works on a copy, since SyncCollider can take a collider out of body.parts or append it again
    // while the loop runs.
    for (ColliderProxy* part : std::vector<ColliderProxy*>(body.parts)) SyncCollider(*part);
    SyncBody(body);
}

void PhysicsWorld::Impl::Detach(ColliderProxy& proxy) {
    if (proxy.object) {
        // Whatever slept against this object is woken while its manifolds still exist, or it would
        // stay floating after the object is gone.
        WakeContacts(proxy.object.get());
        world.removeCollisionObject(proxy.object.get());
        proxy.object.reset();
    }
    if (BodyProxy* body = proxy.body) {
        body->parts.erase(std::remove(body->parts.begin(), body->parts.end(), &proxy), body->parts.end());
        proxy.body = nullptr;
        // At once: the compound must not keep a shape that is about to go.
        RebuildCompound(*body);
    }
}

void PhysicsWorld::Impl::AttachOwnObject(ColliderProxy& proxy) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(proxy.btShape.get());
    object->setUserIndex(static_cast<int>(ProxyKind::Collider));
    object->setUserPointer(&proxy);
    object->setFriction(kFriction);
    int flags = 0;
    if (proxy.controller) {
        proxy.role = Role::Controller;
        // Unlike a trigger it keeps its contact response, so dynamic bodies collide with it.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (proxy.trigger) {
        proxy.role = proxy.attached ? Role::MovingTrigger : Role::StaticTrigger;
        // Without contact response Bullet still computes manifolds, which GatherContacts needs,
        // but pushes nothing.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        proxy.role = Role::StaticSolid;
        flags = btCollisionObject::CF_STATIC_OBJECT;
    }
    object->setCollisionFlags(flags);
    // Static solids rest (sleeping bodies on them cost nothing); triggers and controllers stay awake so
    // that a body sleeping inside a volume still counts as inside.
    object->forceActivationState(proxy.role == Role::StaticSolid ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    object->setWorldTransform(ToBullet(proxy.pose));
    object->setInterpolationWorldTransform(ToBullet(proxy.pose));
    // Makes NearCallback compute this object's pairs in the coming step and not take them for
    // unchanged.
    proxy.movedSinceStep = true;
    world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    proxy.object = std::move(object);
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& proxy) {
    // Brings one collider up to date: reads its shape, finds the body it belongs to, then either
    // re-homes it or only passes on a changed pose or layer. A solid carried by a registered
    // rigidbody becomes a part of that body's compound; a static, trigger or controller volume
    // gets its own object.
    Collider& collider = *proxy.collider;
    Collider::Shape shape;
    std::string problem;
    if (!collider.DescribeShape(shape, problem)) {
        // An invalid shape takes the collider out of the simulation. The shape is asked for again
        // on each sync, but the problem is logged once until it becomes valid.
        if (!proxy.problemLogged) Log::Error(problem);
        proxy.problemLogged = true;
        if (proxy.shapeValid) Detach(proxy);
        proxy.shapeValid = false;
        return;
    }
    proxy.problemLogged = false;

    const Transform* parent = collider.transform().parent();
    // Climbing the hierarchy for each collider on each sync would be wasteful, so the body found
    // last time stands until the set of bodies or the collider's parent changes.
    if (proxy.attachmentEpoch != bodiesEpoch || proxy.parentSeen != parent) {
        proxy.attached = proxy.controller ? nullptr : FindRegisteredBody(collider);
        proxy.attachmentEpoch = bodiesEpoch;
        proxy.parentSeen = parent;
    }
    const bool trigger = collider.isTrigger && !proxy.controller;
    BodyProxy* wantBody = (proxy.attached && !trigger) ? PhysicsAccess::Proxy(*proxy.attached) : nullptr;
    const bool geometryChanged = !proxy.shapeValid || !ShapeBuilder::SameGeometry(proxy.shape, shape);
    const bool ownObjectWanted = wantBody == nullptr;
    bool structureChanged = geometryChanged || trigger != proxy.trigger || wantBody != proxy.body ||
                            ownObjectWanted != (proxy.object != nullptr);
    if (proxy.object && !proxy.controller) {
        // When a trigger gains or loses its rigidbody it keeps its own object, so the tests above
        // see no difference. The role still has to change, because the pair filter decides by it.
        const Role role = trigger ? (proxy.attached ? Role::MovingTrigger : Role::StaticTrigger) : Role::StaticSolid;
        structureChanged = structureChanged || role != proxy.role;
    }

    const Pose pose{shape.position, shape.rotation};
    // Compared before the stored pose is overwritten below.
    const bool moved = !SamePose(pose, proxy.pose);
    proxy.shape = shape;
    proxy.pose = pose;
    proxy.trigger = trigger;
    const int layer = collider.gameObject().layer();
    const bool layerChanged = layer != proxy.layer;
    proxy.layer = layer;

    if (structureChanged) {
        // Comes before the new shape is assigned: the Bullet object or the compound still points
        // to the old one, which the assignment destroys.
        Detach(proxy);
        if (geometryChanged) {
            proxy.btShape = ShapeBuilder::Build(shape);
            proxy.btShape->setUserPointer(&proxy);
        }
        proxy.shapeValid = true;
        if (ownObjectWanted) {
            AttachOwnObject(proxy);
        } else {
            proxy.body = wantBody;
            // The collider is placed relative to the body's transform. The dirty flag makes the
            // following SyncBody rebuild the compound with this part in it.
            proxy.local = Relative(PoseOf(proxy.attached->transform()), pose);
            wantBody->parts.push_back(&proxy);
            wantBody->partsDirty = true;
        }
        return;
    }

    if (proxy.object) {
        if (moved) {
            proxy.object->setWorldTransform(ToBullet(pose));
            proxy.object->setInterpolationWorldTransform(ToBullet(pose));
            proxy.movedSinceStep = true;
            world.updateSingleAabb(proxy.object.get());
            // Bodies asleep on a solid that moved would not notice that their support has gone.
            if (proxy.role == Role::StaticSolid) WakeContacts(proxy.object.get());
        }
        if (layerChanged) RefreshPairs(proxy.object.get());
    } else if (BodyProxy* body = proxy.body) {
        // A part that moves along with its body keeps its local pose: a collider at x = 12 on an
        // unrotated body at x = 10 is at 2, and still at 2 after both move by 5. Only a shift
        // against the body costs a rebuild.
        const Pose local = Relative(PoseOf(proxy.attached->transform()), pose);
        if (!SamePose(local, proxy.local)) {
            proxy.local = local;
            body->partsDirty = true;
        }
        if (layerChanged && body->body->isInWorld()) RefreshPairs(body->body.get());
    }
}

void PhysicsWorld::Impl::RebuildCompound(BodyProxy& body) {
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Children are added in the order of parts, which ColliderOf relies on to turn a child index
    // into a collider.
    for (ColliderProxy* part : body.parts) compound.addChildShape(ToBullet(part->local), part->btShape.get());
    compound.recalculateLocalAabb();
    body.partsDirty = false;
    body.configured = false;  // mass properties follow the shape
}

void PhysicsWorld::Impl::ConfigureBody(BodyProxy& proxy) {
    Rigidbody& rigidbody = *proxy.rigidbody;
    btRigidBody& body = *proxy.body;
    const bool wasInWorld = body.isInWorld();
    const bool wasKinematic = proxy.kinematic;
    // Bullet files a body by its flags when it is added, so a switch between kinematic and dynamic
    // needs it out of the world and back in.
    if (wasInWorld) world.removeRigidBody(&body);

    // These copies are what SyncBody compares with the component to notice the next change.
    proxy.kinematic = rigidbody.isKinematic;
    proxy.mass = rigidbody.mass;
    proxy.useGravity = rigidbody.useGravity;
    proxy.freezeRotation = rigidbody.freezeRotation;
    proxy.drag = rigidbody.drag;
    proxy.angularDrag = rigidbody.angularDrag;
    proxy.detection = rigidbody.collisionDetectionMode;

    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (proxy.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // Bullet treats zero mass as static, so a dynamic body gets at least a tiny one.
        const float mass = std::max(rigidbody.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // With no shape to compute from, inertia is a tenth of the mass on each axis, so mass 10
        // gives 1. Zero would keep the body from turning at all.
        if (body.getCollisionShape() && proxy.compound->getNumChildShapes() > 0)
            proxy.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(mass, mass, mass) * 0.1f;
        body.setMassProps(mass, inertia);
        // A body released from an animation it followed goes on at the animation's speed (a ragdoll
        // falls with the swing of its last pose); any other starts still.
        if ((wasKinematic && !rigidbody.followTransformMotion) || !proxy.created) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.f);
    }
    body.updateInertiaTensor();
    // Drag is a per-second rate like the game's data: v *= exp(-drag * dt).
    const auto damping = [](float drag) { return std::clamp(1.f - std::exp(-std::max(0.f, drag)), 0.f, 1.f); };
    // Bullet scales velocity by (1 - damping)^dt, so damping = 1 - exp(-drag) gives the wanted
    // decay. Drag 2 becomes about 0.865, and over 0.02 s the velocity is multiplied by 0.135^0.02,
    // about 0.961, which is exp(-0.04).
    body.setDamping(damping(proxy.drag), damping(proxy.angularDrag));
    body.setAngularFactor(proxy.freezeRotation ? 0.f : 1.f);
    body.setSleepingThresholds(kLinearSleep, kAngularSleep);
    if (proxy.detection != CollisionDetectionMode::Discrete && proxy.compound->getNumChildShapes() > 0) {
        btVector3 min, max;
        proxy.compound->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        const float smallest = std::min({size.x(), size.y(), size.z()});
        // A box of 0.2 x 0.5 x 1 gets a threshold of 0.1 and a sphere of radius 0.08.
        // ClampFastMotion sweeps that sphere when the body moves farther than the threshold in one
        // step; a threshold of 0 turns this off.
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        body.setCcdMotionThreshold(0.f);
    }
    // Adding a body to the world gives it the world's gravity unless this flag is set, so the flag
    // must be right before addRigidBody.
    if (proxy.useGravity)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Bullet stores gravity as a force, acceleration times mass, so this has to follow
    // setMassProps.
    body.setGravity(proxy.useGravity && !proxy.kinematic ? world.getGravity() : btVector3(0, 0, 0));
    proxy.configured = true;
    proxy.created = true;
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& proxy) {
    Rigidbody& rigidbody = *proxy.rigidbody;
    // Comes before the change test, because rebuilding clears proxy.configured and so forces new
    // mass properties below.
    if (proxy.partsDirty) RebuildCompound(proxy);
    const bool changed = !proxy.configured || proxy.kinematic != rigidbody.isKinematic || proxy.mass != rigidbody.mass ||
                         proxy.useGravity != rigidbody.useGravity || proxy.freezeRotation != rigidbody.freezeRotation ||
                         proxy.drag != rigidbody.drag || proxy.angularDrag != rigidbody.angularDrag ||
                         proxy.detection != rigidbody.collisionDetectionMode;
    if (changed) ConfigureBody(proxy);

    btRigidBody& body = *proxy.body;
    const Pose pose = PoseOf(rigidbody.transform());
    if (proxy.kinematic) {
        // Moved by MovePosition (or followed as motion), Bullet turns the change of pose over the step into the velocity that
        // pushes dynamic bodies aside; set on its transform, the body jumps there.
        if (!SamePose(pose, proxy.written)) {
            // The farthest a followed transform may travel in one step and still count as motion.
            // A longer way is taken for a jump and gives the body no velocity.
            const float reach = Rigidbody::kMaxFollowSpeed * std::max(Time::fixedDeltaTime, 1e-4f);
            const bool followed = rigidbody.followTransformMotion &&
                                  (pose.position - proxy.written.position).sqrMagnitude() <= reach * reach;
            body.setWorldTransform(ToBullet(pose));
            if (!proxy.moveRequested && !followed) body.setInterpolationWorldTransform(ToBullet(pose));
            world.updateSingleAabb(&body);
        }
        proxy.written = pose;
    } else if (!SamePose(pose, proxy.written)) {
        // Game code moved a dynamic body: it jumps there.
        body.setWorldTransform(ToBullet(pose));
        // Only the pose is replaced; the body keeps the velocity it had. WriteBack stores in
        // proxy.written what it wrote, so a difference here means that something other than the
        // simulation moved the transform.
        body.setInterpolationWorldTransform(ToBullet(pose));
        body.activate(true);
        proxy.written = pose;
        world.updateSingleAabb(&body);
    }
}

// Parents before children, so that a child body's pose is written under its parent's new one.
void PhysicsWorld::Impl::SortByDepth() {
    for (auto& body : bodies) body->depth = DepthOf(body->rigidbody->transform());
    // Stable, so bodies of equal depth keep their order from step to step.
    std::stable_sort(bodies.begin(), bodies.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
}

// ---------------------------------------------------------------------------------------------
// Impl: the step

void PhysicsWorld::Impl::Step(float deltaTime) {
    Sync();
    std::vector<btTransform> before;
    before.reserve(bodies.size());
    for (auto& body : bodies) {
        body->velocityBeforeStep = body->body->getLinearVelocity();
        // before[i] belongs to bodies[i], so the list must not be reordered until ClampFastMotion
        // has used it. WriteBack sorts the bodies and therefore comes later.
        before.push_back(body->body->getWorldTransform());
    }
    if (deltaTime > 0.f) {
        // Zero as the substep limit makes Bullet take one step of exactly deltaTime, with no
        // leftover time carried over.
        world.stepSimulation(deltaTime, 0, deltaTime);
        ClampFastMotion(before);
        // Inside the condition because only a real step brings the manifolds up to date; after a
        // step of zero length, moved objects must still count as moved.
        for (auto& proxy : colliders) proxy->movedSinceStep = false;
    }
    for (auto& body : bodies) body->moveRequested = false;
    WriteBack();
    GatherContacts();
    // Last, since callbacks run game code: by now the transforms hold the new poses and the
    // contact list is complete.
    contacts.Deliver();
}

void PhysicsWorld::Impl::WriteBack() {
    SortByDepth();
    for (auto& proxy : bodies) {
        // A kinematic body takes its pose from the transform, not the other way round.
        if (proxy->kinematic || !proxy->configured) continue;
        btRigidBody& body = *proxy->body;
        // A sleeping body has not moved, so its transform needs no write.
        if (!body.isActive()) continue;
        const Pose pose = ToPose(body.getWorldTransform());
        if (SamePose(pose, proxy->written)) continue;
        Transform& transform = proxy->rigidbody->transform();
        transform.SetPositionAndRotation(pose.position, pose.rotation);
        // Keep what the transform reads back, so rounding is not taken for a move next time.
        proxy->written = PoseOf(transform);
    }
}

void PhysicsWorld::Impl::GatherContacts() {
    contacts.BeginStep();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // Bullet keeps points in a manifold while the surfaces are still slightly apart: one
            // at 0.004 counts as touching here, one at 0.01 does not.
            if (point.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderOf(object0, point.m_index0);
            Collider* c1 = ColliderOf(object1, point.m_index1);
            if (!c0 || !c1 || !MayTouch(*c0, *c1)) continue;
            ContactTracker::Touch& touch = contacts.TouchOf(*c0, *c1);
            // Touch orders its colliders by instance id, whatever order Bullet has them in, so the
            // point and normal below may need swapping.
            const bool firstIs0 = touch.a == c0;
            touch.trigger = c0->isTrigger || c1->isTrigger;
            // A trigger pair only needs to know that it touches: its points, impulse and velocities
            // go only into the Collision of a collision's start.
            if (touch.trigger) continue;
            // Bullet's normal points from body 1 to body 0; ours toward `a`.
            const Vector3 normal0 = ToEngine(point.m_normalWorldOnB);
            // When `a` is body 1 the normal is negated, which turns it from pointing toward body 0
            // to pointing toward `a`.
            const Vector3 normalA = firstIs0 ? normal0 : -normal0;
            ContactPoint contact;
            contact.point = ToEngine(firstIs0 ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
            contact.normal = normalA;
            contact.separation = point.getDistance();
            contact.thisCollider = touch.a;
            contact.otherCollider = touch.b;
            touch.pointsForA.push_back(contact);
            // Summed over the points of the pair, which may be spread over several manifolds. This
            // is the impulse along the normal; friction is not in it.
            touch.impulseOnA += normalA * point.getAppliedImpulse();
            touch.velocityA = VelocityBeforeStep(*touch.a);
            touch.velocityB = VelocityBeforeStep(*touch.b);
        }
    }
}

}  // namespace engine
