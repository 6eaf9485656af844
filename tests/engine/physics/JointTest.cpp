/*
 * Hangs bodies on hinge and cone-twist joints, lets gravity or a kick swing them, and checks that
 * the joined points stay together and the angles stay within their limits. Joint fields are set
 * after AddComponent and before the first step; the pose the bodies have then becomes the zero
 * from which limits and angle() count. Further tests change a joint while it runs, load joints
 * from scene documents, add and remove the body a joint needs, and destroy a world that still
 * holds joints.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Probes.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/serialize/SceneLoader.h"

namespace engine::test {
namespace {

using JointTest = PhysicsTest;

// A 1 m flap held level at its left edge by a hinge along Z at (0, 2, 0): gravity swings its free end
// down, which is a negative turn about +Z.
struct FlapCase {
    // Used as the end of the test's name, so letters, digits and underscores only, and no
    // duplicates.
    const char* name;
    bool useLimits;
    bool toFrame;       // hinged to a kinematic frame body rather than to the world
    float lowestBelow;  // the lowest angle reached is below this
    // Together with lowestBelow this brackets the swing: the flap has to get that far down and no
    // further.
    float lowestAbove;  // and above this (the limit gives a little as the swing meets it)
};

class HingeTest : public PhysicsTest, public ::testing::WithParamInterface<FlapCase> {};

// Measures the turn from the flap's own x axis in the XY plane, independently of the joint: 0 is
// level, -90 hangs straight down. atan2 keeps the result within -180 to 180.
float FlapAngle(const Transform& flap) {
    const Vector3 along = flap.rotation() * Vector3::right();
    return std::atan2(along.y, along.x) * Mathf::Rad2Deg;
}

TEST_P(HingeTest, FlapSwingsUnderGravityAndStopsAtItsLimit) {
    const FlapCase& c = GetParam();
    Rigidbody& flap = DynamicBox("flap", {0.5f, 2.f, 0.f}, {1.f, 0.1f, 0.5f});
    auto& hinge = flap.gameObject().AddComponent<HingeJoint>();
    // In the flap's own space. From the centre at x = 0.5 it reaches the left edge at (0, 2, 0),
    // the point the loop below watches.
    hinge.anchor = {-0.5f, 0.f, 0.f};
    hinge.axis = Vector3::forward();
    hinge.useLimits = c.useLimits;
    // Both limits are set in the free case too, where they must have no effect while useLimits is
    // false.
    hinge.lowerLimit = -40.f;
    hinge.upperLimit = 30.f;
    if (c.toFrame) {
        // The frame ends at x = -0.1 and the flap begins at 0, so the two do not touch and the
        // joint alone holds the flap.
        Rigidbody& frame = DynamicBox("frame", {-0.2f, 2.f, 0.f}, {0.2f, 0.2f, 0.6f});
        frame.isKinematic = true;
        hinge.connectedBody = Ref<Rigidbody>(&frame);
    }
    float lowest = 0.f;
    for (int i = 0; i < 150; ++i) {
        Step();
        lowest = std::min(lowest, FlapAngle(flap.transform()));
        const Vector3 pin = flap.transform().TransformPoint(hinge.anchor);
        // Checked after each step, since a pin that slips during the swing could be back in place
        // by the end.
        ASSERT_LT(Vector3::Distance(pin, {0.f, 2.f, 0.f}), 0.05f) << "frame " << i << ": the pin holds";
    }
    EXPECT_LT(lowest, c.lowestBelow);
    EXPECT_GT(lowest, c.lowestAbove);
    EXPECT_NEAR(hinge.angle(), FlapAngle(flap.transform()), 1.f) << "angle() reads the turn about the axis";
    // After 150 steps, or 3 s, the swing must have died down onto the limit.
    if (c.useLimits) {
        EXPECT_NEAR(hinge.angle(), -40.f, 2.f) << "it rests on its lower limit";
    }
}

INSTANTIATE_TEST_SUITE_P(Flaps, HingeTest,
                         ::testing::Values(FlapCase{"LimitedToTheWorld", true, false, -38.f, -47.f},
                                           FlapCase{"LimitedToABody", true, true, -38.f, -47.f},
                                           FlapCase{"Free", false, false, -150.f, -181.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain of two 1 m links hanging from (0, 3, 0), the lower one kicked sideways: each link's swing
// from its parent stays inside the span.
struct ChainCase {
    // A child's transform also follows its parent's, so a nested link has two sources of motion;
    // the same bounds must hold for it.
    bool nested;  // the lower link's object is a child of the upper one's, as the bones of a skeleton
    // In degrees, used for both swing spans.
    float span;
    float maxBelow;  // the widest swing of either link is below this
    float maxAbove;  // and above this
};

class ConeTwistTest : public PhysicsTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ConeTwistTest, KickedChainSwingsWithinItsSpan) {
    const ChainCase& c = GetParam();
    Rigidbody& upper = DynamicBox("upper", {0.f, 2.5f, 0.f}, {0.1f, 1.f, 0.1f});
    Rigidbody& lower = DynamicBox("lower", {0.f, 1.5f, 0.f}, {0.1f, 1.f, 0.1f});
    if (c.nested) lower.transform().SetParent(&upper.transform());
    // Has no connectedBody, so the upper link hangs from the world at (0, 3, 0); the lower one
    // hangs from the upper.
    auto& top = upper.gameObject().AddComponent<ConeTwistJoint>();
    auto& middle = lower.gameObject().AddComponent<ConeTwistJoint>();
    middle.connectedBody = Ref<Rigidbody>(&upper);
    for (ConeTwistJoint* joint : {&top, &middle}) {
        // The upper end of either link: half its 1 m length above the centre.
        joint->anchor = {0.f, 0.5f, 0.f};
        joint->twistAxis = Vector3::up();
        joint->swingSpan1 = joint->swingSpan2 = c.span;
        joint->twistSpan = 20.f;
    }
    // One step with the chain at rest comes before the kick, so the joints take the straight pose
    // as their zero.
    Step();
    lower.AddForce({6.f, 0.f, 0.f}, ForceMode::VelocityChange);
    float widest = 0.f;
    for (int i = 0; i < 200; ++i) {
        Step();
        const Vector3 upperAxis = upper.transform().rotation() * Vector3::up();
        const Vector3 lowerAxis = lower.transform().rotation() * Vector3::up();
        // Each swing is measured against the link's parent: the upper link against the vertical,
        // the lower against the upper.
        widest = std::max(
            {widest, Vector3::Angle(Vector3::up(), upperAxis), Vector3::Angle(upperAxis, lowerAxis)});
        const Vector3 upperEnd = upper.transform().TransformPoint({0.f, -0.5f, 0.f});
        const Vector3 lowerTop = lower.transform().TransformPoint({0.f, 0.5f, 0.f});
        ASSERT_LT(Vector3::Distance(upperEnd, lowerTop), 0.05f) << "frame " << i << ": the links stay joined";
        ASSERT_LT(Vector3::Distance(upper.transform().TransformPoint({0.f, 0.5f, 0.f}), {0.f, 3.f, 0.f}),
                  0.05f);
    }
    EXPECT_LT(widest, c.maxBelow);
    EXPECT_GT(widest, c.maxAbove);
}

// The lower bounds show that the kick really swings the chain. The row with a span of 170 must
// pass 45 degrees, so it is the span that holds the others below 34.
INSTANTIATE_TEST_SUITE_P(Spans, ConeTwistTest,
                         ::testing::Values(ChainCase{false, 30.f, 34.f, 20.f},
                                           ChainCase{false, 170.f, 180.1f, 45.f},
                                           ChainCase{true, 30.f, 34.f, 20.f}));

TEST_F(JointTest, NewLimitsKeepTheRestPoseAndANewAxisRemakesIt) {
    Rigidbody& flap = DynamicBox("flap", {0.5f, 2.f, 0.f}, {1.f, 0.1f, 0.5f});
    auto& hinge = flap.gameObject().AddComponent<HingeJoint>();
    hinge.anchor = {-0.5f, 0.f, 0.f};
    hinge.axis = Vector3::forward();
    hinge.useLimits = true;
    hinge.lowerLimit = -20.f;
    hinge.upperLimit = 0.f;
    Step(100);
    ASSERT_NEAR(FlapAngle(flap.transform()), -20.f, 2.f);
    // Changed while the joint is live. If this took the present pose as a new zero, the flap would
    // come to rest near -80 instead of -60.
    hinge.lowerLimit = -60.f;
    Step(150);
    EXPECT_NEAR(FlapAngle(flap.transform()), -60.f, 2.f) << "limits count from the level rest pose still";
    EXPECT_NEAR(hinge.angle(), -60.f, 2.f);
    hinge.useLimits = false;
    Step(150);
    EXPECT_LT(FlapAngle(flap.transform()), -75.f) << "without limits it hangs down";
    // A new axis remakes the hinge where the flap is now.
    hinge.axis = -Vector3::forward();
    // Applies the changed axis without a step, so the flap does not move before the angle is read.
    // With the old zero and the axis turned round, the angle would read more than 75.
    Physics::SyncTransforms();
    EXPECT_NEAR(hinge.angle(), 0.f, 0.1f);
}

TEST_F(JointTest, SceneFilesDeclareJointsAndBadOnesAreReported) {
    Scene& scene = world_->CreateScene("fixture", -1);
    const LoadResult result = SceneLoader::LoadDocument(nlohmann::json::parse(R"({"objects": [
        {"id": "frame", "position": [0, 2, 0], "collider": {"box": [0.2, 0.2, 0.2]}, "rigidbody": {"isKinematic": true}},
        {"id": "lid", "position": [0.5, 2, 0], "collider": {"box": [1, 0.1, 0.5]}, "rigidbody": {},
         "components": [{"type": "HingeJoint", "connectedBody": "@frame/Rigidbody", "anchor": [-0.5, 0, 0],
                         "axis": [0, 0, 1], "useLimits": true, "lowerLimit": -20, "upperLimit": 0}]},
        {"id": "arm", "position": [3, 2, 0], "collider": {"box": [0.1, 1, 0.1]}, "rigidbody": {},
         "components": [{"type": "ConeTwistJoint", "anchor": [0, 0.5, 0], "twistAxis": [0, 1, 0],
                         "swingSpan1": 10, "swingSpan2": 15, "twistSpan": 5}]}
    ]})"),
                                                        "scenes/fixture.json", scene);
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    // The objects come back in the document's order: frame, lid, arm.
    auto* hinge = result.objects[1]->GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    // The reference "@frame/Rigidbody" must resolve to that very component, not to an equal one.
    EXPECT_EQ(hinge->connectedBody.get(), result.objects[0]->GetComponent<Rigidbody>());
    auto* cone = result.objects[2]->GetComponent<ConeTwistJoint>();
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->swingSpan2, 15.f);
    Step(100);
    EXPECT_NEAR(hinge->angle(), -20.f, 2.f) << "the lid hangs on its limit";
    // The probe is named after the object's id; it is tested before the value is used below.
    ASSERT_TRUE(Probes::Read("hingeAngle.lid")) << "scenario scripts read the angle";
    EXPECT_NEAR(static_cast<float>(Probes::Read("hingeAngle.lid")->number()), hinge->angle(), 1e-3f);

    // A scene of its own keeps the refused document apart from the joints loaded above.
    Scene& bad = world_->CreateScene("bad", -1);
    const LoadResult refused = SceneLoader::LoadDocument(nlohmann::json::parse(R"({"objects": [
        {"id": "door", "collider": {"box": [1, 2, 0.1]}, "rigidbody": {},
         "components": [{"type": "ConeTwistJoint", "swingSpan1": 200}]}
    ]})"),
                                                         "scenes/bad.json", bad);
    EXPECT_FALSE(refused.ok);
}

TEST_F(JointTest, JointWithoutABodyLogsOnceAndWorksOnceItHasOne) {
    LogCapture log;
    // A plain collider with no Rigidbody, which leaves the hinge nothing to hold.
    GameObject& door = Box("door", {0.5f, 2.f, 0.f}, {1.f, 0.1f, 0.5f}).gameObject();
    auto& hinge = door.AddComponent<HingeJoint>();
    hinge.anchor = {-0.5f, 0.f, 0.f};
    hinge.axis = Vector3::forward();
    Step(5);
    // Five steps, one message: the joint must not repeat it while the body is missing.
    ASSERT_EQ(log.Count("HingeJoint of 'door': needs an enabled Rigidbody on its object"), 1);
    // The hinge has to notice the new body by itself; it is neither added again nor changed.
    door.AddComponent<Rigidbody>();
    Step(30);
    EXPECT_LT(hinge.angle(), -10.f) << "it swings once the body is there";
    EXPECT_LT(Vector3::Distance(door.transform().TransformPoint(hinge.anchor), {0.f, 2.f, 0.f}), 0.03f);
    // Taking the body away releases the joint; the door falls free.
    Object::DestroyImmediate(door.GetComponent<Rigidbody>());
    Step(5);
    // Exactly 0, the value read while no joint is in effect.
    EXPECT_EQ(hinge.angle(), 0.f);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A world with jointed bodies destroyed while another world is current: its bodies and joints leave
// their own physics, not the current world's (the sanitizer build catches the other way).
TEST(JointWorldsTest, AWorldWithJointsCanBeDestroyedWhileAnotherIsCurrent) {
    // This test does not use the PhysicsTest fixture, so it registers the module itself before
    // building a world.
    RegisterPhysicsModule();
    auto first = std::make_unique<World>();
    // Goes into the world that is current, which is first until second is built.
    GameObject& a = GameObject::Create("a");
    a.AddComponent<BoxCollider>();
    a.AddComponent<Rigidbody>();
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition({1.f, 0.f, 0.f});
    b.AddComponent<BoxCollider>();
    Rigidbody& body = b.AddComponent<Rigidbody>();
    b.AddComponent<HingeJoint>().connectedBody = a.GetComponent<Rigidbody>();
    // Steps the first world so that its bodies and the joint are in its physics before it is
    // destroyed.
    first->Step(Time::fixedDeltaTime);
    auto second = std::make_unique<World>();
    // Building a world makes it the current one, which sets up the case: first now has to go while
    // another is current.
    ASSERT_EQ(World::current, second.get());
    EXPECT_FALSE(body.isKinematic);
    // Destroys a and b with their components, so the references to them, body included, must not
    // be used from here on.
    first.reset();
    EXPECT_EQ(World::current, second.get()) << "the current world stays current";
    // The surviving world must still step after the other one's joints are gone.
    second->Step(Time::fixedDeltaTime);
}

}  // namespace
}  // namespace engine::test
