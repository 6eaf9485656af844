/*
 * Steps small scenes and checks how bodies fall, rest, take forces, get pushed and switch between
 * kinematic and dynamic. Tests set up bodies, often let them settle, then act on them through
 * forces, velocities or their transforms and compare the pose and velocity after further steps.
 * Kinematic bodies are moved in two ways, by MovePosition and by setting the transform, and
 * followTransformMotion decides whether the second counts as motion with a speed or as a jump.
 * Most expected numbers rest on a step of 0.02 s and on a floor whose surface is at y = 0.
 */
#include "PhysicsTestSupport.h"
#include "engine/core/Probes.h"

namespace engine::test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, BoxFallsOntoTheFloorAndSleeps) {
    BoxCollider& floor = Floor();
    Rigidbody& box = DynamicBox("box", {0.f, 3.f, 0.f});
    // Ten steps are 0.2 s, too short for the box to fall the 2.5 m to the floor, so it must still
    // be awake.
    Step(10);
    EXPECT_LT(box.transform().position().y, 3.f) << "gravity pulls the box down";
    EXPECT_FALSE(box.IsSleeping());
    const int frames = StepUntil([&] { return box.IsSleeping(); }, 500);
    ASSERT_GT(frames, 0) << "the box never went to sleep";
    // The box is 1 m high and the floor's surface is at 0, so at rest its centre is at 0.5.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "it rests on the floor";
    EXPECT_LT(box.velocity().magnitude(), 0.2f);
    // Scenario scripts read the same through probes.
    ASSERT_TRUE(Probes::Read("sleeping.box"));
    // The part after the dot is the object's name. A name without a body gives an empty result,
    // not false, so the result is tested before it is read.
    EXPECT_TRUE(Probes::Read("sleeping.box")->boolean());
    EXPECT_FALSE(Probes::Read("kinematic.box")->boolean());
    EXPECT_FALSE(Probes::Read("sleeping.nobody"));

    // Moving the floor away wakes it up again.
    Object::DestroyImmediate(&floor.gameObject());
    // Five steps are 0.1 s, in which a body starting from rest falls a little over 5 cm. That is
    // enough to pass 0.45 from 0.5, so the box is shown to move and not just to be awake.
    Step(5);
    EXPECT_FALSE(box.IsSleeping());
    EXPECT_LT(box.transform().position().y, 0.45f);
}

TEST_F(RigidbodyTest, KinematicHoldsAndFollowsItsTransformThenFallsAgain) {
    Floor();
    Rigidbody& box = DynamicBox("box", {0.f, 5.f, 0.f});
    Step(10);
    const float falling = box.transform().position().y;
    // The box must have picked up speed before it is made kinematic. Otherwise the check that it
    // stays put would not show that the switch stops a moving body.
    ASSERT_LT(falling, 4.9f);

    box.isKinematic = true;
    Step(20);
    EXPECT_NEAR(box.transform().position().y, falling, 1e-4f) << "a kinematic body ignores gravity";
    box.transform().SetPosition({2.f, 4.f, 1.f});
    Step(3);
    // The comparison is exact, so three steps may not shift the held pose even by rounding.
    EXPECT_EQ(box.transform().position(), Vector3(2.f, 4.f, 1.f));
    EXPECT_EQ(box.position(), Vector3(2.f, 4.f, 1.f)) << "the simulation follows the transform";
    // On a dynamic 1 kg body this impulse would add 100 m/s, so any leak through the kinematic
    // state would show clearly.
    box.AddForce({0.f, 100.f, 0.f}, ForceMode::Impulse);
    Step(3);
    EXPECT_EQ(box.transform().position(), Vector3(2.f, 4.f, 1.f)) << "forces do not move a kinematic body";

    box.isKinematic = false;
    Step(5);
    EXPECT_LT(box.transform().position().y, 4.f) << "dynamic again, it falls from where it was held";
    // A result above zero rules out the -1 that StepUntil gives when the limit runs out.
    EXPECT_GT(StepUntil([&] { return box.IsSleeping(); }, 600), 0);
    EXPECT_NEAR(box.transform().position().x, 2.f, 0.05f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

// Each mode of AddForce, applied once to a 2 kg box floating without gravity.
struct ForceCase {
    ForceMode mode;
    Vector3 expectedVelocity;  // right after the next step
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByTheModesRule) {
    Rigidbody& box = DynamicBox("box", {0.f, 10.f, 0.f}, Vector3::one(), 2.f);
    box.useGravity = false;
    // With gravity and drag both off, the push is the only thing that can change the velocity.
    box.drag = 0.f;
    Step();
    // The push is 4 on a mass of 2. Impulse divides by mass (2), VelocityChange applies it as it
    // is (4), Force divides by mass and multiplies by the step (4 / 2 * 0.02 = 0.04), and
    // Acceleration multiplies by the step alone (0.08).
    box.AddForce({4.f, 0.f, 0.f}, GetParam().mode);
    Step();
    EXPECT_NEAR(box.velocity().x, GetParam().expectedVelocity.x, 1e-3f);
    EXPECT_NEAR(box.velocity().y, 0.f, 1e-4f);
}

// Force and acceleration act over one 0.02 s step.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Impulse, {2.f, 0.f, 0.f}},
                                           ForceCase{ForceMode::VelocityChange, {4.f, 0.f, 0.f}},
                                           ForceCase{ForceMode::Force, {0.04f, 0.f, 0.f}},
                                           ForceCase{ForceMode::Acceleration, {0.08f, 0.f, 0.f}}));

