/*
 * Walks character controllers over floors, steps, ramps and drops, into walls and under ceilings,
 * and checks where they end up, which CollisionFlags a move returns and which hits their
 * components hear of. Most walks pair one Move, scaled by Time::fixedDeltaTime, with one Step;
 * tests of a single move call Move alone. The transform sits at the controller's feet, so a
 * standing controller is expected at the surface height plus skinWidth. The constant 9.8 m/s
 * downward in the walks is what keeps it on the ground and lets it report Below.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Probes.h"
#include "engine/math/Mathf.h"

namespace engine::test {
namespace {

using ControllerTest = PhysicsTest;

// Moves the controller at `velocity` plus the game's constant fall speed, one move per frame.
CollisionFlags Walk(PhysicsTest& test, CharacterController& controller, Vector3 velocity, int frames) {
    // Holds the flags of the latest move, so the caller learns how the walk ended, not what was
    // touched on the way. With no frames it stays None.
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < frames; ++i) {
        flags = controller.Move((velocity + Vector3(0.f, -9.8f, 0.f)) * Time::fixedDeltaTime);
        test.Step();
    }
    return flags;
}

struct StepCase {
    float stepHeight;
    bool climbs;
};

class ControllerStepTest : public PhysicsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControllerStepTest, ClimbsOnlyStepsBelowTheStepOffset) {
    Floor();
    const float h = GetParam().stepHeight;
    // The centre at half the height puts the step's bottom on the floor. It fills z 2 to 4, and
    // the full walk of 100 frames at 0.04 m is 4 m long, so a climbing controller is still on top
    // at the end.
    Box("step", {0.f, h * 0.5f, 3.f}, {4.f, h, 2.f});
    CharacterController& controller = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    // Lies between the 0.3 and 0.45 rows, so these two cases test both sides of the limit.
    controller.stepOffset = 0.35f;
    Step();
    // Ten frames cover 0.4 m, well short of the face at z = 2, so grounding is checked on the flat
    // floor first.
    Walk(*this, controller, {0.f, 0.f, 2.f}, 10);
    EXPECT_TRUE(controller.isGrounded()) << "standing on the floor";
    EXPECT_TRUE(Probes::Read("grounded.player")->boolean());
    const CollisionFlags flags = Walk(*this, controller, {0.f, 0.f, 2.f}, 90);
    const Vector3 feet = controller.transform().position();
    if (GetParam().climbs) {
        EXPECT_GT(feet.z, 2.5f) << "walked onto the step";
        EXPECT_NEAR(feet.y, h + controller.skinWidth, 0.03f) << "standing on top of it";
        EXPECT_TRUE(Any(flags & CollisionFlags::Below));
    } else {
        EXPECT_LT(feet.z, 2.f - controller.radius + 0.02f) << "stopped at the step's face";
        EXPECT_NEAR(feet.y, controller.skinWidth, 0.03f) << "still on the floor";
        EXPECT_TRUE(Any(flags & CollisionFlags::Sides));
        EXPECT_TRUE(Any(flags & CollisionFlags::Below));
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, ControllerStepTest,
                         ::testing::Values(StepCase{0.15f, true}, StepCase{0.3f, true}, StepCase{0.45f, false},
                                           StepCase{1.f, false}));

TEST_F(ControllerTest, StepsDownSmallDropsAndFallsOffHighOnes) {
    Floor();
    Box("low", {0.f, 0.1f, 0.f}, {2.f, 0.2f, 2.f});    // 0.2 m above the floor, ends at z = 1
    Box("high", {10.f, 1.f, 0.f}, {2.f, 2.f, 2.f});    // 2 m above the floor
    CharacterController& low = Controller({0.f, 0.2f, 0.5f}, 1.2f, 0.3f);
    CharacterController& high = Controller({10.f, 2.f, 0.5f}, 1.2f, 0.3f);
    bool lowEverAirborne = false, highEverAirborne = false;
    for (int i = 0; i < 70; ++i) {  // 1.4 m forward, well past both edges
        // Collected with |= over the whole walk, because a single move without ground would be
        // gone from the flags by the end. The low controller must never have one; the high one
        // must have at least one.
        lowEverAirborne |= !Any(low.Move(Vector3(0.f, -9.8f, 1.f) * Time::fixedDeltaTime) & CollisionFlags::Below);
        highEverAirborne |= !Any(high.Move(Vector3(0.f, -9.8f, 1.f) * Time::fixedDeltaTime) & CollisionFlags::Below);
        Step();
    }
    EXPECT_FALSE(lowEverAirborne) << "a drop below the step offset is walked down";
    EXPECT_NEAR(low.transform().position().y, low.skinWidth, 0.03f);
    EXPECT_TRUE(highEverAirborne) << "off the high box the controller is in the air";
    // At about 0.2 m per move, 30 moves cover nearly 6 m, more than the 2 m drop.
    for (int i = 0; i < 30; ++i) {
        high.Move(Vector3(0.f, -9.8f, 0.f) * Time::fixedDeltaTime);
        Step();
    }
    EXPECT_TRUE(high.isGrounded()) << "and lands on the floor";
    EXPECT_NEAR(high.transform().position().y, high.skinWidth, 0.03f);
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksInto) {
    Floor();
    Box("wall", {1.f, 1.f, 0.f}, {0.2f, 2.f, 20.f});  // face at x = 0.9
    CharacterController& controller = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    Step();
    CollisionFlags flags = CollisionFlags::None;
    // Both axes ask for 2 m in all. The x part ends at the wall, while z must lose almost nothing.
    for (int i = 0; i < 50; ++i) {  // 1 s diagonally into the wall, 2 m/s on each axis
        flags = controller.Move(Vector3(2.f, -9.8f, 2.f) * Time::fixedDeltaTime);
        Step();
    }
    const Vector3 feet = controller.transform().position();
    EXPECT_NEAR(feet.x, 0.9f - 0.3f - controller.skinWidth, 0.02f) << "held off the wall by radius and skin";
    EXPECT_NEAR(feet.z, 2.f, 0.05f) << "kept its motion along the wall";
    EXPECT_TRUE(Any(flags & CollisionFlags::Sides));
    // velocity() tells the motion achieved, not the one asked for: z keeps nearly its 2 m/s and x
    // falls to about 0.
    EXPECT_GT(controller.velocity().z, 1.9f);
    EXPECT_LT(controller.velocity().x, 0.05f);
}

TEST_F(ControllerTest, StopsUnderACeiling) {
    Floor();
    Box("ceiling", {0.f, 2.05f, 0.f}, {4.f, 0.1f, 4.f});  // underside at 2.0
    CharacterController& controller = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    Step();
    // One large move, from a head height of 1.2 to 2.7, which would carry the capsule straight
    // through the slab if just its end position were tested.
    const CollisionFlags flags = controller.Move({0.f, 1.5f, 0.f});
    EXPECT_TRUE(Any(flags & CollisionFlags::Above));
    EXPECT_FALSE(Any(flags & CollisionFlags::Below));
    const float top = controller.transform().position().y + controller.height;
    EXPECT_NEAR(top, 2.f - controller.skinWidth, 0.02f) << "the head stops a skin short of the ceiling";
    // Without a ceiling the same move goes all the way.
    controller.transform().SetPosition({5.f, 0.f, 0.f});
    // The ceiling covers x -2 to 2, so x = 5 is clear of it. Move starts from the new transform
    // position without a Step in between.
    EXPECT_EQ(controller.Move({0.f, 1.5f, 0.f}), CollisionFlags::None);
    EXPECT_NEAR(controller.transform().position().y, 1.5f, 1e-3f);
}

TEST_F(ControllerTest, WalksUpAWalkableRampButNotASteepOne) {
    Floor();
    // A 6 m plank whose top surface starts at floor level at z = 1 and rises toward +z.
    auto ramp = [&](const char* name, float x, float degrees) {
        // The centre lies half the length up the slope and half the thickness below the surface.
        // For 25 degrees that is y = 1.268 - 0.091 = 1.177 and z = 1 + 2.719 + 0.042 = 3.761,
        // which puts the lower edge of the top face at y = 0, z = 1.
        const float a = degrees * Mathf::Deg2Rad, half = 3.f, thickness = 0.2f;
        const Vector3 centre(x, half * std::sin(a) - 0.5f * thickness * std::cos(a),
                             1.f + half * std::cos(a) + 0.5f * thickness * std::sin(a));
        BoxCollider& box = Box(name, centre, {2.f, thickness, 2.f * half});
        // A negative turn about X lifts the +z end.
        box.transform().SetEulerAngles({-degrees, 0.f, 0.f});
    };
    ramp("gentle", 0.f, 25.f);
    ramp("steep", 10.f, 60.f);
    CharacterController& gentle = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    CharacterController& steep = Controller({10.f, 0.f, 0.f}, 1.2f, 0.3f);
    Step();
    // The walk asks for 4 m. On the gentle ramp z = 3.5 already means a height of about 1.17 m, so
    // both limits below require real climbing.
    for (int i = 0; i < 100; ++i) {
        gentle.Move(Vector3(0.f, -9.8f, 2.f) * Time::fixedDeltaTime);
        steep.Move(Vector3(0.f, -9.8f, 2.f) * Time::fixedDeltaTime);
        Step();
    }
    EXPECT_GT(gentle.transform().position().y, 0.8f) << "climbed the 25 degree ramp";
    EXPECT_GT(gentle.transform().position().z, 3.5f);
    EXPECT_LT(steep.transform().position().y, 0.5f) << "the 60 degree ramp is a wall";
    EXPECT_LT(steep.transform().position().z, 1.5f);
}

TEST_F(ControllerTest, ReportsWhatItTouchesToItsComponents) {
    BoxCollider& floor = Floor();
    floor.gameObject().SetTag("Grass");
    Box("wall", {0.f, 1.f, 1.f}, {4.f, 2.f, 0.2f});
    CharacterController& controller = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    auto& recorder = controller.gameObject().AddComponent<Recorder>();
    Step();
    // One downward move against the floor is enough to report a hit; hits come from Move, not from
    // Step.
    controller.Move(Vector3(0.f, -0.2f, 0.f));
    const Recorder::Entry* ground = recorder.First("ControllerHit");
    ASSERT_NE(ground, nullptr) << "standing on the floor is a hit";
    EXPECT_EQ(ground->other, "floor");
    EXPECT_GT(ground->normal.y, 0.99f);
    // Clears the floor hit so that the entries below come from the walk into the wall.
    recorder.entries.clear();
    for (int i = 0; i < 30; ++i) controller.Move(Vector3(0.f, -0.2f, 0.1f));
    bool wallHit = false;
    // The last entry for the wall decides, as each one overwrites the result.
    for (const auto& entry : recorder.entries)
        if (entry.other == "wall") wallHit = entry.normal.z < -0.99f;
    EXPECT_TRUE(wallHit) << "the wall's normal faces the controller";
}

TEST_F(ControllerTest, DynamicBodiesBlockItAndCanBePushedFromTheHitCallback) {
    Floor();
    Rigidbody& crate = DynamicBox("crate", {0.f, 0.5f, 1.5f});
    CharacterController& controller = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    struct Pusher : Component {
        void OnControllerColliderHit(const ControllerColliderHit& hit) override {
            // Leaves out hits made while moving mostly downward, so a body underfoot is not
            // pushed, and bodies that are absent or kinematic.
            if (hit.rigidbody && !hit.rigidbody->isKinematic && hit.moveDirection.y > -0.5f)
                hit.rigidbody->AddForceAtPosition(hit.moveDirection * 2.f, hit.point, ForceMode::VelocityChange);
        }
    };
    // Lets the crate settle before its position is taken as the reference.
    Step(30);
    const float start = crate.transform().position().z;
    for (int i = 0; i < 60; ++i) {
        controller.Move(Vector3(0.f, -9.8f, 1.f) * Time::fixedDeltaTime);
        Step();
    }
    // The crate's near face is half a metre before its centre and the controller's radius is 0.3,
    // so its centre must stop about 0.8 m short of start.
    EXPECT_LT(controller.transform().position().z, start - 0.5f - 0.3f + 0.05f) << "the crate stopped the walk";
    EXPECT_NEAR(crate.transform().position().z, start, 0.01f) << "walking alone does not push";
    // Added after the first walk, so the same walk runs once without and once with the push.
    controller.gameObject().AddComponent<Pusher>();
    for (int i = 0; i < 60; ++i) {
        controller.Move(Vector3(0.f, -9.8f, 1.f) * Time::fixedDeltaTime);
        Step();
    }
    EXPECT_GT(crate.transform().position().z, start + 0.3f) << "the hit callback pushed it";
}

TEST_F(ControllerTest, GrowingIntoABeamPushesTheCapsuleOutOfIt) {
    Box("beam", {0.f, 2.05f, 0.f}, {4.f, 0.1f, 4.f});  // underside at 2.0
    CharacterController& controller = Controller({0.f, 0.5f, 0.f}, 0.6f, 0.25f);
    Step();
    // Standing up under it: the taller capsule reaches 0.3 m into the beam until the next move.
    controller.height = 1.8f;
    // Half the new height, which keeps the feet at the transform's position; changing the height
    // alone would grow the capsule both ways.
    controller.center = {0.f, 0.9f, 0.f};
    // A move of zero must still resolve the overlap. The top stands at 0.5 + 1.8 = 2.3, and with
    // no floor below the capsule is free to go down.
    controller.Move(Vector3::zero());
    EXPECT_LE(controller.transform().position().y + 1.8f, 2.0f + 1e-3f);
    EXPECT_GT(controller.transform().position().y + 1.8f, 1.95f) << "pushed out just far enough";
}

TEST_F(ControllerTest, MoveOnADisabledControllerDoesNothing) {
    Floor();
    CharacterController& controller = Controller({0.f, 0.f, 0.f});
    Step();
    controller.SetEnabled(false);
    LogCapture log;
    EXPECT_EQ(controller.Move({1.f, 0.f, 0.f}), CollisionFlags::None);
    // Compared exactly: not even the skin may shift a controller that is switched off.
    EXPECT_EQ(controller.transform().position(), Vector3(0.f, 0.f, 0.f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive controller 'player'"));
    // Disabled, it is no obstacle to rays either.
    EXPECT_FALSE(Physics::Raycast({0.f, 1.f, -3.f}, Vector3::forward(), 10.f));
    // The ray finds the capsule again right after enabling, without a Step.
    controller.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0.f, 1.f, -3.f}, Vector3::forward(), 10.f));
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A low capsule (a crawling body, shorter than its diameter) goes under a roof lower than its top plus
// its step offset: the step's lift meets the roof, and the move must still carry it through.
TEST_F(ControllerTest, ACrouchedCapsuleCrawlsUnderARoofLowerThanItsStep) {
    Floor();
    Box("roof", {0.f, 0.875f, 0.f}, {1.7f, 0.15f, 2.f});     // underside at 0.8, from z -1 to 1
    // Fills the space from the roof's underside up to 2.5 m, so the way through is below and not
    // over the top.
    Box("lintel", {0.f, 1.65f, 0.f}, {1.7f, 1.7f, 2.f});
    CharacterController& controller = Controller({0.f, 0.f, 2.f}, 0.4f, 0.25f);
    // With a radius of 0.25 around this centre the top is at 0.53. A lift by the step offset of
    // 0.3 would bring it to 0.83, just above the roof's underside at 0.8.
    controller.center = {0.f, 0.28f, 0.f};
    controller.stepOffset = 0.3f;
    controller.skinWidth = 0.04f;
    Step();
    // 300 frames at 0.016 m make 4.8 m, enough to go from z = 2 to -2.8 if nothing holds the
    // capsule up.
    Walk(*this, controller, {0.f, 0.f, -0.8f}, 60 * 5);
    EXPECT_LT(controller.transform().position().z, -1.5f) << "came out the other side";
}

}  // namespace
}  // namespace engine::test
