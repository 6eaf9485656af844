/*
 * Fixes the rotation conventions and edge cases of the quaternion type. The Euler tests come
 * first, and later tests use Quaternion::Euler to build their inputs and expected results, so a
 * fault there shows up across the whole set. Rotations are mostly compared by the angle between
 * them or by what they do to a vector, because q and -q have different components but turn vectors
 * alike. Degenerate input, such as a zero axis, a zero direction or opposite directions, has its
 * own rows or checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

const float kHalfRoot2 = std::sqrt(0.5f);

// Rotating input by the Euler angles, in degrees, must give expected.
struct EulerAction {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// The space conventions the game relies on, and the Z, X, Y order: the mixed cases give a different
// answer for any other order.
TEST(QuaternionEuler, RotatesVectorsByTheEngineConventions) {
    const float s30 = 0.5f, c30 = std::sqrt(3.f) / 2.f;
    // In the mixed rows, follow the vector through roll, then pitch, then yaw. With {90, 0, 90},
    // roll takes right to up and pitch then takes up to forward. With {90, 90, 0}, pitch takes
    // forward to down, and yaw leaves down where it is.
    const EulerAction cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw +90 turns forward to the right
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{30, 0, 0}, Vector3::forward(), {0, -s30, c30}},  // positive pitch looks down
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},        // roll
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},   // X before Y (Y first would give right)
        {{0, 90, 90}, Vector3::right(), Vector3::up()},       // Z before Y (Y first would give back)
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},  // Z before X (X first would give up)
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected))
            << "Euler" << ::testing::PrintToString(c.euler) << " * " << ::testing::PrintToString(c.input);
    }
}

TEST(QuaternionEuler, EqualsYawTimesPitchTimesRollProduct) {
    const Vector3 angles[] = {{30, 45, 60}, {-80, 170, 10}, {12, -200, -33}, {89, 1, 179}};
    for (Vector3 e : angles) {
        // The right operand acts first, so this applies roll about Z, then pitch about X, then yaw
        // about Y, each about a fixed world axis.
        const Quaternion product = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                   Quaternion::AngleAxis(e.x, Vector3::right()) *
                                   Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), product)) << ::testing::PrintToString(e);
        EXPECT_TRUE(Near(Quaternion::Euler(e) * Vector3(1, 2, 3), product * Vector3(1, 2, 3)));
    }
}

struct EulerRoundTrip {
    Vector3 euler;
    Vector3 expectedAngles;  // what eulerAngles reports: the same rotation, each angle in [0, 360)
};

TEST(QuaternionEuler, EulerAnglesReadBackWrappedIntoZeroTo360) {
    // The pitches lie strictly between -90 and 90, where the angles can be read back without
    // ambiguity. Negative angles gain a full turn, -30 to 330 and -89 to 271, and 720 drops to 0.
    const EulerRoundTrip cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{30, 0, 0}, {30, 0, 0}},
        {{-30, 200, 10}, {330, 200, 10}}, {{10, -45, -170}, {10, 315, 190}},
        {{45, 90, 135}, {45, 90, 135}},   {{-89, 359, 1}, {271, 359, 1}},
        {{0, 720, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 angles = Quaternion::Euler(c.euler).eulerAngles();
        EXPECT_TRUE(Near(angles, c.expectedAngles, 0.01f)) << "from " << ::testing::PrintToString(c.euler);
        // The tolerance above would accept a tiny negative angle where 0 is expected. These strict
        // bounds do not.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.f);
            EXPECT_LT(angles[i], 360.f);
        }
    }
}

TEST(QuaternionEuler, StraightUpOrDownStillRebuildsTheSameRotation) {
    // At a pitch of 90 or -90, yaw and roll turn about the same world axis, so many pairs of them
    // describe one rotation. The test therefore compares the pitch and the rebuilt rotation, not
    // the yaw and roll that went in.
    const Vector3 cases[] = {{90, 30, 0}, {-90, 30, 40}, {90, 0, 70}};
    for (Vector3 e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 angles = q.eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(angles.x, e.x), 0.f, 0.1f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.1f)) << ::testing::PrintToString(e);
    }
}

TEST(Quaternion, AngleMeasuresTheTurnBetweenOrientations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.f, 1e-3f);
    // The yaws are 340 degrees apart as numbers but 20 across the back, and the shorter turn is
    // the one reported.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, -170, 0), Quaternion::Euler(0, 170, 0)), 20.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(10, 0, 0), Quaternion::Euler(10, 0, 0)), 0.f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 180)), 180.f, 1e-3f);
    // For so small a turn the quaternions' dot product is only about 1e-7 short of 1, close to
    // float resolution. An arc cosine of that rounded value would miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.05f, 0)), 0.05f, 1e-3f);
}

TEST(Quaternion, EqualityTreatsNegatedQuaternionsAsTheSameAndHasAFineThreshold) {
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    // The threshold for equality lies between these two cases: a turn of 0.01 degrees counts as
    // none, a turn of 0.5 degrees does not.
    EXPECT_EQ(Quaternion::Euler(0, 0.01f, 0), Quaternion::identity());
    EXPECT_NE(Quaternion::Euler(0, 0.5f, 0), Quaternion::identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(25, -130, 75);
    const Vector3 v(0.3f, -2.f, 5.f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    // The inverse is applied on the other side here, and as a composed quaternion, so the product
    // itself must act as the identity.
    EXPECT_TRUE(Near((q * Quaternion::Inverse(q)) * v, v));
}

TEST(Quaternion, CompositionAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward())));
    // Pitch first turns forward down, and yaw about the vertical leaves it there. In the reverse
    // order below, yaw turns forward to the right, which is the pitch axis, so pitch changes
    // nothing.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
}

TEST(Quaternion, AngleAxisRoundTripsThroughToAngleAxis) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    // The axes are deliberately not all of unit length, so AngleAxis has to normalize them. The
    // angles stay between 0 and 180, where (angle, axis) cannot be confused with (360 - angle,
    // -axis).
    const Case cases[] = {{90, {0, 1, 0}}, {45, {1, 1, 0}}, {170, {-1, 2, 3}}, {10, {0, 0, -4}}};
    for (const auto& c : cases) {
        float degrees = 0;
        Vector3 axis;
        Quaternion::AngleAxis(c.degrees, c.axis).ToAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized()));
    }
    // A zero axis gives no direction to turn about, so the result is the identity instead of a
    // division by zero length.
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
}

// Neither direction needs unit length. The expected angles are in degrees.
struct LookCase {
    Vector3 forward;
    Vector3 up;
    Vector3 expectedEuler;
};

TEST(QuaternionLookRotation, FacesForwardWithUpKeptUpright) {
    // One unit down for one unit ahead is a pitch of 45. The direction (-1, 0, -1) has equal
    // negative sine and cosine, which is a yaw of 225.
    const LookCase cases[] = {
        {Vector3::forward(), Vector3::up(), {0, 0, 0}},
        {Vector3::right(), Vector3::up(), {0, 90, 0}},
        {{0, -1, 1}, Vector3::up(), {45, 0, 0}},
        {{-1, 0, -1}, Vector3::up(), {0, 225, 0}},
        {Vector3::forward(), Vector3::right(), {0, 0, 270}},  // roll so that local up points right
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(
            SameRotation(Quaternion::LookRotation(c.forward, c.up), Quaternion::Euler(c.expectedEuler)))
            << "forward " << ::testing::PrintToString(c.forward);
    }
}

TEST(QuaternionLookRotation, MapsForwardOntoAnyDirection) {
    // The last three directions are parallel or nearly parallel to world up, where a cross product
    // with it is zero or tiny. These rows demand a proper rotation even there.
    const Vector3 directions[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.001f}, {0, 1, 0}, {0, -3, 0}};
    for (Vector3 d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized())) << ::testing::PrintToString(d);
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), d.normalized()), 0.f, 1e-4f);  // still orthonormal
    }
    // A zero direction cannot be faced, so the identity comes back.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
    // Lengths must not matter, as in up to five times up. For opposite directions the cross
    // product is zero and any perpendicular axis is a valid choice, so the test checks where the
    // direction lands and not which rotation was picked.
    const std::pair<Vector3, Vector3> cases[] = {
        {Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0, 1}},
        {Vector3::up(), Vector3::up() * 5},     {Vector3::forward(), Vector3::back()},
        {Vector3::right(), Vector3::left()},
    };
    for (const auto& [from, to] : cases) {
        EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized()))
            << ::testing::PrintToString(from) << " -> " << ::testing::PrintToString(to);
    }
}

TEST(QuaternionInterpolation, SlerpTakesTheShortArcAndClamps) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    // The same orientation as b with all signs flipped. Interpolating towards it without
    // correcting the sign would go the long way round, 270 degrees, and reach -135 at the midpoint
    // instead of 45.
    const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp holds the factor at 1 and stops at b, while SlerpUnclamped continues along the same
    // arc: twice 90 is 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.f), Quaternion::Euler(0, 180, 0)));
    // The short way from -170 to 170 leads across 180, so the midpoint faces backwards. Averaging
    // the yaw numbers would give 0, the opposite heading.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::Euler(0, -170, 0), Quaternion::Euler(0, 170, 0), 0.5f),
                     Quaternion::Euler(0, 180, 0)));

    // A plain average of these two quaternions has length cos(22.5 degrees), about 0.92, so Lerp
    // has to normalize the blend to pass the length check.
    const Quaternion lerped = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(lerped, lerped)), 1.f, 1e-5f);
    EXPECT_TRUE(SameRotation(lerped, Quaternion::Euler(0, 45, 0)));  // symmetric halfway point
}

TEST(QuaternionInterpolation, RotateTowardsStepsWithoutOvershooting) {
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    Quaternion q = Quaternion::identity();
    // What is left of 90 degrees after each step of 30. The fourth entry checks that another step
    // at the target does not move away from it.
    const float expectedAngles[] = {60.f, 30.f, 0.f, 0.f};
    for (float expected : expectedAngles) {
        q = Quaternion::RotateTowards(q, target, 30.f);
        EXPECT_NEAR(Quaternion::Angle(q, target), expected, 1e-3f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 1000.f), target));
}

}  // namespace
}  // namespace engine
