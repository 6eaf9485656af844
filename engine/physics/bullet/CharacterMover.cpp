// The character controller's move: a capsule swept through the world in three passes (up by the step
// offset, along the ground sliding on what it meets, down again onto the ground), after pushing the
// capsule out of anything it already overlaps.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsWorldImpl.h"

namespace engine {
namespace {

using Impl = PhysicsWorld::Impl;

constexpr float kContactOffset = 0.001f;  // how far short of a surface each sweep stops
// Overlaps shallower than this are left alone by Penetrations, so a capsule that merely rests
// against something is not nudged by rounding.
constexpr float kMinPenetration = 0.0005f;
// Each pass of Slide handles one surface; motion still left after the last pass is dropped.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kFaceTolerance = 0.05f;

// Solid colliders the controller may touch; dynamic bodies only when `withDynamic`.
bool Blocks(const Impl& impl, const CharacterController& self, const Collider& other, bool withDynamic) {
    // A collider without a proxy cannot be hit. One whose proxy has no body counts as static, so
    // it blocks in both modes; a kinematic body does too.
    const ColliderProxy* proxy = PhysicsAccess::Proxy(other);
    if (!proxy || proxy->trigger || &other == &self) return false;
    if (!withDynamic && proxy->body && !proxy->body->kinematic) return false;
    return impl.MayTouch(self, other);
}

// Filters whole Bullet objects before any shape test. A compound body passes as soon as one of its
// parts blocks, so the result callbacks must run Blocks again on the part that was really hit.
bool ObjectBlocks(const Impl& impl, const btCollisionObject* object, const btCollisionObject* self,
                  const CharacterController& controller, bool withDynamic) {
    if (object == self) return false;
    if (ColliderProxy* proxy = Impl::ColliderProxyOf(object)) return Blocks(impl, controller, *proxy->collider, withDynamic);
    if (BodyProxy* body = Impl::BodyProxyOf(object)) {
        for (ColliderProxy* part : body->parts)
            if (Blocks(impl, controller, *part->collider, withDynamic)) return true;
    }
    return false;
}

// Collects the nearest blocking hit of one sweep. Returning m_closestHitFraction unchanged ignores
// a contact and lets the sweep go on looking, whereas the base call shortens the fraction so that
// farther hits are no longer reported.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const Impl& world, const btCollisionObject* selfObject, const CharacterController& self, const btVector3& from,
          const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(world), object(selfObject), controller(self),
          direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectBlocks(impl, static_cast<const btCollisionObject*>(proxy->m_clientObject), object, controller, true);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; without shape
        // info, -1 stands for the object as a whole.
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* found = Impl::ColliderOf(result.m_hitCollisionObject, part);
        if (!found || !Blocks(impl, controller, *found, true)) return m_closestHitFraction;
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        // A surface we are leaving or sliding along does not stop us.
        if (normal.dot(direction) > -1e-3f) return m_closestHitFraction;
        collider = found;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const Impl& impl;
    const btCollisionObject* object;
    const CharacterController& controller;
    btVector3 direction;
    Collider* collider = nullptr;
};

// Keeps only the deepest overlap among the contacts of one test. It asks with withDynamic false,
// so dynamic bodies stop a sweep but do not push the capsule out.
struct Penetrations : btCollisionWorld::ContactResultCallback {
    Penetrations(const Impl& world, const btCollisionObject* selfObject, const CharacterController& self)
        : impl(world), object(selfObject), controller(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectBlocks(impl, static_cast<const btCollisionObject*>(proxy->m_clientObject), object, controller, false);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet reports overlap as a negative distance: -0.002 is 2 mm deep at one unit per metre
        // and is kept, while -0.0003 is skipped.
        if (point.getDistance() > -kMinPenetration) return 0.f;
        const bool selfIs0 = wrap0->getCollisionObject() == object;
        Collider* other = selfIs0 ? Impl::ColliderOf(wrap1->getCollisionObject(), index1)
                                  : Impl::ColliderOf(wrap0->getCollisionObject(), index0);
        if (!other || !Blocks(impl, controller, *other, false)) return 0.f;
        if (-point.getDistance() > depth) {
            depth = -point.getDistance();
            // Bullet's normal points from B towards A. Flipping it when the capsule is B makes it
            // point out of the obstacle, the way Recover has to push.
            normal = selfIs0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0.f;
    }

    const Impl& impl;
    const btCollisionObject* object;
    const CharacterController& controller;
    float depth = 0.f;
    btVector3 normal = btVector3(0, 1, 0);
};

// Outcome of one Cast. Without a hit, fraction stays 1 and collider null; point and normal are not
// initialised, so read them only when hit is true.
struct Hit {
    bool hit = false;
    float fraction = 1.f;
    btVector3 point;
    btVector3 normal;
    Collider* collider = nullptr;
};

// Whether `point` lies on a face of a box collider whose normal agrees with the contact normal: true on
// slopes and floors, false on the rounded edge of a step (which must not be climbed like a ramp).
bool OnFace(const Collider& collider, const btVector3& point, const btVector3& normal) {
    const ColliderProxy* proxy = PhysicsAccess::Proxy(collider);
    if (!proxy || proxy->shape.kind != Collider::Shape::Kind::Box) return true;
    const Collider::Shape& shape = proxy->shape;
    // Brings the contact into the box's own frame, where each face lies at plus or minus a half
    // extent along one axis.
    const Vector3 local = Quaternion::Inverse(shape.rotation) * (ToEngine(point) - shape.position);
    float best = -1.f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.f, 1.f}) {
            // Near an edge the point lies close to two or three faces. Each of them is tried and
            // the one agreeing best with the contact normal decides.
            if (std::fabs(local[axis] - sign * shape.halfExtents[axis]) > kFaceTolerance) continue;
            Vector3 face;
            face[axis] = sign;
            best = std::max(best, Vector3::Dot(shape.rotation * face, ToEngine(normal)));
        }
    }
    // 0.98 allows about 11 degrees between the normals. A capsule catching a step's edge with a
    // normal of (-0.707, 0.707, 0) scores 0.707 on both the top and the side, so that contact is
    // no face.
    return best > 0.98f;
}

