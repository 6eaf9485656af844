/*
 * Turns hinge and cone-twist joint components into Bullet constraints and keeps them current.
 * Enabling a joint registers a proxy for it and builds nothing yet; disabling or destroying the
 * joint gives the proxy up. On a sync, SyncJoint looks up both bodies and compares the joint's
 * fields with those the constraint was made from, then leaves it alone, changes its limits in
 * place, or releases and remakes it. The proxies own the constraints while Bullet's world holds
 * plain pointers to them, so ReleaseJoint takes a constraint out of the world before destroying
 * it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsWorldImpl.h"

namespace engine {
namespace {

std::string Describe(const Joint& joint, const std::string& what) {
    return std::string(joint.typeName()) + " of '" + joint.gameObject().name() + "': " + what;
}

// Where the constraint sits on its bodies; a change remakes it from the poses of the moment.
std::vector<float> PlacementOf(const Joint& joint) {
    // enableCollision counts as placement because Bullet takes that choice only when a constraint
    // is added to the world. SyncJoint compares the whole list with proxy.built, so a field that
    // must force a remake belongs in here.
    std::vector<float> s{joint.anchor.x, joint.anchor.y, joint.anchor.z, joint.enableCollision ? 1.f : 0.f};
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint))
        s.insert(s.end(), {1.f, hinge->axis.x, hinge->axis.y, hinge->axis.z});
    else if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint))
        s.insert(s.end(), {2.f, cone->twistAxis.x, cone->twistAxis.y, cone->twistAxis.z, cone->swingAxis.x,
                           cone->swingAxis.y, cone->swingAxis.z});
    return s;
}

// How far it lets the bodies turn; a change applies to the constraint as it is, keeping its rest pose.
std::vector<float> LimitsOf(const Joint& joint) {
    // Kept in degrees as the component has them; ApplyLimits converts. useLimits is in the list so
    // that switching it alone is noticed as a change.
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint))
        return {hinge->useLimits ? 1.f : 0.f, hinge->lowerLimit, hinge->upperLimit};
    if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint))
        return {cone->swingSpan1, cone->swingSpan2, cone->twistSpan};
    return {};
}

float Radians(float degrees) { return degrees * Mathf::Deg2Rad; }

void ApplyLimits(const Joint& joint, btTypedConstraint& constraint) {
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        auto& bullet = static_cast<btHingeConstraint&>(constraint);
        const bool valid = hinge->lowerLimit <= hinge->upperLimit;
        // SyncJoint comes here only when the constraint was just made or its limits changed, so a
        // reversed range, say 30 to -30, is logged once per change and not on each step.
        if (hinge->useLimits && !valid)
            Log::Error(Describe(joint, "its lower limit is above its upper limit; the hinge turns freely"));
        if (hinge->useLimits && valid)
            bullet.setLimit(Radians(hinge->lowerLimit), Radians(hinge->upperLimit));
        else
            bullet.setLimit(1.f, -1.f);  // a range below zero: free
    } else if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint)) {
        static_cast<btConeTwistConstraint&>(constraint)
            .setLimit(Radians(cone->swingSpan1), Radians(cone->swingSpan2), Radians(cone->twistSpan));
    }
}

// `v` made perpendicular to the unit vector `n` and unit length; any perpendicular when it is along `n`.
btVector3 Perpendicular(btVector3 v, const btVector3& n) {
    // Removes the part of v that lies along n: v (1,1,0) with n (0,1,0) has a dot product of 1 and
    // leaves (1,0,0). With v (0,1,0) nothing is left to normalize, so btPlaneSpace1 supplies a
    // perpendicular instead.
    v -= n * n.dot(v);
    if (v.length2() < 1e-8f) {
        btVector3 other;
        btPlaneSpace1(n, v, other);
    }
    return v.normalized();
}

// A right-handed world frame at `origin` with the given X and Z columns (Y completes it).
btTransform Frame(const btVector3& x, const btVector3& z, Vector3 origin) {
    // x and z must already be unit length and perpendicular, which Perpendicular ensures for the
    // callers. btMatrix3x3 takes its values row by row, so the three axes end up as columns.
    const btVector3 y = z.cross(x);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBullet(origin));
}

}  // namespace

Joint::~Joint() {
    // RemoveJoint and the physics world's own destructor both clear proxy_, so a joint disabled
    // earlier, or one that outlives the world, does nothing here.
    if (proxy_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Joint::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Joint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

float HingeJoint::angle() const {
    // Reads 0 until a sync has built the constraint. Both of its frames coincide at that moment,
    // so the angle is counted from the pose the bodies had then.
    const JointProxy* proxy = PhysicsAccess::Proxy(*this);
    if (!proxy || !proxy->constraint) return 0.f;
    return static_cast<btHingeConstraint*>(proxy->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

void PhysicsWorld::Impl::AddJoint(Joint& joint) {
    // A second call for a registered joint does nothing. The constraint waits for the next
    // SyncJoint, when the bodies have their proxies and current poses.
    if (PhysicsAccess::Proxy(joint)) return;
    auto proxy = std::make_unique<JointProxy>();
    proxy->joint = &joint;
    PhysicsAccess::Proxy(joint) = proxy.get();
    joints.push_back(std::move(proxy));
}

void PhysicsWorld::Impl::RemoveJoint(Joint& joint) {
    JointProxy* proxy = PhysicsAccess::Proxy(joint);
    if (!proxy) return;
    // The constraint must leave the world before erase destroys the proxy that owns it.
    ReleaseJoint(*proxy);
    PhysicsAccess::Proxy(joint) = nullptr;
    joints.erase(std::find_if(joints.begin(), joints.end(), [&](const auto& p) { return p.get() == proxy; }));
}

void PhysicsWorld::Impl::ReleaseJoint(JointProxy& proxy) {
    if (proxy.constraint) {
        world.removeConstraint(proxy.constraint.get());
        // A sleeping body would hang where the joint held it, so both sides are woken to react to
        // its loss.
        if (proxy.body) proxy.body->body->activate(true);
        if (proxy.connected) proxy.connected->body->activate(true);
        proxy.constraint.reset();
    }
    proxy.body = nullptr;
    proxy.connected = nullptr;
    proxy.built.clear();
}

void PhysicsWorld::Impl::SyncJoints() {
    for (auto& joint : joints) SyncJoint(*joint);
}

void PhysicsWorld::Impl::SyncJoint(JointProxy& proxy) {
    Joint& joint = *proxy.joint;
    // Looked up anew on each sync, so a rigidbody that is enabled, disabled or replaced is noticed
    // without any message to the joint.
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    BodyProxy* body = own ? PhysicsAccess::Proxy(*own) : nullptr;
    Rigidbody* other = joint.connectedBody.get();
    BodyProxy* connected = other ? PhysicsAccess::Proxy(*other) : nullptr;
    std::string problem;
    if (!body)
        problem = "needs an enabled Rigidbody on its object";
    else if (other && !connected)
        problem = "its connected body is disabled";
    else if (other == own)
        problem = "is connected to its own body";
    if (!problem.empty()) {
        // The flag is cleared only once a constraint has been built, so a lasting problem is
        // logged once although each sync finds it again.
        if (!proxy.problemLogged) Log::Error(Describe(joint, problem));
        proxy.problemLogged = true;
        ReleaseJoint(proxy);
        return;
    }
    std::vector<float> placement = PlacementOf(joint);
    std::vector<float> limits = LimitsOf(joint);
    // Poses are left out of this test on purpose: a joint whose bodies merely moved keeps its
    // constraint, and with it the rest pose.
    if (proxy.constraint && placement == proxy.built && body == proxy.body && connected == proxy.connected) {
        if (limits == proxy.limits) return;
        ApplyLimits(joint, *proxy.constraint);
        proxy.limits = std::move(limits);
        body->body->activate(true);
        if (connected) connected->body->activate(true);
        return;
    }
    ReleaseJoint(proxy);

    btRigidBody& a = *body->body;
    // Tied to the world, the other side is Bullet's fixed body, which stays at the origin.
    btRigidBody& b = connected ? *connected->body : btTypedConstraint::getFixedBody();
    const Transform& transform = joint.transform();
    const Vector3 anchor = transform.TransformPoint(joint.anchor);
    btTransform frame;
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        // Bullet turns a hinge about its frame's Z axis.
        const btVector3 axis = ToBullet(transform.TransformDirection(hinge->axis));
        // The old constraint is already released here and proxy.built is empty, so the joint stays
        // without effect and the next sync tries again.
        if (axis.length2() < 1e-12f) {
            if (!proxy.problemLogged) Log::Error(Describe(joint, "needs a non-zero axis"));
            proxy.problemLogged = true;
            return;
        }
        const btVector3 z = axis.normalized();
        frame = Frame(Perpendicular(ToBullet(transform.TransformDirection(Vector3::up())), z), z, anchor);
        // The same world frame is expressed in each body's space, so the constraint starts out
        // satisfied and does not pull the bodies when it is made.
        const btTransform inA = a.getWorldTransform().inverse() * frame;
        auto constraint =
            std::make_unique<btHingeConstraint>(a, b, inA, b.getWorldTransform().inverse() * frame);
        proxy.constraint = std::move(constraint);
    } else if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint)) {
        // Bullet twists about its frame's X axis and swings by span 1 about Z, span 2 about Y.
        const btVector3 twist = ToBullet(transform.TransformDirection(cone->twistAxis));
        if (twist.length2() < 1e-12f) {
            if (!proxy.problemLogged) Log::Error(Describe(joint, "needs a non-zero twist axis"));
            proxy.problemLogged = true;
            return;
        }
        const btVector3 x = twist.normalized();
        frame = Frame(x, Perpendicular(ToBullet(transform.TransformDirection(cone->swingAxis)), x), anchor);
        const btTransform inA = a.getWorldTransform().inverse() * frame;
        auto constraint =
            std::make_unique<btConeTwistConstraint>(a, b, inA, b.getWorldTransform().inverse() * frame);
        proxy.constraint = std::move(constraint);
    } else {
        return;
    }
    ApplyLimits(joint, *proxy.constraint);
    // Bullet's flag means the reverse of the component's: true turns off collisions between the
    // two linked bodies.
    world.addConstraint(proxy.constraint.get(), !joint.enableCollision);
    a.activate(true);
    if (connected) connected->body->activate(true);
    // Recorded only after success; these are the values the next sync compares against to decide
    // whether the constraint can stay.
    proxy.body = body;
    proxy.connected = connected;
    proxy.built = std::move(placement);
    proxy.limits = std::move(limits);
    proxy.problemLogged = false;
}

}  // namespace engine
