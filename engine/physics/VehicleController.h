#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class Transform;
struct VehicleProxy;

// A four-wheeled vehicle on its object's Rigidbody: each wheel is a ray cast down from its mount with a
// spring and a damper, and it grips the ground sideways and along its heading. The front wheels steer, the
// rear wheels drive and take the hand brake, all four take the foot brake. Move() sets what the driver does
// until the next call; the vehicle applies it every fixed step.
//
// The wheel mounts are in the object's frame (+X right, +Z forward), at the top of each suspension.
class VehicleController : public Component {
public:
    static constexpr int kWheelCount = 4;

    // Scene data.
    Vector3 frontLeft{-0.55f, 0.f, 0.65f};
    Vector3 frontRight{0.55f, 0.f, 0.65f};
    Vector3 rearLeft{-0.55f, 0.f, -0.65f};
    Vector3 rearRight{0.55f, 0.f, -0.65f};
    Ref<Transform> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;  // visuals, optional
    float wheelRadius = 0.25f;
    float suspensionRestLength = 0.2f;
    float suspensionStiffness = 40.f;  // per unit of the body's mass: its weight sits g / (4 × this) low
    float suspensionDamping = 4.f;
    float maxMotorForce = 500.f;  // newtons per driven wheel at full throttle
    float maxBrake = 600.f;       // newtons per wheel at full foot brake
    float maxHandbrake = 1200.f;  // newtons per rear wheel at full hand brake
    float maxSteerAngle = 38.f;   // degrees, at a standstill
    float topSpeed = 15.f;        // m/s: the motor gives no more above it
    float reverseSpeed = 4.f;     // m/s
    // Grip of a tyre against the load on it; above this the wheel slides.
    float frictionSlip = 1.6f;
    // How much of the sideways grip rolls the body (0: none, 1: all of it): low keeps it on its wheels in a
    // hard turn.
    float rollInfluence = 0.05f;

    VehicleController();
    ~VehicleController() override;

    // steering in [-1, 1] (positive turns right), acceleration in [0, 1], footBrake in [-1, 0] (held at a
    // standstill it reverses) and handBrake in [0, 1]; out-of-range input is clamped and a non-number is 0.
    void Move(float steering, float acceleration, float footBrake, float handBrake);

    // Metres per second over the ground (in the body's plane), whichever way it moves.
    float CurrentSpeed() const;
    // Metres per second along the body's forward, negative when reversing.
    float ForwardSpeed() const;
    // Wheels whose ray reaches the ground (0 before the first step).
    int WheelsOnGround() const;
    // The steering angle of the front wheels in degrees, as last applied.
    float steerAngle() const { return steerAngle_; }

    float steeringInput() const { return steering_; }
    float accelerationInput() const { return acceleration_; }
    float footBrakeInput() const { return footBrake_; }
    float handBrakeInput() const { return handBrake_; }

    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Rigidbody* Body() const;
    void Release();

    std::unique_ptr<VehicleProxy> proxy_;
    float steering_ = 0.f;
    float acceleration_ = 0.f;
    float footBrake_ = 0.f;
    float handBrake_ = 0.f;
    float steerAngle_ = 0.f;
};

// The Bullet side (engine/physics/bullet/Vehicle.cpp).
struct VehicleDrive {
    float steerRadians = 0.f;
    float motorForce = 0.f;  // per driven wheel, newtons, negative backwards
    float brake = 0.f;       // per wheel, newtons
    float handbrake = 0.f;   // per rear wheel, newtons
};
struct WheelPose {
    Vector3 position;
    Quaternion rotation;
};
namespace vehicle_backend {
// Builds or rebuilds the vehicle on `body` when needed; false while the body is not in the simulation.
bool Ensure(std::unique_ptr<VehicleProxy>& proxy, VehicleController& vehicle, Rigidbody& body);
void Apply(VehicleProxy& proxy, const VehicleDrive& drive);
int WheelsOnGround(const VehicleProxy& proxy);
WheelPose Wheel(VehicleProxy& proxy, int index);
void Release(std::unique_ptr<VehicleProxy>& proxy);
}  // namespace vehicle_backend

}  // namespace engine