TEST_F(RigidbodyTest, ThrowingAHeldItemReleasesItAndSendsItFlying) {
    Floor();
    Rigidbody& item = DynamicBox("item", {0.f, 1.5f, 0.f}, {0.2f, 0.2f, 0.2f}, 0.5f);
    // Being kinematic stands in for the hand's grip: the item hangs at 1.5 m through ten steps
    // without falling.
    item.isKinematic = true;
    Step(10);
    ASSERT_NEAR(item.transform().position().y, 1.5f, 1e-4f);

    // Released and thrown in the same frame, as the hand does.
    item.isKinematic = false;
    // The direction is normalised and scaled to 2, so over 0.5 kg the speed becomes 4 m/s. It is
    // read back before any step runs, which means the release has to take effect before the
    // impulse.
    item.AddForce(Vector3(0.f, 0.5f, 1.f).normalized() * 2.f, ForceMode::Impulse);
    EXPECT_NEAR(item.velocity().magnitude(), 4.f, 1e-3f) << "an impulse changes the velocity at once";
    // The 0.2 m cube rests with its centre at 0.1, so a height under 0.2 means it is about to
    // touch down.
    const int landed = StepUntil([&] { return item.transform().position().y < 0.2f; }, 200);
    ASSERT_GT(landed, 0);
    // About 3.6 of the 4 m/s points forward, so 1.5 m takes a little over 0.4 s of flight.
    EXPECT_GT(item.transform().position().z, 1.5f) << "the throw carries it forward";
    EXPECT_NEAR(item.transform().position().x, 0.f, 0.05f);
}

TEST_F(RigidbodyTest, PushAtAPointAboveTheCentreSpinsTheBody) {
    Rigidbody& box = DynamicBox("box", {0.f, 10.f, 0.f});
    box.useGravity = false;
    Step();
    // The point is 0.5 m above the centre and the push runs along x, so the torque is about z
    // alone. The x and y spin must stay near zero, while the centre still gets the full 1 m/s.
    box.AddForceAtPosition({1.f, 0.f, 0.f}, {0.f, 10.5f, 0.f}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(box.velocity().x, 1.f, 1e-3f);
    EXPECT_GT(box.angularVelocity().magnitude(), 0.5f);
    EXPECT_NEAR(box.angularVelocity().x, 0.f, 1e-3f);
    EXPECT_NEAR(box.angularVelocity().y, 0.f, 1e-3f);
}

TEST_F(RigidbodyTest, CollidersBelowABodyMoveWithItAndReportToBothObjects) {
    Floor();
    GameObject& lamp = Object("lamp", {0.f, 3.f, 0.f});
    auto& body = lamp.AddComponent<Rigidbody>();
    auto& bodyEars = lamp.AddComponent<Recorder>();
    // The lamp has no collider of its own. The shade is placed in world space before it is
    // parented, and the heights expected below show that it keeps its place, 0.5 m under the lamp.
    BoxCollider& shade = Box("shade", {0.f, 2.5f, 0.f}, {1.f, 0.4f, 1.f});
    shade.transform().SetParent(&lamp.transform());
    auto& shadeEars = shade.gameObject().AddComponent<Recorder>();
    ASSERT_GT(StepUntil([&] { return body.IsSleeping(); }, 600), 0);
    EXPECT_NEAR(shade.transform().position().y, 0.2f, 0.03f) << "the child's box rests on the floor";
    // The shade is 0.4 high and rests at 0.2. The lamp stays 0.5 above it, at 0.7.
    EXPECT_NEAR(lamp.transform().position().y, 0.7f, 0.03f) << "and carries its parent along";
    EXPECT_EQ(shadeEars.Count("CollisionEnter"), 1);
    EXPECT_EQ(bodyEars.Count("CollisionEnter"), 1) << "the rigidbody's object hears its colliders' contacts";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), &shade);
    EXPECT_EQ(hit.rigidbody.get(), &body);
    // The collider in the hit is the child's, but the transform is that of the object carrying the
    // rigidbody.
    EXPECT_EQ(hit.transform.get(), &lamp.transform());
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
    Floor();
    Rigidbody& pusher = DynamicBox("pusher", {-2.f, 0.5f, 0.f});
    pusher.isKinematic = true;
    Rigidbody& box = DynamicBox("box", {0.f, 0.5f, 0.f});
    Step(60);  // settle
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.04 m carry the pusher from -2 to 0. Its front face starts at -1.5 and
        // meets the box's side at -0.5 halfway through, then pushes the box towards x = 1, well
        // past the 0.5 asked for.
        pusher.MovePosition(pusher.transform().position() + Vector3(0.04f, 0.f, 0.f));
        Step();
    }
    EXPECT_GT(box.transform().position().x, 0.5f) << "the moving kinematic body shoved the box";
}

