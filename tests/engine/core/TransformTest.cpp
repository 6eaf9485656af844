/*
 * Builds small parent and child hierarchies in a World and checks the poses, order and active
 * state that follow from them. World values are derived from the local ones through the chain of
 * parents, so most tests change one transform and read another.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // Declared first so that it exists before the objects below are created; child also needs
    // parent to be initialised already.
    World world;
    Transform& parent = GameObject::Create("parent").transform();
    Transform& child = GameObject::Create("child", &parent).transform();
};

TEST_F(TransformTest, ChildFollowsParentPoseAndScale) {
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {3, 2, 3});  // +Z of a parent turned +90 yaw is +X, scaled by 2
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    // Takes the world point back through position, rotation and scale, which must give the local
    // position set above.
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    parent.SetPosition({5, 0, 0});
    Transform& other = GameObject::Create("other").transform();
    other.SetPosition({1, 1, 1});
    other.SetParent(&parent);
    ExpectNear(other.position(), {1, 1, 1});
    // Reparenting keeps the world position by default, so the local one becomes 1 - 5 = -4 on x.
    ExpectNear(other.localPosition(), {-4, 1, 1});

    Transform& loose = GameObject::Create("loose").transform();
    loose.SetLocalPosition({1, 0, 0});
    loose.SetParent(&parent, false);
    // Passing false keeps the local values instead, and the object moves in the world to 5 + 1 =
    // 6.
    ExpectNear(loose.position(), {6, 0, 0});
}

TEST_F(TransformTest, MovingParentUpdatesCachedChildren) {
    child.SetLocalPosition({1, 0, 0});
    // This read is needed: it gives the child a world position to cache before the parent moves,
    // so a stale cache would show up in the second read.
    EXPECT_NEAR(child.position().x, 1.f, 1e-5f);
    parent.SetPosition({10, 0, 0});
    EXPECT_NEAR(child.position().x, 11.f, 1e-5f);
}

TEST_F(TransformTest, LookAtAndPitchSign) {
    parent.SetPosition({0, 0, 0});
    parent.LookAt(Vector3(0, -1, 1));
    ExpectNear(parent.forward(), Vector3(0, -1, 1).normalized());
    EXPECT_GT(parent.eulerAngles().x, 0.f) << "looking down is a positive pitch";
    // The target is as far down as it is ahead, which makes the angle 45 degrees.
    EXPECT_NEAR(parent.eulerAngles().x, 45.f, 1e-3f);
}

TEST_F(TransformTest, NeverParentsUnderItsOwnChild) {
    // The request would close a loop in the hierarchy, so it is ignored and both links stay as
    // they were.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    Transform& grandchild = GameObject::Create("leaf", &child).transform();
    EXPECT_EQ(parent.Find("child/leaf"), &grandchild);
    // A bare name matches direct children only; deeper ones need the path.
    EXPECT_EQ(parent.Find("leaf"), nullptr);
    Transform& second = GameObject::Create("second", &parent).transform();
    second.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &second);
    // Moving second to the front pushes child from index 0 to 1.
    EXPECT_EQ(child.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivatesInHierarchy) {
    Transform& off = GameObject::Create("off").transform();
    off.gameObject().SetActive(false);
    child.SetParent(&off);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    child.SetParent(nullptr);
    // The child's own active flag was never changed, so leaving the inactive parent is enough to
    // make it active again.
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
}

}  // namespace
