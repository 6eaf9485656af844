/*
 * Drives a kart through fixed physics steps on a flat floor and checks how it settles, speeds up,
 * brakes, reverses, turns and copes with bad input or a lost body. A test calls Kart to build the
 * floor and the vehicle, hands input to Move before each Step, and reads speed, tilt and position
 * back from the controller and its transform. Results are mostly held to bands, since the motion
 * comes out of a simulation. Tests that loop over several cases replace the world for each one, so
 * no case inherits speed or position from the one before.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/VehicleController.h"

namespace engine::test {
namespace {

// A kart-sized vehicle on a wide floor: a low box body with four wheels under its corners.
class VehicleTest : public PhysicsTest {
protected:
    // Builds the floor along with the kart, so it is called once per world, and the returned
    // reference is for use only until world_ is reset.
    VehicleController& Kart(Vector3 position = {0.f, 0.6f, -100.f}) {
        // Centred at y -0.5 and 1 m thick, the floor has its top at y 0, so a y position in these
        // tests is directly a height above the floor.
        Box("floor", {0.f, -0.5f, 0.f}, {120.f, 1.f, 240.f});
        GameObject& kart = Object("kart", position);
        auto& body = kart.AddComponent<BoxCollider>();
        body.size = {1.1f, 0.3f, 1.6f};
        body.center = {0.f, 0.05f, 0.f};
        kart.AddComponent<Rigidbody>().mass = 150.f;
        return kart.AddComponent<VehicleController>();
    }
    // Holds the input for `frames` fixed steps.
    void Drive(VehicleController& kart, int frames, float steering, float accel, float footBrake,
               float handBrake = 0.f) {
        for (int i = 0; i < frames; ++i) {
            kart.Move(steering, accel, footBrake, handBrake);
            Step();
        }
    }
    // Uprightness: 1 level, 0 on its side.
    static float Up(const VehicleController& kart) { return kart.transform().up().y; }
    // Straight-line distance from the start, not the length of the path. Height is dropped so that
    // movement on the springs does not count as travel.
    static float Travelled(const VehicleController& kart, Vector3 from) {
        Vector3 d = kart.transform().position() - from;
        d.y = 0.f;
        return d.magnitude();
    }
};

TEST_F(VehicleTest, SettlesOnItsFourWheelsAndStaysPut) {
    VehicleController& kart = Kart();
    const Vector3 start = kart.transform().position();
    Step(100);
    EXPECT_EQ(kart.WheelsOnGround(), 4);
    EXPECT_LT(kart.CurrentSpeed(), 0.05f);
    EXPECT_GT(Up(kart), 0.999f);
    EXPECT_LT(Travelled(kart, start), 0.05f) << "no input, no creep";
    // The box reaches 0.10 m below the kart's origin (0.05 - 0.3 / 2), so a kart lying on its
    // belly would sit at about y 0.1. A height above 0.25 means the wheels carry it.
    EXPECT_GT(kart.transform().position().y, 0.25f) << "the springs hold the body off the floor";
}

TEST_F(VehicleTest, FullThrottlePassesTheImpactSpeedsWithinARunUpAndHoldsTopSpeed) {
    VehicleController& kart = Kart();
    Step(50);
    const Vector3 start = kart.transform().position();
    // A negative value means "not reached yet" here and in distanceAt. It keeps the first reading
    // from being overwritten, and it fails the checks below if the mark is never reached.
    float speedAt20 = -1.f;
    float distanceAt[3] = {-1.f, -1.f, -1.f};  // first distance past 6, 10 and 12 m/s
    const float marks[3] = {6.f, 10.f, 12.f};
    for (int i = 0; i < 400; ++i) {
        // The same pedal value goes in as throttle and as foot brake. Only a negative foot brake
        // brakes, so a positive one leaves the throttle alone.
        kart.Move(0.f, 1.f, 1.f, 0.f);
        Step();
        const float travelled = Travelled(kart, start);
        for (int m = 0; m < 3; ++m)
            if (distanceAt[m] < 0.f && kart.CurrentSpeed() > marks[m]) distanceAt[m] = travelled;
        if (speedAt20 < 0.f && travelled >= 20.f) speedAt20 = kart.CurrentSpeed();
    }
    for (int m = 0; m < 3; ++m) {
        EXPECT_GT(distanceAt[m], 0.f) << "never passed " << marks[m] << " m/s";
        EXPECT_LT(distanceAt[m], 25.f) << "passed " << marks[m] << " m/s only after " << distanceAt[m] << " m";
    }
    EXPECT_GT(speedAt20, 12.f);
    EXPECT_LE(kart.CurrentSpeed(), kart.topSpeed + 0.5f) << "the motor gives no more above top speed";
    EXPECT_GT(kart.CurrentSpeed(), kart.topSpeed - 1.f);
    EXPECT_GT(kart.ForwardSpeed(), 0.f);
    EXPECT_LT(std::fabs(kart.transform().position().x - start.x), 1.f) << "straight ahead stays straight";
    EXPECT_GT(Up(kart), 0.99f);
}

TEST_F(VehicleTest, BrakesStopIt) {
    struct Case {
        const char* what;
        float footBrake, handBrake;
        float maxDistance;  // from 12 m/s
    };
    const Case cases[] = {
        {"foot brake", -1.f, 0.f, 14.f},
        {"hand brake", 0.f, 1.f, 14.f},
        {"no input (rolling resistance)", 0.f, 0.f, 400.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old world is destroyed before the new one is built. The assignment on its own would
        // build the new world while the old one still existed.
        world_.reset();
        world_ = std::make_unique<World>();
        VehicleController& kart = Kart();
        Step(50);
        // Runs up to 12 m/s one step at a time and gives up after 400 steps, so a weak motor fails
        // the assertion below instead of looping forever.
        for (int i = 0; i < 400 && kart.CurrentSpeed() < 12.f; ++i) Drive(kart, 1, 0.f, 1.f, 1.f);
        ASSERT_GT(kart.CurrentSpeed(), 12.f);
        const Vector3 from = kart.transform().position();
        int frames = 0;
        // The step limit ends the loop for a kart that never slows down, and the speed check after
        // it then reports the failure.
        while (kart.CurrentSpeed() > 0.2f && frames < 3000) {
            Drive(kart, 1, 0.f, 0.f, c.footBrake, c.handBrake);
            ++frames;
        }
        EXPECT_LT(kart.CurrentSpeed(), 0.2f) << "still moving after " << frames << " steps";
        EXPECT_LT(Travelled(kart, from), c.maxDistance);
        EXPECT_GT(Travelled(kart, from), 2.f) << "no vehicle stops dead from 12 m/s";
        EXPECT_GT(Up(kart), 0.99f);
    }
}

TEST_F(VehicleTest, HeldFootBrakeAtAStandstillReverses) {
    VehicleController& kart = Kart();
    Step(50);
    Drive(kart, 200, 0.f, 0.f, -1.f);
    EXPECT_LT(kart.ForwardSpeed(), -1.f);
    // Forward speed is negative in reverse while reverseSpeed is a positive size, hence the minus
    // sign. The extra 0.5 m/s allows a small overshoot.
    EXPECT_GE(kart.ForwardSpeed(), -kart.reverseSpeed - 0.5f);
}

TEST_F(VehicleTest, SteeringTurnsTheWaySteeredWithinAFewMetres) {
    for (float side : {1.f, -1.f}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        world_.reset();
        world_ = std::make_unique<World>();
        VehicleController& kart = Kart({0.f, 0.6f, 0.f});
        Step(50);
        Drive(kart, 40, 0.f, 0.6f, 0.6f);  // moving off
        // Full lock at a steady 4 m/s: trace the circle and measure its width.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        float turned = 0.f;
        float lastYaw = kart.transform().eulerAngles().y;
        const float firstYaw = lastYaw;
        for (int i = 0; i < 600; ++i) {
            // Switches the throttle on below 4 m/s and off above it, which holds the speed near 4
            // without a finer control.
            const float accel = kart.CurrentSpeed() < 4.f ? 0.6f : 0.f;
            Drive(kart, 1, side, accel, accel);
            const Vector3 p = kart.transform().position();
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            float yaw = kart.transform().eulerAngles().y;
            float d = yaw - lastYaw;
            // Yaw jumps when it passes the end of its range. From 359 to 1 degrees the raw
            // difference is -358, and adding 360 gives the true turn of 2.
            if (d > 180.f) d -= 360.f;
            if (d < -180.f) d += 360.f;
            turned += d;
            lastYaw = yaw;
        }
        (void)firstYaw;
        // A left turn adds up negative, so multiplying by side (-1) makes both directions
        // comparable: -400 degrees becomes 400.
        EXPECT_GT(turned * side, 360.f) << "a full circle and more, the way steered (yaw grows turning right)";
        EXPECT_LT(maxX - minX, 10.f);
        EXPECT_LT(maxZ - minZ, 10.f);
        // The measured box also takes in the entry into the turn and any drift of the circle, so
        // each width may be up to 10 m and only the narrower one is held to the tight limit.
        EXPECT_LT(std::min(maxX - minX, maxZ - minZ), 5.5f) << "turns within about 5 m";
        EXPECT_GT(Up(kart), 0.95f);
    }
}

TEST_F(VehicleTest, AHardTurnAtTopSpeedDoesNotTipItOver) {
    for (float side : {1.f, -1.f}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        world_.reset();
        world_ = std::make_unique<World>();
        VehicleController& kart = Kart({0.f, 0.6f, -50.f});
        Step(50);
        for (int i = 0; i < 600 && kart.CurrentSpeed() < kart.topSpeed - 0.5f; ++i) Drive(kart, 1, 0.f, 1.f, 1.f);
        ASSERT_GT(kart.CurrentSpeed(), 13.f);
        float lowest = 1.f;
        for (int i = 0; i < 300; ++i) {
            // Full throttle and full lock throughout, with the hand brake added from step 151 on,
            // so the kart is also tested with its wheels braked in mid-turn.
            Drive(kart, 1, side, 1.f, 1.f, i > 150 ? 1.f : 0.f);
            lowest = std::min(lowest, Up(kart));
        }
        // The value is the cosine of the tilt: 0.8 allows a lean of about 37 degrees, while the
        // 0.99 asked for at rest allows about 8.
        EXPECT_GT(lowest, 0.8f) << "it leaned to " << lowest;
        Drive(kart, 150, 0.f, 0.f, 0.f, 1.f);
        EXPECT_GT(Up(kart), 0.99f) << "and it comes to rest on its wheels";
        EXPECT_EQ(kart.WheelsOnGround(), 4);
    }
}

TEST_F(VehicleTest, InputIsClampedAndNonNumbersCountAsNothing) {
    VehicleController& kart = Kart();
    kart.Move(3.f, 2.f, -5.f, 9.f);
    EXPECT_EQ(kart.steeringInput(), 1.f);
    EXPECT_EQ(kart.accelerationInput(), 1.f);
    EXPECT_EQ(kart.footBrakeInput(), -1.f);
    EXPECT_EQ(kart.handBrakeInput(), 1.f);
    // Covers the other ends of the ranges: the foot brake runs from -1 to 0 and the hand brake
    // from 0 to 1, so 0.5 and -1 both become 0.
    kart.Move(std::nanf(""), 0.5f, 0.5f, -1.f);
    EXPECT_EQ(kart.steeringInput(), 0.f);
    EXPECT_EQ(kart.footBrakeInput(), 0.f) << "a positive foot brake is no brake";
    EXPECT_EQ(kart.handBrakeInput(), 0.f);
    // A single NaN reaching the forces would spread into the position and stay there, which the
    // isfinite check would show.
    Drive(kart, 100, std::nanf(""), std::nanf(""), std::nanf(""), std::nanf(""));
    EXPECT_TRUE(std::isfinite(kart.transform().position().x));
    EXPECT_LT(kart.CurrentSpeed(), 0.05f);
}

TEST_F(VehicleTest, LosingItsBodyStopsTheVehicleSafelyAndItComesBackWithIt) {
    VehicleController& kart = Kart();
    Step(50);
    Rigidbody& body = *kart.gameObject().GetComponent<Rigidbody>();
    body.SetEnabled(false);
    Drive(kart, 20, 0.f, 1.f, 1.f);
    EXPECT_EQ(kart.WheelsOnGround(), 0) << "no body, no vehicle";
    body.SetEnabled(true);
    Drive(kart, 100, 0.f, 1.f, 1.f);
    EXPECT_GT(kart.CurrentSpeed(), 3.f);
    // The reference body is dead from here on, so only the kart is used afterwards.
    Object::DestroyImmediate(&body);
    Drive(kart, 20, 0.f, 1.f, 1.f);
    EXPECT_EQ(kart.CurrentSpeed(), 0.f);
}

TEST_F(VehicleTest, WheelVisualsFollowTheWheels) {
    VehicleController& kart = Kart();
    GameObject& wheel = Object("wheel_fl", {});
    kart.frontLeftWheel = &wheel.transform();
    Step(50);
    // A world step of zero seconds moves no time forward, so the wheel is compared with the kart
    // at the same moment.
    world_->Step(0.f);
    const Vector3 expected = kart.transform().TransformPoint(kart.frontLeft);
    EXPECT_NEAR(wheel.transform().position().x, expected.x, 0.02f);
    EXPECT_NEAR(wheel.transform().position().z, expected.z, 0.02f);
    // Height is compared with the wheel radius and not with the mounting point, because the
    // suspension moves the wheel up and down relative to the body.
    EXPECT_NEAR(wheel.transform().position().y, kart.wheelRadius, 0.03f) << "the wheel touches the floor";
}

}  // namespace
}  // namespace engine::test