// Carries out one controller move. The flags and hits it holds belong to the latest TryMove, which
// clears them first, so Move must save them before trying an alternative.
class Mover {
public:
    Mover(Impl& impl, CharacterController& controller, ColliderProxy& proxy)
        : impl_(impl), controller_(controller), proxy_(proxy) {
        const float skin = std::max(controller.skinWidth, 0.001f);
        const float radius = proxy.shape.radius;
        // Half the straight part between the two caps: height 2 and radius 0.5 give 0.5, and
        // btCapsuleShape receives the full length 1. When the height is no more than the diameter
        // this is 0 and a sphere is swept instead.
        const float half = std::max(0.f, proxy.shape.height * 0.5f - radius);
        halfHeight_ = half;
        sweepRadius_ = radius + skin;
        if (half > 1e-4f)
            sweepShape_ = std::make_unique<btCapsuleShape>(sweepRadius_, half * 2.f);
        else
            sweepShape_ = std::make_unique<btSphereShape>(sweepRadius_);
        // A surface is walkable when the y of its unit normal reaches this value: a limit of 45
        // degrees gives about 0.707, and a smaller y means a steeper surface.
        cosLimit_ = std::cos(std::clamp(controller.slopeLimit, 0.f, 90.f) * Mathf::Deg2Rad);
    }

    // `position` is the capsule's centre and is updated in place. Overlaps are resolved first, and
    // `start` is taken after that, so the push-out does not count as progress when the two
    // attempts are compared.
    CollisionFlags Move(btVector3& position, const btVector3& motion) {
        Recover(position);
        const btVector3 start = position;
        const bool horizontal = motion.x() * motion.x() + motion.z() * motion.z() > 1e-12f;
        if (horizontal && controller_.stepOffset > 0.f && TryMove(position, motion, controller_.stepOffset)) {
            // Horizontal returns a squared length, so the 0.98 below accepts a stepped move that
            // covered about 99% of the wanted distance.
            const float wanted = Horizontal(motion);
            if (Horizontal(position - start) >= wanted * 0.98f) return flags_;
            // The stepped move fell short: lifted by the step, the capsule may scrape along something
            // low overhead (crawling under a shelf) and stall where a plain move goes on. Keep
            // whichever got farther.
            const btVector3 stepped = position;
            const CollisionFlags steppedFlags = flags_;
            std::vector<ControllerColliderHit> steppedHits = hits_;
            position = start;
            TryMove(position, motion, 0.f);
            // On a tie the stepped result is restored, together with the flags and hits that the
            // plain attempt overwrote.
            if (Horizontal(position - start) > Horizontal(stepped - start)) return flags_;
            position = stepped;
            flags_ = steppedFlags;
            hits_ = std::move(steppedHits);
            return flags_;
        }
        // No step: either none was wanted, or what the capsule came down on was too high or too steep.
        position = start;
        TryMove(position, motion, 0.f);
        return flags_;
    }

