// The vehicle on Bullet's raycast vehicle: an action stepped inside the world's simulation.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/VehicleController.h"
#include "engine/physics/bullet/PhysicsWorldImpl.h"

namespace engine {
namespace vehicle_detail {

// The wheels stand on solids only: not on triggers, on the chassis itself or on a character's capsule
// (the chassis pushes those instead).
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    // Finds the closest accepted body between the two points. A null result tells Bullet that the
    // wheel has no ground under it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject& self)
                : ClosestRayResultCallback(a, b), self_(self) {}
            // Takes the place of the base class's group and mask test, which is not called, so
            // these checks alone decide what a wheel can stand on.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (object == &self_ || !object->hasContactResponse()) return false;
                const Role role = PhysicsWorld::Impl::RoleOf(object);
                return role != Role::StaticTrigger && role != Role::MovingTrigger && role != Role::Controller;
            }
            const btCollisionObject& self_;
        } callback(from, to, chassis_);
        world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        // Bullet works out the suspension length from this fraction of the ray: 0.25 on a ray of
        // length 2 is a hit 0.5 along it.
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace vehicle_detail
using vehicle_detail::WheelRaycaster;

// Stepped by the world: does nothing once its chassis has left the simulation (the body was disabled or
// rebuilt), so a stale vehicle never touches a freed body.
struct VehicleProxy final : btActionInterface {
    PhysicsWorld::Impl* physics = nullptr;
    Ref<Rigidbody> rigidbody;
    // Borrowed from the rigidbody's proxy, which can drop or replace it.
    btRigidBody* chassis = nullptr;
    btRaycastVehicle::btVehicleTuning tuning;
    // Declared before the vehicle, which keeps a raw pointer to it: members are destroyed in
    // reverse order, so the vehicle goes first.
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    bool Valid() const {
        Rigidbody* body = rigidbody.get();
        if (!body) return false;
        const BodyProxy* proxy = PhysicsAccess::Proxy(*body);
        // The order matters. The chassis pointer may be stale, so it is compared with the live
        // body's address before isInWorld follows it.
        return proxy && proxy->body.get() == chassis && chassis->isInWorld();
    }
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (Valid()) vehicle->updateAction(world, step);
    }
    void debugDraw(btIDebugDraw*) override {}
};

