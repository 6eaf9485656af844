/*
 * Moves bodies, controllers and plain colliders into each other and checks which contact events
 * reach the Recorder components on either side. A test builds its shapes with the fixture's
 * helpers, advances the world with Step or StepUntil, then counts the recorded entries by event
 * name. Entries pile up from step to step, so a test that looks at one phase clears them first.
 * The tests of ignored pairs and layers judge mainly by position: a body that falls past a surface
 * was let through, one that rests on it was held.
 */
#include "PhysicsTestSupport.h"
#include "engine/math/Quaternion.h"

namespace engine::test {
namespace {

using ContactsTest = PhysicsTest;

// The volume fills y 4.5 to 5.5 and the ball is 0.3 m high, so they overlap while the ball's
// centre goes from 5.65 down to 4.35. At 7 to 8 m/s that takes about 0.17 s, or eight steps of
// 0.02 s, which leaves room for several stays between the enter and the exit.
TEST_F(ContactsTest, BodyFallingThroughATriggerEntersOnceAndLeavesOnce) {
    BoxCollider& volume = Box("volume", {0.f, 5.f, 0.f}, {2.f, 1.f, 2.f}, true);
    auto& inside = volume.gameObject().AddComponent<Recorder>();
    Rigidbody& ball = DynamicBox("ball", {0.f, 8.f, 0.f}, {0.3f, 0.3f, 0.3f});
    auto& passing = ball.gameObject().AddComponent<Recorder>();
    StepUntil([&] { return ball.transform().position().y < 2.f; }, 300);

    EXPECT_EQ(inside.Count("TriggerEnter"), 1);
    EXPECT_EQ(inside.Count("TriggerExit"), 1);
    EXPECT_GE(inside.Count("TriggerStay"), 1);
    EXPECT_EQ(inside.Count("CollisionEnter"), 0) << "a trigger is no solid";
    // Stops the test here if nothing was recorded, since front() and back() on an empty list are
    // undefined.
    ASSERT_FALSE(inside.entries.empty());
    EXPECT_EQ(inside.entries.front().what, "TriggerEnter");
    EXPECT_EQ(inside.entries.front().other, "ball");
    EXPECT_EQ(inside.entries.back().what, "TriggerExit");
    // The body hears the same story from its side.
    EXPECT_EQ(passing.Count("TriggerEnter"), 1);
    EXPECT_EQ(passing.Count("TriggerExit"), 1);
    EXPECT_EQ(passing.First("TriggerEnter")->other, "volume");
}

TEST_F(ContactsTest, ControllerWalkingThroughATriggerEntersOnceAndLeavesOnce) {
    Floor();
    // The zone covers z 2.5 to 3.5. With a radius of 0.3 the controller touches it from about z =
    // 2.2 to 3.8, so a walk of 6 m crosses it completely.
    BoxCollider& zone = Box("zone", {0.f, 1.f, 3.f}, {4.f, 2.f, 1.f}, true);
    auto& recorder = zone.gameObject().AddComponent<Recorder>();
    CharacterController& controller = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    for (int i = 0; i < 150; ++i) {  // 6 m at 2 m/s
        // The downward part is a displacement of about 0.2 m per move that holds the controller on
        // the floor; it does not build up like gravity.
        controller.Move(Vector3(0.f, -9.8f, 2.f) * Time::fixedDeltaTime);
        Step();
    }
    ASSERT_GT(controller.transform().position().z, 5.f) << "a trigger does not block the walk";
    EXPECT_EQ(recorder.Count("TriggerEnter"), 1);
    EXPECT_EQ(recorder.Count("TriggerExit"), 1);
    EXPECT_EQ(recorder.First("TriggerEnter")->other, "player");
}

// What moves into a volume decides whether it counts: bodies do, a static collider does not.
struct MoverCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool rigidbody;
    // Read only when rigidbody is true.
    bool kinematic;
    int enters;
};

class TriggerMoverTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(TriggerMoverTest, MovingIntoAVolume) {
    BoxCollider& volume = Box("cargo", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, true);
    auto& recorder = volume.gameObject().AddComponent<Recorder>();
    BoxCollider& item = Box("item", {0.f, 0.f, -5.f}, {0.3f, 0.3f, 0.3f});
    if (GetParam().rigidbody) {
        auto& body = item.gameObject().AddComponent<Rigidbody>();
        body.isKinematic = GetParam().kinematic;
        // Without this the dynamic item would gain fall speed between the placements below.
        body.useGravity = false;
    }
    for (int i = 0; i < 50; ++i) {  // carried in by its transform, 0.1 m per frame
        // The last position is -5 + 4.9 = -0.1, still inside the volume's -1 to 1, which is why no
        // exit is expected. The item, 0.15 m to each side of its centre, first reaches the volume
        // at i = 39, where z is -1.1.
        item.transform().SetPosition({0.f, 0.f, -5.f + 0.1f * static_cast<float>(i)});
        Step();
    }
    EXPECT_EQ(recorder.Count("TriggerEnter"), GetParam().enters);
    EXPECT_EQ(recorder.Count("TriggerExit"), 0);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerMoverTest,
                         ::testing::Values(MoverCase{"kinematic", true, true, 1}, MoverCase{"dynamic", true, false, 1},
                                           MoverCase{"static", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A volume on a kinematic body over static walls, all standing still, keeps its overlaps from step to
// step; whichever side game code then moves or reshapes, the overlap is looked at again at once. The
// volume stands turned by 45 degrees, so the moved wall still lies within its bounding box and only the
// shapes themselves tell that they parted.
struct StillVolumeCase {
    const char* name;
    // Runs once, after the overlap has been seen to hold. A plain function pointer is enough
    // because the lambdas below capture nothing.
    void (*change)(BoxCollider& volume, BoxCollider& wall);
};

class StillVolumeTest : public PhysicsTest, public ::testing::WithParamInterface<StillVolumeCase> {};

// Three phases, with the entries cleared between them: the overlap begins and holds, one side
// changes, and then both stand apart in silence.
TEST_P(StillVolumeTest, ChangingEitherSideEndsTheOverlap) {
    BoxCollider& volume = Box("ambience", {0.f, 0.f, 0.f}, {10.f, 4.f, 10.f}, true);
    volume.transform().SetRotation(Quaternion::Euler(0.f, 45.f, 0.f));
    volume.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    auto& recorder = volume.gameObject().AddComponent<Recorder>();
    BoxCollider& wall = Box("wall", {2.f, 0.f, 0.f}, {0.2f, 3.f, 0.2f});
    // The enter must come exactly once over these steps, or the stays counted next would mean
    // nothing.
    Step(3);
    ASSERT_EQ(recorder.Count("TriggerEnter"), 1);
    recorder.entries.clear();
    Step(4);
    EXPECT_EQ(recorder.Count("TriggerStay"), 4) << "still, the wall stays inside";

    recorder.entries.clear();
    GetParam().change(volume, wall);
    // A single step must deliver the exit, and without a stay beside it.
    Step(1);
    EXPECT_EQ(recorder.Count("TriggerExit"), 1);
    EXPECT_EQ(recorder.Count("TriggerStay"), 0);
    recorder.entries.clear();
    Step(3);
    EXPECT_TRUE(recorder.entries.empty()) << "apart, nothing more";
}

// Both moves put the wall at (4, 0, 4) from the volume's centre, 5.66 m along the diagonal. The
// turned box reaches 5 m that way, so they are apart, while its bounding box reaches 7.07 m on x
// and z and still contains the wall. The shrunk volume reaches 0.5 m along its own axes, and the
// wall lies about 1.4 m out on each.
INSTANTIATE_TEST_SUITE_P(
    Changes, StillVolumeTest,
    ::testing::Values(
        StillVolumeCase{"wall_moved", [](BoxCollider&, BoxCollider& wall) { wall.transform().SetPosition({4.f, 0.f, 4.f}); }},
        StillVolumeCase{"volume_moved",
                        [](BoxCollider& volume, BoxCollider&) { volume.transform().SetPosition({-2.f, 0.f, -4.f}); }},
        StillVolumeCase{"volume_shrunk", [](BoxCollider& volume, BoxCollider&) { volume.size = {1.f, 1.f, 1.f}; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, SleepingBodyInsideATriggerKeepsStaying) {
    Floor();
    BoxCollider& volume = Box("volume", {0.f, 1.f, 0.f}, {3.f, 2.f, 3.f}, true);
    auto& recorder = volume.gameObject().AddComponent<Recorder>();
    Rigidbody& box = DynamicBox("box", {0.f, 0.6f, 0.f});
    // The wait must end with the box asleep, otherwise the stays below would come from a body that
    // is still awake.
    ASSERT_GT(StepUntil([&] { return box.IsSleeping(); }, 500), 0);
    recorder.entries.clear();
    Step(5);
    EXPECT_EQ(recorder.Count("TriggerStay"), 5);
    EXPECT_EQ(recorder.Count("TriggerExit"), 0);
}

// Disabling drops the overlap without an exit, so a listener that counts who is inside cannot rely
// on enters and exits balancing. Enabling again starts the overlap afresh.
TEST_F(ContactsTest, DisabledVolumeReportsNoExitAndEntersAgainWhenEnabled) {
    BoxCollider& volume = Box("volume", {0.f, 0.f, 0.f}, {3.f, 3.f, 3.f}, true);
    auto& recorder = volume.gameObject().AddComponent<Recorder>();
    Rigidbody& box = DynamicBox("box", {0.f, 0.f, 0.f});
    box.useGravity = false;
    Step(2);
    ASSERT_EQ(recorder.Count("TriggerEnter"), 1);
    volume.SetEnabled(false);
    Step(2);
    EXPECT_EQ(recorder.Count("TriggerExit"), 0);
    volume.SetEnabled(true);
    Step(2);
    // The entries were not cleared, so 2 is the first enter plus the one after enabling.
    EXPECT_EQ(recorder.Count("TriggerEnter"), 2);
}

TEST_F(ContactsTest, LandingReportsTheImpactSpeedOnBothSides) {
    BoxCollider& floor = Floor();
    auto& ground = floor.gameObject().AddComponent<Recorder>();
    // From 2 m (bottom face at 2.0) the box lands at about sqrt(2 g h) = 6.3 m/s.
    Rigidbody& box = DynamicBox("box", {0.f, 2.5f, 0.f}, Vector3::one(), 3.f);
    auto& falling = box.gameObject().AddComponent<Recorder>();
    // The 2 m fall takes about 0.64 s, or 32 steps; the remaining steps give the box time to
    // bounce or lose contact, which would show as a second enter or an exit.
    Step(120);
    ASSERT_EQ(falling.Count("CollisionEnter"), 1);
    const Recorder::Entry& hit = *falling.First("CollisionEnter");
    EXPECT_EQ(hit.other, "floor");
    // The speed grows by about 0.2 m/s in each step of the fall, so the reported value can differ
    // a little from the formula.
    EXPECT_NEAR(hit.speed, std::sqrt(2.f * 9.81f * 2.f), 0.5f);
    EXPECT_GT(hit.normal.y, 0.99f) << "the normal points from the floor toward the box";
    ASSERT_EQ(ground.Count("CollisionEnter"), 1);
    // Both sides get the same speed for one impact, while the normal is turned round for each
    // listener.
    EXPECT_NEAR(ground.First("CollisionEnter")->speed, hit.speed, 1e-4f);
    EXPECT_LT(ground.First("CollisionEnter")->normal.y, -0.99f);
    EXPECT_EQ(falling.Count("CollisionExit"), 0) << "it stays on the floor";
}

TEST_F(ContactsTest, IgnoringAPairInContactDropsItThroughAndRestoringCatchesTheNext) {
    BoxCollider& floor = Floor();
    Rigidbody& box = DynamicBox("box", {0.f, 0.5f, 0.f});
    auto& recorder = box.gameObject().AddComponent<Recorder>();
    BoxCollider& boxCollider = *box.GetComponent<BoxCollider>();
    // The box has to be asleep here, so ignoring the pair must also take effect on a resting body
    // that nothing else disturbs.
    ASSERT_GT(StepUntil([&] { return box.IsSleeping(); }, 500), 0) << "resting on the floor";
    ASSERT_EQ(recorder.Count("CollisionEnter"), 1);

    Physics::IgnoreCollision(boxCollider, floor);
    // Asked with the two colliders swapped, since a pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, boxCollider));
    // In 0.6 s of free fall the box drops about 1.8 m, from 0.5 to roughly -1.3.
    Step(30);
    EXPECT_LT(box.transform().position().y, -0.5f) << "the floor no longer holds it";
    EXPECT_EQ(recorder.Count("CollisionExit"), 1);

    // Restored: a second box placed above is held again.
    Physics::IgnoreCollision(boxCollider, floor, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(floor, boxCollider));
    // It is the same box, lifted so that its bottom is 0.5 m above the floor. Its velocity is
    // cleared as well, or the speed gained in the fall would go with it.
    box.transform().SetPosition({0.f, 1.f, 0.f});
    box.SetVelocity(Vector3::zero());
    Step(100);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

TEST_F(ContactsTest, IgnoredControllerWalksThroughAnItem) {
    Floor();
    BoxCollider& item = Box("item", {0.f, 0.5f, 2.f}, {1.f, 1.f, 1.f});
    CharacterController& controller = Controller({0.f, 0.f, 0.f}, 1.2f, 0.3f);
    Physics::IgnoreCollision(item, controller);
    // No Step is needed: Move does its own sweep. The 100 moves add up to 5 m, past the item that
    // fills z 1.5 to 2.5.
    for (int i = 0; i < 100; ++i) controller.Move(Vector3(0.f, -0.2f, 0.05f));
    EXPECT_GT(controller.transform().position().z, 4.5f);
    // Disabling one of them forgets the pair, and a disabled one cannot be paired.
    item.SetEnabled(false);
    item.SetEnabled(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(item, controller));
    item.SetEnabled(false);
    // Pairing a disabled collider has no effect, and enabling it later does not bring the pair to
    // life.
    Physics::IgnoreCollision(item, controller);
    item.SetEnabled(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(item, controller));
}

TEST_F(ContactsTest, LayerMatrixFromContentKeepsACarriedItemOffThePlayer) {
    BoxCollider& floor = Floor();
    // The floor stands in for the player, so the test needs no controller to exercise that pair of
    // layers.
    floor.gameObject().SetLayer(LayerMask::NameToLayer("Player"));
    Rigidbody& item = DynamicBox("item", {0.f, 0.5f, 0.f});
    item.gameObject().SetLayer(LayerMask::NameToLayer("CarryingItem"));
    ASSERT_GE(item.gameObject().layer(), 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(item.gameObject().layer(), floor.gameObject().layer()));
    Step(30);
    EXPECT_LT(item.transform().position().y, -0.5f) << "CarryingItem and Player do not collide";

    // Back on the layer of lying items, it collides again.
    item.gameObject().SetLayer(LayerMask::NameToLayer("Interactable"));
    item.transform().SetPosition({0.f, 1.f, 0.f});
    item.SetVelocity(Vector3::zero());
    Step(100);
    EXPECT_NEAR(item.transform().position().y, 0.5f, 0.03f);
}

TEST_F(ContactsTest, CallbackThatDisablesAColliderStopsFurtherEvents) {
    BoxCollider& volume = Box("volume", {0.f, 0.f, 0.f}, {3.f, 3.f, 3.f}, true);
    struct SwitchOff : Component {
        int calls = 0;
        void OnTriggerEnter(Collider& other) override {
            ++calls;
            other.SetEnabled(false);
        }
    };
    // The order of these two components matters: the switcher hears the enter first and disables
    // the collider before the recorder's turn.
    auto& switcher = volume.gameObject().AddComponent<SwitchOff>();
    auto& recorder = volume.gameObject().AddComponent<Recorder>();
    Rigidbody& a = DynamicBox("a", {0.f, 0.f, 0.f});
    a.useGravity = false;
    // Further steps show that the disabled collider neither enters again nor causes a late exit.
    Step(3);
    EXPECT_EQ(switcher.calls, 1);
    EXPECT_EQ(recorder.Count("TriggerEnter"), 0) << "the collider went away before the next listener";
    EXPECT_EQ(recorder.Count("TriggerExit"), 0);
}

TEST_F(ContactsTest, LayerPairSwitchedAtRunTimeLetsABodyThroughAndBack) {
    const int shelfLayer = 30, itemLayer = 31;
    Rigidbody& shelf = DynamicBox("shelf", {0.f, 1.f, 0.f}, {2.f, 0.2f, 2.f});
    // Kinematic, so the shelf hangs in the air while the item falls on it.
    shelf.isKinematic = true;
    shelf.gameObject().SetLayer(shelfLayer);
    Rigidbody& item = DynamicBox("item", {0.f, 1.6f, 0.f}, {0.4f, 0.4f, 0.4f});
    item.gameObject().SetLayer(itemLayer);
    // The test needs a pair that collides to begin with; if the project's matrix already ignored
    // it, the landing below could not happen.
    ASSERT_FALSE(Physics::GetIgnoreLayerCollision(itemLayer, shelfLayer));
    Step(100);
    // The shelf's top is at 1 + 0.1 and the item's centre 0.2 above it, which makes 1.3.
    ASSERT_NEAR(item.transform().position().y, 1.3f, 0.03f) << "it comes to rest on the shelf";

    Physics::IgnoreLayerCollision(shelfLayer, itemLayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(itemLayer, shelfLayer)) << "either order";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(itemLayer, 0)) << "only that pair";
    Step(30);
    EXPECT_LT(item.transform().position().y, 0.f) << "the item falls through the shelf";

    Physics::IgnoreLayerCollision(itemLayer, shelfLayer, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(shelfLayer, itemLayer));
    item.transform().SetPosition({0.f, 1.6f, 0.f});
    item.SetVelocity(Vector3::zero());
    Step(100);
    EXPECT_NEAR(item.transform().position().y, 1.3f, 0.03f) << "restored, the shelf holds it again";

    // The switch belongs to this world: the next one starts from the project's matrix.
    Physics::IgnoreLayerCollision(shelfLayer, itemLayer);
    // The old world is destroyed before the new one is built; assigning directly would have both
    // alive for a moment.
    world_.reset();
    world_ = std::make_unique<World>();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(shelfLayer, itemLayer));
}

}  // namespace
}  // namespace engine::test