    std::vector<ControllerColliderHit>& hits() { return hits_; }

private:
    // Up by the upward motion plus `step`, along the ground, then down by the step taken plus the
    // downward motion. False when a step was taken and the ground it lands on cannot be stood on.
    bool TryMove(btVector3& position, const btVector3& motion, float step) {
        flags_ = CollisionFlags::None;
        hits_.clear();
        const btVector3 start = position;
        // At most one of `up` and `down` is above zero, since both come from the sign of motion.y.
        const float up = std::max(motion.y(), 0.f);
        const float down = std::max(-motion.y(), 0.f);

        float lifted = 0.f;
        if (up + step > 0.f) {
            const Hit hit = Cast(position, btVector3(0.f, 1.f, 0.f), up + step);
            lifted = hit.hit ? std::max(0.f, (up + step) * hit.fraction - kContactOffset) : up + step;
            // Above is reported only if the requested rise itself was cut short, not when just the
            // extra step was. With up 0.1, step 0.3 and a ceiling 0.2 away, lifted is 0.199: no
            // flag, and stepTaken becomes 0.099.
            if (hit.hit && lifted < up - 1e-4f) {
                flags_ = flags_ | CollisionFlags::Above;
                Record(hit, btVector3(0.f, 1.f, 0.f), lifted);
            }
            position.setY(position.y() + lifted);
        }
        const float stepTaken = std::max(0.f, lifted - up);

        Slide(position, btVector3(motion.x(), 0.f, motion.z()));

        // The lift gained from the step has to be given back, or each step over flat ground would
        // leave the capsule floating higher.
        const float drop = stepTaken + down;
        // With nothing to descend, no ground sweep is made, so a level or rising move without a
        // step does not report Below.
        if (drop <= 0.f) return true;
        const Hit hit = Cast(position, btVector3(0.f, -1.f, 0.f), drop);
        const float travel = hit.hit ? std::max(0.f, drop * hit.fraction - kContactOffset) : drop;
        position.setY(position.y() - travel);
        if (!hit.hit) return true;
        if (stepTaken > 0.f) {
            // The ground level under the capsule before the move (the swept capsule includes the skin).
            const float groundBefore = start.y() - halfHeight_ - sweepRadius_;
            // Height of the landing point over the old ground. With the start at y 1, halfHeight_
            // 0.5 and sweepRadius_ 0.51, the ground is at -0.01; for a step of 0.3, landing at
            // 0.28 rises 0.29 and passes, landing at 0.35 rises 0.36 and fails.
            const float rise = hit.point.y() - groundBefore;
            const bool steepFace = hit.normal.y() < cosLimit_ && OnFace(*hit.collider, hit.point, hit.normal);
            // A steep face is refused only when the capsule would end higher than it began, so
            // going down one still works. On false, position, flags_ and hits_ keep the failed
            // attempt's values, and Move resets them by trying again from the start.
            if (rise > step + 1e-3f || (steepFace && position.y() > start.y() + 1e-3f)) return false;
        }
        if (hit.normal.y() > 0.05f) flags_ = flags_ | CollisionFlags::Below;
        Record(hit, btVector3(0.f, -1.f, 0.f), travel);
        return true;
    }

