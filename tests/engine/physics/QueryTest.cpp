/*
 * Checks ray casts, sphere casts and overlap tests against one fixed row of boxes along +z. The
 * fixture builds the row after the base class has made the world, and the tests then query it from
 * the origin or from points along the row. Expected distances follow from the boxes' near faces,
 * which lie 0.25 m in front of their centres. The cases cover layer masks, the choice about
 * triggers, ray length, and when moved or switched-off objects show up in results.
 */
#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

// Along +z from the origin: a trigger at 2 m, a solid "Interactable" box at 4 m, a solid "Default"
// wall at 6 m, and a dynamic body at 8 m.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        interactable = LayerMask::NameToLayer("Interactable");
        // The index is used as a shift count later, and shifting by a negative number is
        // undefined. A fatal failure here also keeps the test body from running.
        ASSERT_GE(interactable, 0);
        // All four boxes are 0.5 deep, so their near faces lie at 1.75, 3.75, 5.75 and 7.75. The
        // expected distances below come from these numbers.
        Box("trigger", {0.f, 0.f, 2.f}, {1.f, 1.f, 0.5f}, true);
        Box("item", {0.f, 0.f, 4.f}, {1.f, 1.f, 0.5f}).gameObject().SetLayer(interactable);
        Box("wall", {0.f, 0.f, 6.f}, {1.f, 1.f, 0.5f});
        Rigidbody& body = DynamicBox("body", {0.f, 0.f, 8.f}, {1.f, 1.f, 0.5f});
        // Without this, the body would drop out of the ray's line in tests that step the world.
        body.useGravity = false;
    }
    int interactable = -1;
};

struct RayCase {
    const char* name;
    // The negative codes stand in for real masks because the parameters are built before SetUp has
    // looked up the layer index. The test body turns them into bits.
    int mask;  // -1 everything; -2 only Interactable; -3 everything but Interactable
    QueryTriggerInteraction triggers;
    const char* firstHit;
    float distance;
};

class RayFilterTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayFilterTest, NearestHitHonoursMaskAndTriggerChoice) {
    const RayCase& c = GetParam();
    int mask = c.mask;
    // With index 8, for example, -2 becomes 256 and -3 becomes every bit but that one. The value
    // -1 passes unchanged, since it already has all bits set.
    if (c.mask == -2) mask = 1 << interactable;
    if (c.mask == -3) mask = ~(1 << interactable);
    RaycastHit hit;
    const bool found = Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), hit, 100.f, mask, c.triggers);
    ASSERT_TRUE(found);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->gameObject().name(), c.firstHit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +z, so the hit point's z equals the distance.
    // The face it meets looks back at the origin, hence a normal of -1 in z.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayFilterTest,
    ::testing::Values(RayCase{"triggers", -1, QueryTriggerInteraction::Collide, "trigger", 1.75f},
                      RayCase{"no triggers", -1, QueryTriggerInteraction::Ignore, "item", 3.75f},
                      RayCase{"only items", -2, QueryTriggerInteraction::Collide, "item", 3.75f},
                      RayCase{"no items", -3, QueryTriggerInteraction::Ignore, "wall", 5.75f}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names in GoogleTest may hold only letters, digits and underscores, so "no triggers"
        // becomes "no_triggers".
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    const auto hits = Physics::RaycastAll({0.f, 0.f, 0.f}, Vector3::forward(), 100.f, Physics::kAllLayers,
                                          QueryTriggerInteraction::Collide);
    // Fatal on purpose: the loop below indexes a four-name array by the number of hits.
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"trigger", "item", "wall", "body"};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider->gameObject().name(), order[i]);
        if (i > 0) {
            EXPECT_GT(hits[i].distance, hits[i - 1].distance);
        }
    }
    EXPECT_TRUE(hits[3].rigidbody) << "a body's hit carries its rigidbody";
    EXPECT_FALSE(hits[2].rigidbody);
}

TEST_F(QueryTest, RayStopsAtItsLengthAndIgnoresAVolumeAroundItsOrigin) {
    // With triggers ignored, the first face is the item's at 3.75. A 3 m ray ends short of it,
    // while 3.8 m just reaches it.
    EXPECT_FALSE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), 3.f, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), 3.8f, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    // Starting inside the item, the ray sees the wall first.
    RaycastHit hit;
    // The item spans 3.75 to 4.25, so a start at 4 is inside it. The wall's face at 5.75 is the
    // next one ahead.
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 4.f}, Vector3::forward(), hit, 100.f));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    // The global default for triggers applies when the call does not choose.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), hit, 100.f));
    EXPECT_EQ(hit.collider->gameObject().name(), "item");
    // The flag is global and outlives this fixture, so later tests rely on its being set back.
    Physics::queriesHitTriggers = true;
}

TEST_F(QueryTest, RaySeesMovesFromTheNextFrameAndDisabledObjectsAtOnce) {
    GameObject& wall = GameObject::Find("wall")->transform().gameObject();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), hit, 100.f, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "item");
    wall.transform().SetPosition({0.f, 0.f, 1.f});
    // At z = 1 the wall's near face is at 0.75, in front of the trigger's at 1.75, so the next
    // query finds the wall whatever it does with triggers.
    Step();
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), hit, 100.f));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_NEAR(hit.distance, 0.75f, 1e-3f);
    // Within a frame, SyncTransforms takes a move in at once.
    wall.transform().SetPosition({0.f, 0.f, 1.5f});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), hit, 100.f));
    // The wall is now centred at 1.5, so its face is at 1.25. No step has run since the move.
    EXPECT_NEAR(hit.distance, 1.25f, 1e-3f);
    wall.SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), hit, 100.f, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "item");
    // An object switched on is seen at once, moves and all.
    wall.transform().SetPosition({0.f, 0.f, 0.5f});
    // The move to 0.5 happened while the wall was inactive. Neither a step nor SyncTransforms
    // follows, so the distance of 0.25 shows that activation itself takes in the new pose.
    wall.SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, Vector3::forward(), hit, 100.f));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_NEAR(hit.distance, 0.25f, 1e-3f);
}

TEST_F(QueryTest, SphereCastAndOverlapFindTheVolumesTheyTouch) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.f, 0.f, 0.f}, 0.25f, Vector3::forward(), hit, 100.f, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "item");
    // The distance is how far the sphere's centre travels, not where it touches: the face at 3.75
    // less the radius of 0.25 gives 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    // A sphere passing beside everything hits nothing.
    EXPECT_FALSE(Physics::SphereCast({2.f, 0.f, 0.f}, 0.25f, Vector3::forward(), hit, 100.f));

    // Sorting the names keeps the comparison independent of the order in which the overlap lists
    // its colliders.
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere spans z from 2 to 4, so it reaches into the trigger (1.75 to 2.25) and the item
    // (3.75 to 4.25).
    EXPECT_EQ(names(Physics::OverlapSphere({0.f, 0.f, 3.f}, 1.f)), (std::vector<std::string>{"item", "trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0.f, 0.f, 3.f}, 1.f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"item"}));
    // Now it spans 2.7 to 3.3, which lies wholly in the gap between 2.25 and 3.75.
    EXPECT_TRUE(Physics::OverlapSphere({0.f, 0.f, 3.f}, 0.3f).empty());
}

}  // namespace
}  // namespace engine::test
