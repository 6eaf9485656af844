/*
 * Checks a keyframe curve in three respects: cubic Hermite interpolation between keys, the end
 * values held outside them, and editing that keeps the keys in time order. A key is written as
 * time, value, in tangent, out tangent; tangents are slopes per second and may be left out. The
 * expected values were worked out from the polynomials.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

struct Sample {
    float time;
    float value;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    // The time is added to the message because many samples share this one line.
    for (const auto& s : samples) EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "at t=" << s.time;
}

TEST(AnimationCurve, PassesThroughEveryKeyAndHoldsTheEndValuesOutside) {
    const AnimationCurve curve{{0.f, 1.f, 0.f, 2.f}, {1.f, 3.f, -1.f, 4.f}, {2.5f, -2.f, 0.f, 0.f}};
    ExpectSamples(
        curve,
        {{0.f, 1.f}, {1.f, 3.f}, {2.5f, -2.f}, {-10.f, 1.f}, {-0.001f, 1.f}, {2.6f, -2.f}, {100.f, -2.f}});
}

TEST(AnimationCurve, LinearTangentsReproduceLerp) {
    const AnimationCurve curve = AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f);
    // The step 0.125 is exact in binary, so t adds up without rounding error and the last sample
    // falls right on the key at 3.
    for (float t = 1.f; t <= 3.f; t += 0.125f)
        EXPECT_NEAR(curve.Evaluate(t), Mathf::Lerp(10.f, 20.f, (t - 1.f) / 2.f), 1e-4f) << "at t=" << t;
}

TEST(AnimationCurve, EaseInOutIsSymmetricAndFlatAtTheEnds) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    // Hermite with flat tangents is 3s^2 - 2s^3.
    ExpectSamples(curve, {{0.5f, 0.5f}, {0.25f, 0.15625f}, {0.75f, 0.84375f}, {0.01f, 0.000298f}});
}

// With keys (0, 0, out 1) and (2, 4, in 6) the only cubic is f(t) = 0.75 t^3 - t^2 + t. The segment is two
// seconds long, so a curve that forgets to scale tangents by the duration, or reads the wrong side's
// tangent, misses these values.
TEST(AnimationCurve, HermiteUsesLeftOutAndRightInTangentsScaledByDuration) {
    // The 99 and -99 are the outer tangents, which belong to no segment, so reading the wrong side
    // gives a result far off. At t = 1 the cubic gives 0.75 - 1 + 1 = 0.75.
    const AnimationCurve curve{{0.f, 0.f, 99.f, 1.f}, {2.f, 4.f, 6.f, -99.f}};
    ExpectSamples(curve, {{0.5f, 0.34375f}, {1.f, 0.75f}, {1.5f, 1.78125f}});
}

TEST(AnimationCurve, PicksTheSegmentHoldingTheTime) {
    // Tangents equal the slope of their segment, so both parts are straight lines: up 10 per
    // second, then down 5. At t = 2 that gives 10 - 5 = 5.
    const AnimationCurve curve{{0.f, 0.f, 0.f, 10.f}, {1.f, 10.f, 10.f, -5.f}, {3.f, 0.f, -5.f, 0.f}};
    ExpectSamples(curve, {{0.5f, 5.f}, {2.f, 5.f}, {2.5f, 2.5f}});
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValueUntilTheNextKey) {
    // An infinite tangent cannot go through the Hermite formula, which would give infinity or NaN;
    // it marks a step instead.
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve curve{{0.f, 1.f, 0.f, inf}, {1.f, 5.f, 0.f, 0.f}};
    ExpectSamples(curve, {{0.f, 1.f}, {0.999f, 1.f}, {1.f, 5.f}});
}

TEST(AnimationCurve, ConstantEmptyAndSingleKeyCurves) {
    ExpectSamples(AnimationCurve::Constant(0.f, 2.f, 7.f), {{-1.f, 7.f}, {1.f, 7.f}, {3.f, 7.f}});
    ExpectSamples(AnimationCurve{}, {{0.f, 0.f}, {5.f, 0.f}});
    ExpectSamples(AnimationCurve{{2.f, 3.f}}, {{0.f, 3.f}, {2.f, 3.f}, {9.f, 3.f}});
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRejectsATakenTime) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed. The key at time 0 also gets index 0, as it
    // goes in front of the one at 2. A taken time returns -1 and keeps the old value.
    EXPECT_EQ(curve.AddKey(2.f, 20.f), 0);
    EXPECT_EQ(curve.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(curve.AddKey(1.f, 10.f), 1);
    EXPECT_EQ(curve.AddKey(1.f, 99.f), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 0.f);
    EXPECT_EQ(curve[1].value, 10.f);
    EXPECT_EQ(curve[2].time, 2.f);
    EXPECT_NEAR(curve.Evaluate(1.f), 10.f, 1e-6f);

    // Moving may change the index: times 0, 1, 2 become 1, 2, 3, and the moved key is now last.
    EXPECT_EQ(curve.MoveKey(0, {3.f, 30.f}), 2);
    EXPECT_EQ(curve.MoveKey(0, {2.f, 0.f}), -1);  // time of another key: unchanged
    EXPECT_EQ(curve[0].time, 1.f);
    EXPECT_EQ(curve.endTime(), 3.f);
    curve.RemoveKey(7);  // ignored
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);
}

TEST(AnimationCurve, ConstructionSortsKeysAndSmoothTangentsFollowTheNeighbours) {
    AnimationCurve curve{{2.f, 4.f}, {0.f, 0.f}, {1.f, 1.f}};
    EXPECT_EQ(curve.startTime(), 0.f);
    // Index 1 refers to the sorted keys, so it is (1, 1), which was given last.
    curve.SmoothTangents(1);
    EXPECT_NEAR(curve[1].inTangent, 2.f, 1e-6f);  // slope from (0, 0) to (2, 4)
    EXPECT_NEAR(curve[1].outTangent, 2.f, 1e-6f);
}

}  // namespace
}  // namespace engine