    // Sweeps the skin-enlarged shape along `direction`, which must be of unit length because
    // `distance` alone sets the reach. Very short distances count as free.
    Hit Cast(const btVector3& from, const btVector3& direction, float distance) {
        Hit result;
        if (distance <= 1e-6f) return result;
        const btVector3 to = from + direction * distance;
        Sweep sweep(impl_, proxy_.object.get(), controller_, from, to);
        impl_.world.convexSweepTest(sweepShape_.get(), btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), sweep);
        if (!sweep.hasHit() || !sweep.collider) return result;
        result.hit = true;
        result.fraction = sweep.m_closestHitFraction;
        result.point = sweep.m_hitPointWorld;
        // A degenerate normal cannot be normalised, so the surface is then taken to face the
        // motion head-on.
        result.normal = sweep.m_hitNormalWorld.length2() > 1e-12f ? sweep.m_hitNormalWorld.normalized() : -direction;
        result.collider = sweep.collider;
        return result;
    }

    // Moves as far as the first obstacle, removes the part of the remaining motion that runs into
    // it, and repeats with what is left. It may change the height, because a walkable slope turns
    // level motion upwards.
    void Slide(btVector3& position, const btVector3& motion) {
        btVector3 remaining = motion;
        for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-10f; ++i) {
            const float length = remaining.length();
            const btVector3 direction = remaining / length;
            const Hit hit = Cast(position, direction, length);
            if (!hit.hit) {
                position += remaining;
                return;
            }
            const float travel = std::max(0.f, length * hit.fraction - kContactOffset);
            position += direction * travel;
            Record(hit, direction, travel);
            btVector3 left = direction * (length - travel);
            const btVector3& n = hit.normal;
            if (n.y() >= cosLimit_ && OnFace(*hit.collider, hit.point, n)) {
                // Projects onto the slope's plane: with 1 left along +x and normal (-0.6, 0.8, 0),
                // (0.64, 0.48, 0) remains, so climbing also shortens the move.
                left -= n * left.dot(n);  // up (or down) the slope
            } else {
                flags_ = flags_ | (n.y() < -0.3f ? CollisionFlags::Above : CollisionFlags::Sides);
                btVector3 flat(n.x(), 0.f, n.z());
                // A vertical normal gives no wall direction to slide along, so the move ends here.
                if (flat.length2() < 1e-8f) return;
                flat.normalize();
                left -= flat * left.dot(flat);  // along the wall, never up it
            }
            // Once the deflected motion no longer points along the original one, as in a tight
            // corner, going on would bounce the capsule back and forth.
            if (left.dot(motion) <= 0.f) return;
            remaining = left;
        }
    }

    // Pushes the capsule out of static and kinematic solids it overlaps (it grew, or something moved
    // into it).
    void Recover(btVector3& position) {
        btCollisionObject& object = *proxy_.object;
        for (int i = 0; i < kRecoverIterations; ++i) {
            // contactTest reads the object's own transform, so it must follow `position` on each
            // pass. MoveController writes the final transform afterwards.
            object.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
            Penetrations penetrations(impl_, &object, controller_);
            impl_.world.contactTest(&object, penetrations);
            if (penetrations.depth <= 0.f) break;
            // Only the deepest contact is resolved per pass; the next one measures again, since
            // this push may have cleared or created other overlaps.
            position += penetrations.normal * (penetrations.depth + kContactOffset);
        }
    }

    // Keeps the first contact per collider, so an obstacle met in several passes of one attempt
    // gives a single callback.
    void Record(const Hit& hit, const btVector3& direction, float travel) {
        for (const ControllerColliderHit& seen : hits_)
            if (seen.collider == hit.collider) return;
        ControllerColliderHit record;
        record.controller = &controller_;
        record.collider = hit.collider;
        record.gameObject = &hit.collider->gameObject();
        record.rigidbody = hit.collider->attachedRigidbody();
        record.transform = record.rigidbody ? &record.rigidbody->transform() : &hit.collider->transform();
        record.point = ToEngine(hit.point);
        record.normal = ToEngine(hit.normal);
        record.moveDirection = ToEngine(direction);
        record.moveLength = travel;
        hits_.push_back(record);
    }

    Impl& impl_;
    CharacterController& controller_;
    ColliderProxy& proxy_;
    static float Horizontal(const btVector3& v) { return v.x() * v.x() + v.z() * v.z(); }

    std::unique_ptr<btConvexShape> sweepShape_;
    float cosLimit_ = 0.7f;
    float halfHeight_ = 0.f;   // of the capsule's straight part
    float sweepRadius_ = 0.f;  // radius plus skin
    CollisionFlags flags_ = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits_;
};