namespace vehicle_backend {

// Leaves a working vehicle in `proxy`, or returns false when there is no physics or the body is
// not being simulated. A vehicle that is still valid is kept, so tuning values and wheel mounts
// are read only when one is built.
bool Ensure(std::unique_ptr<VehicleProxy>& proxy, VehicleController& vehicle, Rigidbody& body) {
    PhysicsWorld::Impl* physics = CurrentPhysics();
    if (!physics) return false;
    // A body that has no configured proxy yet gets one chance to enter the simulation. The proxy
    // is then looked up afresh, since the sync may have created it.
    if (!PhysicsAccess::Proxy(body) || !PhysicsAccess::Proxy(body)->configured) physics->SyncForQuery();
    BodyProxy* bodyProxy = PhysicsAccess::Proxy(body);
    if (!bodyProxy || !bodyProxy->body->isInWorld()) return false;
    if (proxy && proxy->physics == physics && proxy->Valid()) {
        // Keep the chassis awake while it is a vehicle: springs act every step.
        proxy->chassis->forceActivationState(DISABLE_DEACTIVATION);
        return true;
    }
    // The old action leaves the world before its successor is built, so the two are not stepped
    // side by side.
    Release(proxy);

    auto made = std::make_unique<VehicleProxy>();
    made->physics = physics;
    made->rigidbody = &body;
    made->chassis = bodyProxy->body.get();
    made->tuning.m_suspensionStiffness = vehicle.suspensionStiffness;
    // Compression is damped at 0.8 of the rebound value: 2.5 gives 2.0.
    made->tuning.m_suspensionCompression = vehicle.suspensionDamping * 0.8f;
    made->tuning.m_suspensionDamping = vehicle.suspensionDamping;
    // Bullet takes this limit in centimetres and applies it both ways from the rest length: 0.3
    // gives 30, so the suspension can range from 0 to 0.6.
    made->tuning.m_maxSuspensionTravelCm = vehicle.suspensionRestLength * 100.f;
    made->tuning.m_frictionSlip = vehicle.frictionSlip;
    made->tuning.m_maxSuspensionForce = 1e6f;
    made->raycaster = std::make_unique<WheelRaycaster>(physics->world, *made->chassis);
    made->vehicle = std::make_unique<btRaycastVehicle>(made->tuning, made->chassis, made->raycaster.get());
    // Axis indices for right, up and forward: X, Y and Z.
    made->vehicle->setCoordinateSystem(0, 1, 2);
    // Apply steers wheels 0 and 1 and drives wheels 2 and 3, so the front pair must come first.
    // The `i < 2` passed to addWheel marks the same pair as front wheels.
    const Vector3 mounts[VehicleController::kWheelCount] = {vehicle.frontLeft, vehicle.frontRight, vehicle.rearLeft,
                                                            vehicle.rearRight};
    for (int i = 0; i < VehicleController::kWheelCount; ++i) {
        btWheelInfo& wheel = made->vehicle->addWheel(ToBullet(mounts[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     vehicle.suspensionRestLength, vehicle.wheelRadius, made->tuning,
                                                     i < 2);
        wheel.m_rollInfluence = vehicle.rollInfluence;
    }
    made->vehicle->resetSuspension();
    made->chassis->forceActivationState(DISABLE_DEACTIVATION);
    // The world stores the raw pointer. Moving the unique_ptr below does not change the address,
    // but the proxy must go through Release before it is destroyed.
    physics->world.addAction(made.get());
    proxy = std::move(made);
    return true;
}

void Apply(VehicleProxy& proxy, const VehicleDrive& drive) {
    btRaycastVehicle& vehicle = *proxy.vehicle;
    // The lower bound keeps the brake impulse above zero when the fixed step is zero or tiny.
    const float step = std::max(Time::fixedDeltaTime, 1e-4f);
    vehicle.setSteeringValue(drive.steerRadians, 0);
    vehicle.setSteeringValue(drive.steerRadians, 1);
    for (int i = 0; i < VehicleController::kWheelCount; ++i) {
        const bool rear = i >= 2;
        // The force is per wheel: both rear wheels get the full motorForce, so the vehicle is
        // pushed with twice that value.
        vehicle.applyEngineForce(rear ? drive.motorForce : 0.f, i);
        // Bullet's brake is the impulse a wheel may take in one step.
        const float brake = drive.brake + (rear ? drive.handbrake : 0.f);
        // With brake 3000, handbrake 2000 and a step of 0.02, a front wheel gets 60 and a rear
        // wheel 100.
        vehicle.setBrake(brake * step, i);
    }
}

int WheelsOnGround(const VehicleProxy& proxy) {
    int count = 0;
    // Reads only the wheel data left by the last raycast and never the chassis, so it needs no
    // Valid check.
    for (int i = 0; i < proxy.vehicle->getNumWheels(); ++i) count += proxy.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return count;
}

WheelPose Wheel(VehicleProxy& proxy, int index) {
    if (!proxy.Valid()) return {};
    // This reads the chassis pose, hence the Valid check above. Passing false takes the body's own
    // world transform rather than the interpolated one of its motion state.
    proxy.vehicle->updateWheelTransform(index, false);
    const btTransform& t = proxy.vehicle->getWheelInfo(index).m_worldTransform;
    return {ToEngine(t.getOrigin()), ToEngine(t.getRotation())};
}

void Release(std::unique_ptr<VehicleProxy>& proxy) {
    if (!proxy) return;
    // The action is removed only from a world that is still the current one; the pointer to an
    // earlier world may no longer be good and is only compared.
    if (proxy->physics && proxy->physics == CurrentPhysics()) proxy->physics->world.removeAction(proxy.get());
    proxy.reset();
}

}  // namespace vehicle_backend
}  // namespace engine
