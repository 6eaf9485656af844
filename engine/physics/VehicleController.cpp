#include "engine/physics/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Below this forward speed a held foot brake reverses instead of braking.
constexpr float kReverseBelow = 0.5f;
// Rolling resistance with no input, as a share of the foot brake: a released kart slows down and stops.
constexpr float kCoastBrake = 0.06f;
// The steering reach left at top speed: a full lock at speed would roll the kart.
constexpr float kSteerAtTopSpeed = 0.45f;

float Clamped(float value, float low, float high) {
    if (!std::isfinite(value)) return 0.f;
    return std::clamp(value, low, high);
}

}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() { Release(); }

void VehicleController::Move(float steering, float acceleration, float footBrake, float handBrake) {
    steering_ = Clamped(steering, -1.f, 1.f);
    acceleration_ = Clamped(acceleration, 0.f, 1.f);
    footBrake_ = Clamped(footBrake, -1.f, 0.f);
    handBrake_ = Clamped(handBrake, 0.f, 1.f);
}

Rigidbody* VehicleController::Body() const { return gameObject().GetComponent<Rigidbody>(); }

float VehicleController::CurrentSpeed() const {
    const Rigidbody* body = Body();
    if (!body) return 0.f;
    // Along the ground only: the springs' push against gravity each step reads as a small upward
    // velocity on a kart at rest.
    const Vector3 velocity = body->velocity();
    const Vector3 up = transform().up();
    return (velocity - up * Vector3::Dot(velocity, up)).magnitude();
}

float VehicleController::ForwardSpeed() const {
    const Rigidbody* body = Body();
    return body ? Vector3::Dot(body->velocity(), transform().forward()) : 0.f;
}

int VehicleController::WheelsOnGround() const { return proxy_ ? vehicle_backend::WheelsOnGround(*proxy_) : 0; }

void VehicleController::FixedUpdate() {
    Rigidbody* body = Body();
    if (!body || body->isKinematic || !body->isActiveAndEnabled()) {
        Release();
        return;
    }
    if (!vehicle_backend::Ensure(proxy_, *this, *body)) return;

    const float forward = ForwardSpeed();
    const float speedShare = topSpeed > 0.f ? std::clamp(std::fabs(forward) / topSpeed, 0.f, 1.f) : 0.f;
    steerAngle_ = steering_ * maxSteerAngle * (1.f + (kSteerAtTopSpeed - 1.f) * speedShare);

    VehicleDrive drive;
    drive.steerRadians = steerAngle_ * kPi / 180.f;
    if (acceleration_ > 0.f) {
        if (forward < topSpeed) drive.motorForce = acceleration_ * maxMotorForce;
    } else if (footBrake_ < 0.f) {
        if (forward > kReverseBelow)
            drive.brake = -footBrake_ * maxBrake;
        else if (forward > -reverseSpeed)
            drive.motorForce = footBrake_ * maxMotorForce * 0.5f;
    } else {
        drive.brake = kCoastBrake * maxBrake;
    }
    drive.handbrake = handBrake_ * maxHandbrake;
    vehicle_backend::Apply(*proxy_, drive);
}

void VehicleController::LateUpdate() {
    if (!proxy_) return;
    Ref<Transform>* visuals[kWheelCount] = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel};
    for (int i = 0; i < kWheelCount; ++i) {
        Transform* visual = visuals[i]->get();
        if (!visual) continue;
        const WheelPose pose = vehicle_backend::Wheel(*proxy_, i);
        visual->SetPositionAndRotation(pose.position, pose.rotation);
    }
}

void VehicleController::OnDisable() { Release(); }
void VehicleController::OnDestroy() { Release(); }
void VehicleController::Release() {
    if (proxy_) vehicle_backend::Release(proxy_);
}

}  // namespace engine