// Refs to the colliders are taken before the first callback, because the hits hold plain pointers
// and a callback may destroy what they point to. The component list is copied anew for each hit,
// so callbacks can add or remove components.
void DeliverHits(CharacterController& controller, const std::vector<ControllerColliderHit>& hits) {
    if (hits.empty()) return;
    std::vector<Ref<Collider>> colliders;
    for (const ControllerColliderHit& hit : hits) colliders.emplace_back(hit.collider);
    for (size_t i = 0; i < hits.size(); ++i) {
        std::vector<Ref<Component>> components;
        for (const auto& component : controller.gameObject().components()) components.emplace_back(component.get());
        for (auto& ref : components) {
            Component* component = ref.get();
            if (!component || !component->isActiveAndEnabled() || !colliders[i]) continue;
            component->OnControllerColliderHit(hits[i]);
        }
    }
}

}  // namespace

CollisionFlags PhysicsWorld::Impl::MoveController(CharacterController& controller, Vector3 motion) {
    SyncForQuery();
    ColliderProxy* proxy = PhysicsAccess::Proxy(controller);
    if (!proxy) return CollisionFlags::None;
    SyncCollider(*proxy);  // it may have been moved, grown or shrunk since
    if (!proxy->object || !proxy->shapeValid) return CollisionFlags::None;
    const btVector3 start = ToBullet(proxy->shape.position);
    btVector3 position = start;
    Mover mover(*this, controller, *proxy);
    const CollisionFlags flags = mover.Move(position, ToBullet(motion));

    // The transform is moved by the difference rather than set to `position`, which is the shape's
    // centre and need not coincide with the transform's origin.
    const Vector3 moved = ToEngine(position - start);
    Transform& transform = controller.transform();
    transform.SetPosition(transform.position() + moved);
    proxy->shape.position = ToEngine(position);
    proxy->pose = Pose{ToEngine(position), Quaternion::identity()};
    proxy->object->setWorldTransform(ToBullet(proxy->pose));
    proxy->object->setInterpolationWorldTransform(ToBullet(proxy->pose));
    // Refreshes the broadphase bounds now, or queries made before the next step would look for the
    // controller in its old place.
    world.updateSingleAabb(proxy->object.get());
    PhysicsAccess::SetMoveResult(controller, flags, Time::deltaTime > 0.f ? moved / Time::deltaTime : Vector3());
    // Callbacks come last, when transform, proxy and move result agree. The mover is local, so a
    // callback that moves the controller again gets its own hit list.
    DeliverHits(controller, mover.hits());
    return flags;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!isActiveAndEnabled() || !world || !PhysicsAccess::Proxy(*this)) {
        if (!warnedInactive_) Log::Warning("CharacterController.Move called on inactive controller '" + gameObject().name() + "'");
        warnedInactive_ = true;
        return CollisionFlags::None;
    }
    return world->impl().MoveController(*this, motion);
}

// Ignores speed.y: the fall speed is built up here from gravity. From rest with gravity -9.81 and
// a delta of 0.02, fallSpeed_ becomes -0.196 and the move goes down by 0.0039. Clearing it on
// landing still leaves that small push in the next call, which is what finds the ground again.
bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime;
    fallSpeed_ += PhysicsWorld::Get().gravity().y * dt;
    const CollisionFlags flags = Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    const bool grounded = Any(flags & CollisionFlags::Below);
    if (grounded) fallSpeed_ = 0.f;
    return grounded;
}

// Drops what an earlier active period left behind, so an old fall speed does not carry over, and
// lets the inactive warning be logged once more.
void CharacterController::OnEnable() {
    collisionFlags_ = CollisionFlags::None;
    velocity_ = Vector3();
    fallSpeed_ = 0.f;
    warnedInactive_ = false;
    Collider::OnEnable();
}

}  // namespace engine