TEST_F(RigidbodyTest, KinematicSetOnItsTransformJumpsWithoutHurlingWhatItLandsBy) {
    Floor();
    Rigidbody& crate = DynamicBox("crate", {-10.f, 0.5f, 0.f});
    crate.isKinematic = true;
    Rigidbody& box = DynamicBox("box", {0.f, 0.5f, 0.f});
    Step(60);
    crate.transform().SetPosition({-0.8f, 0.5f, 0.f});  // 9 m in one frame, into the box's side
    Step();
    // The crate's front face lands at -0.3 while the box's side is at -0.5, so they overlap by 0.2
    // m. Pushing them apart may move the box, but the jump's length must not become its speed.
    EXPECT_LT(box.velocity().magnitude(), 5.f) << "a jump is no 450 m/s sweep";
    Step(30);
    // Clearing the 0.2 m overlap against a kinematic crate has to move the box itself, and 0.15
    // leaves some slack.
    EXPECT_GT(box.transform().position().x, 0.15f) << "the overlap is still resolved";
}

// A 5 cm ball shot at 200 m/s (4 m a step) at a 5 cm wall.
struct FastBallCase {
    CollisionDetectionMode mode;
    Vector3 center;    // of its collider, off the body's origin
    bool passes;       // it ends up beyond the wall
};

class FastBallTest : public PhysicsTest, public ::testing::WithParamInterface<FastBallCase> {};

