/*
 * Checks the vector types, mainly where float geometry goes wrong: lengths near zero, parallel or
 * opposite directions, and steps that could pass their target. The length 1e-5 recurs as the
 * border below which a vector counts as zero and two vectors count as equal. EXPECT_EQ on whole
 * vectors therefore has that tolerance built in, and tests that need an exact match compare single
 * components or call Near with tolerance 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

TEST(Vector3, NormalizeGivesZeroAtOrBelowTheMinimumLength) {
    // The border applies to the length of the whole vector: three components of 5e-6 give 8.7e-6
    // and normalize to zero, while a single 2e-5 still gives a unit vector.
    const std::pair<Vector3, Vector3> cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, -7}, {0, 0, -1}},
        {{2e-5f, 0, 0}, {1, 0, 0}},  // short but above 1e-5: still a direction
        {{1e-6f, 0, 0}, {0, 0, 0}},   {{5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}},  // length 8.7e-6
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& [v, expected] : cases) {
        const Vector3 n = v.normalized();
        EXPECT_EQ(n.x, expected.x) << ::testing::PrintToString(v);  // exact: zero means zero
        EXPECT_NEAR(n.y, expected.y, 1e-6f);
        EXPECT_NEAR(n.z, expected.z, 1e-6f);
        Vector3 inPlace = v;
        inPlace.Normalize();
        // A tolerance of 0 requires the in-place and the returning form to give identical results.
        EXPECT_TRUE(Near(inPlace, n, 0.f));
    }
}

TEST(Vector3, EqualityToleratesDifferencesShorterThan1e5) {
    // Equality looks at the length of the difference, not at each component. That is why a gap of
    // 7e-6 per component is equal for the two components of Vector2 (9.9e-6) but not for the three
    // of Vector3 (1.2e-5).
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3 + 9e-6f));
    EXPECT_EQ(Vector3(0, 0, 0), Vector3(5e-6f, 5e-6f, 5e-6f));  // length 8.7e-6
    EXPECT_NE(Vector3(0, 0, 0), Vector3(1.1e-5f, 0, 0));
    EXPECT_NE(Vector3(0, 0, 0), Vector3(7e-6f, 7e-6f, 7e-6f));  // length 1.2e-5
    EXPECT_NE(Vector2(0, 0), Vector2(1.1e-5f, 0));
    EXPECT_EQ(Vector2(0, 0), Vector2(7e-6f, 7e-6f));  // length 9.9e-6
}

TEST(Vector3, AngleIsUnsignedDegreesAndSignedAngleFollowsTheAxis) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // A zero vector has no direction, and its angle is defined as 0 instead of NaN. In the last
    // row the angle is about 1e-3 radians, or 0.0573 degrees, where the cosine is only 5e-7 below
    // 1, so precision matters.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90.f}, {Vector3::forward(), Vector3::back(), 180.f},
        {Vector3::forward(), {0, 0, 5}, 0.f},         {{1, 1, 0}, {1, 0, 0}, 45.f},
        {Vector3::zero(), Vector3::up(), 0.f},        {{1, 0, 0}, {1, 1e-3f, 0}, 0.0573f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);

    // The sign depends on the axis the turn is seen from: forward to right is +90 about up and -90
    // about down.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.f, 1e-3f);
}

TEST(Vector3, MoveTowardsStepsAndStopsOnTheTarget) {
    const Vector3 target(3, 4, 0);
    Vector3 v = Vector3::zero();
    // The target is 5 away and each step covers 2, so 3 and then 1 remain. The third step is
    // longer than the rest of the way and must land on the target, and the fourth must stay there.
    const float expectedDistances[] = {3.f, 1.f, 0.f, 0.f};
    for (float expected : expectedDistances) {
        v = Vector3::MoveTowards(v, target, 2.f);
        EXPECT_NEAR(Vector3::Distance(v, target), expected, 1e-5f);
    }
    EXPECT_EQ(v.x, target.x);  // lands exactly, no float drift past it
    EXPECT_EQ(v.y, target.y);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 1}, 5.f), Vector2(0, 1));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4.f), Vector2(0, 4));
}

TEST(Vector3, ProjectionsAndReflection) {
    // The length of the axis must cancel out: the dot product 8 divided by the squared length 4
    // gives 2, and 2 * (0, 2, 0) is (0, 4, 0). With a zero axis that division has no answer, and
    // the result is zero.
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 3, 0}), {3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    // The length is 10, so the vector is halved to reach 5. The next one has length 1, is already
    // within the limit and comes back as it was.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5.f), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5.f), {0, 0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, -1, 0.5f}), {2, -2, 1.5f}));
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0}));
}

TEST(Vector3, RotateTowardsTurnsByTheAngleAndStepsTheLength) {
    // RotateTowards takes its turn limit in radians, while Angle and SignedAngle report degrees.
    const float quarter = Mathf::PI / 4.f;
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), quarter, 0.f), {h, 0, h}));
    // Only 90 degrees separate the two, so the allowed half turn stops at the target direction.
    // Length is limited separately: from 1 towards 3 by at most 1 gives 2.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, Mathf::PI, 1.f), {2, 0, 0}));
    // Opposite directions do not define a plane to turn in, so the side it turns to is left open.
    // The size of the turn and the kept length are checked instead.
    const Vector3 halfTurn = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), quarter, 0.f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), halfTurn), 45.f, 1e-3f);
    EXPECT_NEAR(halfTurn.magnitude(), 1.f, 1e-5f);
}

TEST(Vector3, SmoothDampArrivesWithoutOvershootingAndRespectsMaxSpeed) {
    const Vector3 target(10, 0, -5);
    Vector3 position = Vector3::zero();
    Vector3 velocity;
    const float dt = 1.f / 60.f;
    const float maxSpeed = 8.f;
    for (int frame = 0; frame < 240; ++frame) {
        const Vector3 before = position;
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, maxSpeed, dt);
        // At 8 units/s one frame may cover 8 / 60, about 0.133 units. The extra 1% absorbs
        // rounding.
        EXPECT_LE(Vector3::Distance(before, position), maxSpeed * dt * 1.01f) << "frame " << frame;
        // The distance to the target may not grow between frames, which rules out swinging past it
        // and back.
        EXPECT_LE(Vector3::Distance(position, target), Vector3::Distance(before, target) + 1e-5f);
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
    EXPECT_LT(velocity.magnitude(), 1e-2f);

    velocity = {50, 0, 0};  // rushing in on a long frame: lands on the target and stops there
    // The incoming speed would cover 5 units in this frame for a gap of 1. The position must match
    // the target exactly, and the velocity must end at zero so that the next frame does not carry
    // on.
    EXPECT_TRUE(
        Near(Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.1f, Mathf::Infinity, 0.1f), {1, 0, 0}, 0));
    EXPECT_EQ(velocity, Vector3::zero());
}

TEST(Vector2, AnglesAndNormalize) {
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.f, 1e-3f);
    // Counter-clockwise from +x towards +y is positive.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.f, 1e-3f);
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
    EXPECT_NEAR(Vector2::ClampMagnitude({6, 8}, 5.f).magnitude(), 5.f, 1e-5f);
}

TEST(Vector, IndexingAndExplicitConversions) {
    Vector3 v(1, 2, 3);
    // The index operator returns a reference, so writing through it changes y: 1 + 7 + 3 = 11.
    v[1] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 11.f);
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    // Going down to Vector2 drops z.
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    Vector4 w(Vector3(1, 2, 3), 4);
    EXPECT_EQ(w[3], 4.f);
    EXPECT_EQ(w.xyz(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine
