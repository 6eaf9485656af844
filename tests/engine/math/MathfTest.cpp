/*
 * Checks the scalar helpers and the colour type against worked values. Most tests walk a small
 * table of inputs and expected results in one loop and label a failure with the input or the row.
 * The smoothing test differs in that it runs many frames, feeding each result and the velocity
 * back into the next call.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(Mathf, RoundingSendsHalvesToTheEvenNeighbour) {
    // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The value
    // 0.49999997f is the largest float below one half: adding 0.5 to it in float arithmetic rounds
    // up to 1, so rounding by floor(x + 0.5) would fail that row.
    const std::pair<float, int> cases[] = {
        {0.5f, 0},   {1.5f, 2}, {2.5f, 2},   {3.5f, 4}, {-0.5f, 0},       {-1.5f, -2},
        {-2.5f, -2}, {2.6f, 3}, {-2.6f, -3}, {2.4f, 2}, {0.49999997f, 0}, {1e6f + 0.5f, 1000000},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Mathf::RoundToInt(value), expected) << value;
        EXPECT_EQ(Mathf::Round(value), static_cast<float>(expected)) << value;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.99f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.01f), 3);
}

TEST(Mathf, DeltaAngleWrapsToTheShortestTurn) {
    struct Case {
        float current, target, delta;
    };
    // The difference is wrapped by whole turns: 350 - 0 becomes 350 - 360 = -10, and 540 becomes
    // 540 - 360 = 180. An exact half turn is reported as +180 and not -180.
    const Case cases[] = {
        {0, 350, -10},  {350, 10, 20}, {10, 190, 180},  {0, 540, 180},
        {-720, 30, 30}, {90, 90, 0},   {170, -170, 20},
    };
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    // The results are compared through DeltaAngle because 0 and 360 are the same heading. Halfway
    // from 350 along the 20 degree turn to 10 is 360, which must count as 0.
    EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(Mathf::MoveTowardsAngle(350, 10, 5), 355), 0, 1e-4f);
    // The step of 50 is larger than the 20 degrees left, so the result stops at 10.
    EXPECT_NEAR(Mathf::DeltaAngle(Mathf::MoveTowardsAngle(350, 10, 50), 10), 0, 1e-4f);
}

TEST(Mathf, RepeatPingPongAndInterpolation) {
    struct Case {
        float got, expected;
    };
    // PingPong runs up to the length and back with period 6 here: 4 gives 6 - 4 = 2, 7 wraps to 1,
    // and -1 wraps to 5 and gives 1. SmoothStep at 0.25 is 0.25² * (3 - 2 * 0.25) = 0.15625, times
    // 10. InverseLerp over an empty range gives 0 instead of dividing by zero.
    const Case cases[] = {
        {Mathf::Repeat(7.5f, 3), 1.5f},
        {Mathf::Repeat(-1, 3), 2},
        {Mathf::PingPong(4, 3), 2},
        {Mathf::PingPong(7, 3), 1},
        {Mathf::PingPong(-1, 3), 1},
        {Mathf::Lerp(2, 4, 1.5f), 4},
        {Mathf::Lerp(2, 4, -1), 2},
        {Mathf::LerpUnclamped(2, 4, 1.5f), 5},
        {Mathf::InverseLerp(2, 4, 3), 0.5f},
        {Mathf::InverseLerp(2, 4, 9), 1},
        {Mathf::InverseLerp(3, 3, 3), 0},
        {Mathf::SmoothStep(0, 10, 0.5f), 5},
        {Mathf::SmoothStep(0, 10, 0.25f), 1.5625f},
        {Mathf::MoveTowards(0, 10, 3), 3},
        {Mathf::MoveTowards(9, 10, 3), 10},
        {Mathf::Clamp(5, 0, 1), 1},
        {Mathf::Clamp01(-2), 0},
        {Mathf::Sign(0), 1},
        {Mathf::Sign(-0.1f), -1},
    };
    // The calls were already evaluated while the table was built, so the row index is what
    // identifies a failing call.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(cases[i].got, cases[i].expected, 1e-5f) << "case " << i;
    // In float, 1 + 1e-7 rounds to the next value above 1, so this pair differs by one
    // representable step.
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
}

TEST(Mathf, SmoothDampConvergesWithoutPassingTheTarget) {
    float value = 0.f;
    float velocity = 0.f;
    const float dt = 1.f / 30.f;
    // Ninety frames of 1/30 s make 3 seconds, twelve times the smooth time of 0.25, which leaves
    // room to settle within the tolerances below.
    for (int frame = 0; frame < 90; ++frame) {
        const float next = Mathf::SmoothDamp(value, 5.f, velocity, 0.25f, Mathf::Infinity, dt);
        EXPECT_GE(next, value) << "frame " << frame;  // only ever moves towards the target
        EXPECT_LE(next, 5.f);
        value = next;
    }
    EXPECT_NEAR(value, 5.f, 1e-3f);
    EXPECT_NEAR(velocity, 0.f, 1e-2f);

    float limited = 0.f;
    // SmoothDamp keeps its speed in the caller's variable, so it has to be cleared before an
    // unrelated motion starts.
    velocity = 0.f;
    for (int frame = 0; frame < 10; ++frame)
        limited = Mathf::SmoothDamp(limited, 100.f, velocity, 0.5f, 2.f, 0.1f);
    EXPECT_LE(limited, 2.f * 1.f + 1e-3f);  // one second at the 2 units/s limit
    EXPECT_GT(limited, 1.f);

    velocity = 50.f;  // rushing in on a long frame: lands on the target and stops there
    // At 50 units/s a 0.1 s frame would cover 5 units of a gap of 1. The result must be clamped
    // and the velocity cleared, or the next frame would carry on past the target.
    EXPECT_EQ(Mathf::SmoothDamp(0.f, 1.f, velocity, 0.1f, Mathf::Infinity, 0.1f), 1.f);
    EXPECT_EQ(velocity, 0.f);

    velocity = 3.f;
    // With a zero time step the value must come back unchanged. A division by that step that
    // produced NaN would fail this exact comparison.
    EXPECT_EQ(Mathf::SmoothDamp(1.f, 5.f, velocity, 0.25f, Mathf::Infinity, 0.f), 1.f);  // a paused frame
}

TEST(Color, FromHexReadsRgbAndRgbaAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    // Six digits are RGB and eight add alpha, with the leading # optional. Each pair is divided by
    // 255: 0x33 is 51, and 51 / 255 = 0.2. The rejected rows cover a non-hex letter, three digits,
    // seven digits and empty text.
    const Case cases[] = {
        {"#FF0000", true, Color::red()},
        {"00ff00", true, Color::green()},
        {"#0000FF80", true, Color(0, 0, 1, 128.f / 255.f)},
        {"#336699", true, Color(0.2f, 0.4f, 0.6f)},
        {"#GG0000", false, {}},
        {"#FFF", false, {}},
        {"#FF00000", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // Filled with values that match no row, so the check below also proves that a rejected
        // text leaves the output untouched.
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(Color::FromHex(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.expected : Color(0.1f, 0.2f, 0.3f, 0.4f)) << c.text;
    }
}

TEST(Color, LerpClampsAndMultipliesComponentWise) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color::gray());
    // A factor of 3 is held at 1; without the clamp the channels would run past white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.f), Color::white());
    // Alpha is multiplied like the other channels, 1 * 0.5 = 0.5, and scaling by a number below
    // halves it too.
    EXPECT_EQ(Color(1, 0.5f, 0.2f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.1f, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace engine