TEST_P(FastBallTest, ContinuousCollisionStopsItAtAThinWall) {
    Box("wall", {0.f, 1.f, 0.f}, {4.f, 4.f, 0.05f});
    // Subtracting the collider's offset puts the sphere's own centre at (0, 1, -3) in every case.
    // With an offset of 0.3 in x, the body starts at x = -0.3 and the ball still flies the same
    // line.
    auto& sphere = Object("ball", Vector3(0.f, 1.f, -3.f) - GetParam().center).AddComponent<SphereCollider>();
    sphere.radius = 0.05f;
    sphere.center = GetParam().center;
    auto& ball = sphere.gameObject().AddComponent<Rigidbody>();
    ball.mass = 0.05f;
    ball.useGravity = false;
    ball.collisionDetectionMode = GetParam().mode;
    // One step takes the ball from z = -3 to 1. Neither end touches the wall, which spans -0.025
    // to 0.025, so a test of end positions alone finds no contact.
    ball.SetVelocity({0.f, 0.f, 200.f});
    Step(10);
    // The body may have turned after the blow, so the offset has to go through its transform and
    // can't simply be added to its position.
    const float z = sphere.transform().TransformPoint(sphere.center).z;
    if (GetParam().passes) {
        EXPECT_GT(z, 1.f) << "without a sweep it passes through between two steps";
    } else {
        // A ball touching the near face has its centre at -0.025 - 0.05 = -0.075, inside the range
        // from -0.2 to -0.02.
        EXPECT_LT(z, -0.02f) << "it stays on the near side";
        EXPECT_GT(z, -0.2f) << "stopped at the wall, not short of it";
        // An off-centre ball spins from the blow; a centred one simply stops.
        if (GetParam().center == Vector3::zero()) {
            EXPECT_LT(ball.velocity().z, 1.f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBallTest,
                         ::testing::Values(FastBallCase{CollisionDetectionMode::Discrete, {}, true},
                                           FastBallCase{CollisionDetectionMode::Continuous, {}, false},
                                           FastBallCase{CollisionDetectionMode::ContinuousDynamic, {}, false},
                                           FastBallCase{CollisionDetectionMode::Continuous, {0.3f, 0.f, 0.f}, false}));

TEST_F(RigidbodyTest, ContinuousBodyStillPassesThroughAnIgnoredWall) {
    BoxCollider& wall = Box("wall", {0.f, 1.f, 0.f}, {4.f, 4.f, 0.05f});
    auto& sphere = Object("ball", {0.f, 1.f, -3.f}).AddComponent<SphereCollider>();
    sphere.radius = 0.05f;
    auto& ball = sphere.gameObject().AddComponent<Rigidbody>();
    ball.useGravity = false;
    ball.collisionDetectionMode = CollisionDetectionMode::Continuous;
    // The pair is given as colliders, not bodies, and is set before the first step because the
    // ball reaches the wall during that step.
    Physics::IgnoreCollision(sphere, wall);
    ball.SetVelocity({0.f, 0.f, 200.f});
    Step(10);
    EXPECT_GT(ball.transform().position().z, 1.f) << "the sweep honours ignored pairs";
}

// A kinematic box whose transform an animation moves 4 cm a frame (2 m/s) into a resting box.
struct FollowCase {
    // When true, the change of pose from frame to frame gives the body a speed that it passes on.
    // When false, the box is moved only as the overlap is resolved and gains little speed.
    bool follow;
    float minPushedSpeed;  // the box's speed while pushed is at least this
    float maxPushedSpeed;
};

class KinematicFollowTest : public PhysicsTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(KinematicFollowTest, AnimatedKinematicBodyMovesAndPushesWhatItMeets) {
    Floor();
    Rigidbody& pusher = DynamicBox("pusher", {-2.f, 0.5f, 0.f});
    pusher.isKinematic = true;
    pusher.followTransformMotion = GetParam().follow;
    Rigidbody& box = DynamicBox("box", {0.f, 0.5f, 0.f});
    Step(60);
    float fastest = 0.f;
    for (int i = 0; i < 50; ++i) {
        pusher.transform().SetPosition(pusher.transform().position() + Vector3(0.04f, 0.f, 0.f));
        Step();
        // This holds in both modes: following changes the speed the body has, not where it ends
        // up.
        EXPECT_NEAR(pusher.position().x, pusher.transform().position().x, 1e-5f) << "the simulation takes the pose";
        // The pusher covers the 1 m gap in about 25 frames. Sampling from frame 41 on leaves out
        // the first blow and measures steady pushing.
        if (i > 40) fastest = std::max(fastest, box.velocity().x);
    }
    EXPECT_GT(box.transform().position().x, 0.5f) << "the box in its path was shoved";
    EXPECT_GE(fastest, GetParam().minPushedSpeed);
    EXPECT_LE(fastest, GetParam().maxPushedSpeed);
    if (GetParam().follow) {
        // The speed is 0.04 m over a 0.02 s step, which is 2 m/s.
        EXPECT_NEAR(pusher.velocity().x, 2.f, 0.05f) << "its speed is the animation's";
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, KinematicFollowTest,
                         ::testing::Values(FollowCase{true, 1.5f, 3.f}, FollowCase{false, 0.f, 0.5f}));

TEST_F(RigidbodyTest, FollowingKinematicBodyStillJumpsOnATeleport) {
    Floor();
    Rigidbody& crate = DynamicBox("crate", {-10.f, 0.5f, 0.f});
    crate.isKinematic = true;
    crate.followTransformMotion = true;
    Rigidbody& box = DynamicBox("box", {0.f, 0.5f, 0.f});
    Step(60);
    crate.transform().SetPosition({-0.8f, 0.5f, 0.f});
    Step();
    EXPECT_LT(box.velocity().magnitude(), 5.f) << "9 m in a frame is a teleport, not a 450 m/s shove";
    // Following has a limit: a move of 9.2 m in one frame gives the crate no velocity at all,
    // although 4 cm moves are read as speed.
    EXPECT_LT(crate.velocity().magnitude(), 1e-3f);
}

TEST_F(RigidbodyTest, ReleasedFromItsAnimationABodyGoesOnAtTheAnimationsSpeed) {
    for (const bool follow : {true, false}) {
        // Both bodies live in one world, so they get different names and stand 5 m apart in z to
        // keep them from meeting.
        Rigidbody& bone = DynamicBox(follow ? "followed" : "set", {0.f, 10.f, follow ? 0.f : 5.f}, {0.2f, 0.2f, 0.2f});
        bone.isKinematic = true;
        bone.followTransformMotion = follow;
        bone.useGravity = false;
        for (int i = 0; i < 10; ++i) {
            // Each frame moves the bone 0.06 m in 0.02 s, which is 3 m/s. Ten frames bring it to x
            // = 0.6, so a followed bone must be beyond that one step after its release.
            bone.transform().SetPosition(bone.transform().position() + Vector3(0.06f, 0.f, 0.f));
            Step();
        }
        bone.isKinematic = false;
        Step();
        if (follow) {
            EXPECT_NEAR(bone.velocity().x, 3.f, 0.1f) << "it flies on with the animation's 3 m/s";
            EXPECT_GT(bone.transform().position().x, 0.6f);
        } else {
            EXPECT_NEAR(bone.velocity().x, 0.f, 1e-4f) << "a body set on its transform starts still";
        }
    }
}

}  // namespace
}  // namespace engine::test
