#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, BoxFallsOntoTheFloorAndSleeps) {
    Floor();
    Rigidbody& box = DynamicBox("box", {0.f, 3.f, 0.f});
    Step(10);
    EXPECT_LT(box.transform().position().y, 3.f) << "gravity pulls the box down";
    EXPECT_FALSE(box.IsSleeping());
    const int frames = StepUntil([&] { return box.IsSleeping(); }, 500);
    ASSERT_GT(frames, 0) << "the box never went to sleep";
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "it rests on the floor";
    EXPECT_LT(box.velocity().magnitude(), 0.2f);
}

}  // namespace
}  // namespace engine::test
