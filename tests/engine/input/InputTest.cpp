/*
 * Feeds key, mouse and touch events into the shared Input state, steps a World by 0.1 s and checks
 * what the queries return. Fed events wait until the next step, which turns them into that frame's
 * presses, releases, axis values and touches, so the tests feed, call Frame and then read. A press
 * and release fed together are spread over two frames so that neither is lost. Input is reached
 * without naming a World, but ending one clears what is held, which keeps one test's input out of
 * the next. Key name parsing is tested separately and needs no World.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.1f;  // long frames make the axis steps easy to read

// The test framework builds a new fixture for each test, so each gets its own World, and that
// World's end forgets any key or touch the test left held.
class InputTest : public ::testing::Test {
protected:
    void Frame() { world.Step(kFrame); }
    World world;
};

TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
    Input::FeedKey(KeyCode::E, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    // The key must already be down for this to count as a repeat, so it is fed without a release
    // in between.
    Input::FeedKey(KeyCode::E, true);  // auto-repeat from the host: not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    Input::FeedKey(KeyCode::E, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::E));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
    Input::FeedKey(KeyCode::Q, true);
    Input::FeedKey(KeyCode::Q, false);
    Input::FeedMouseButton(1, true);
    Input::FeedMouseButton(1, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    // The release was fed before the frame, but it is held back: reporting both at once would
    // leave no frame in which the key reads as held.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Q));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

// Each row holds keys for some frames and reads the smoothed axis after each frame.
struct AxisCase {
    const char* name;
    // The outer index is the frame, the inner list the keys down during it. An empty list means
    // everything is released.
    std::vector<std::vector<KeyCode>> heldPerFrame;
    const char* axis;
    // One value for each entry of heldPerFrame; the loop indexes both with the same frame number.
    std::vector<float> expected;
};

TEST_F(InputTest, KeyAxesSmoothTowardsThePressedDirection) {
    // At 3 per second a 0.1 s frame moves an axis by 0.3. The ramp reads 0.3, 0.6, 0.9 and then 1,
    // as 1.2 is clamped. A reversal restarts from zero: from 0.6 the opposite key gives -0.3, not
    // 0.3. With opposite keys held the target is 0, so -0.3 climbs back to 0. Two keys for the
    // same direction move it no faster than one.
    const std::vector<AxisCase> cases = {
        {"ramps up at 3 per second", {{KeyCode::D}, {KeyCode::D}, {KeyCode::D}, {KeyCode::D}}, "Horizontal",
         {0.3f, 0.6f, 0.9f, 1.f}},
        {"falls back at 3 per second", {{KeyCode::W}, {KeyCode::W}, {}, {}}, "Vertical", {0.3f, 0.6f, 0.3f, 0.f}},
        {"reversal snaps through zero", {{KeyCode::RightArrow}, {KeyCode::RightArrow}, {KeyCode::LeftArrow}},
         "Horizontal", {0.3f, 0.6f, -0.3f}},
        {"opposite keys cancel", {{KeyCode::S}, {KeyCode::S, KeyCode::W}}, "Vertical", {-0.3f, 0.f}},
        {"arrows and letters are one axis", {{KeyCode::DownArrow}, {KeyCode::S, KeyCode::DownArrow}}, "Vertical",
         {-0.3f, -0.6f}},
    };
    // Every key the cases use, so that each frame can set all of them up or down and none stays
    // held from the frame before.
    const std::vector<KeyCode> all = {KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::S, KeyCode::LeftArrow,
                                      KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow};
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one World. The releases need a frame to take effect, and the reset then
        // clears the smoothed value, which would otherwise carry over: the first case ends at 1,
        // and one frame brings it down only to 0.7.
        for (KeyCode key : all) Input::FeedKey(key, false);
        Frame();
        Input::ResetInputAxes();
        for (size_t frame = 0; frame < c.heldPerFrame.size(); ++frame) {
            for (KeyCode key : all) {
                const auto& held = c.heldPerFrame[frame];
                Input::FeedKey(key, std::find(held.begin(), held.end(), key) != held.end());
            }
            Frame();
            EXPECT_NEAR(Input::GetAxis(c.axis), c.expected[frame], 1e-4f) << "frame " << frame;
        }
    }
}

// The raw value reaches the full -1 in the first frame, while the smoothed one has moved only its
// 0.3 step.
TEST_F(InputTest, RawAxisIgnoresSmoothing) {
    Input::FeedKey(KeyCode::A, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
}

TEST_F(InputTest, MouseAxesReadThisFramesMovementAtATenthPerPixel) {
    // The pointer's first report says where it is, not that it jumped there from the corner.
    Input::FeedMouseMove({100.f, 100.f});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 0.f);
    // Movements within a frame add up: X goes from 100 to 120, which is 20 pixels and reads 2, and
    // Y from 100 to 90, which reads -1.
    Input::FeedMouseMove({110.f, 95.f});
    Input::FeedMouseMove({120.f, 90.f});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector2(120.f, 90.f));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    Input::FeedMouseDelta({-30.f, 0.f});  // a locked cursor moves without a position
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -3.f);
    EXPECT_EQ(Input::mousePosition(), Vector2(120.f, 90.f));
    // Mouse axes are not smoothed like the key axes, so a frame without movement reads 0 at once.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.f);
    // Two queries, smoothed and raw, share one warning, so a game asking every frame does not
    // flood the log.
    EXPECT_EQ(log.Count("Unknown input axis: Jump"), 1);
}

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltas) {
    Input::FeedTouch(3, TouchPhase::Began, {10.f, 20.f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouch(3, TouchPhase::Moved, {15.f, 20.f});
    // Both moves fall in one frame, so the delta runs from the last frame's position to the
    // latest: (25, 30) minus (10, 20) is (15, 10). The press position stays where the touch began.
    Input::FeedTouch(3, TouchPhase::Moved, {25.f, 30.f});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(15.f, 10.f));
    EXPECT_EQ(Input::GetTouch(0).pressPosition, Vector2(10.f, 20.f));
    Input::FeedTouch(3, TouchPhase::Ended, {26.f, 30.f});
    // An ended touch stays listed for one frame, with its final position, and is dropped in the
    // next.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(26.f, 30.f));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapFedAtOnceBeginsInOneFrameAndEndsInTheNext) {
    Input::FeedTouch(0, TouchPhase::Began, {5.f, 5.f});
    Input::FeedTouch(0, TouchPhase::Ended, {5.f, 5.f});
    Input::FeedTouch(1, TouchPhase::Began, {50.f, 5.f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Only finger 0 has a delayed end to deliver; finger 1 is independent of it and simply rests.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Once finger 0 is gone, finger 1 moves from index 1 to index 0. An index is not stable
    // between frames, so a touch has to be followed by its fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, StrayTouchEventsAreTolerated) {
    LogCapture log;
    Input::FeedTouch(7, TouchPhase::Ended, {1.f, 1.f});  // never began
    Input::FeedTouch(8, TouchPhase::Moved, {2.f, 2.f});  // its begin was lost: it begins now
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // An index past the end returns a touch with fingerId 0 and logs an error. As 0 is also a real
    // finger's id, the count is what tells them apart.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no touch at index 5"));
}

TEST_F(InputTest, EndingTheWorldForgetsHeldInput) {
    {
        // A second World alongside the fixture's own. Its end alone must clear the input, and the
        // reads after the block come without another frame.
        World other;
        Input::FeedKey(KeyCode::Space, true);
        Input::FeedTouch(0, TouchPhase::Began, {1.f, 1.f});
        other.Step(kFrame);
        ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    }
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(KeyCodeTest, NamesRoundTripAndAcceptScriptSpellings) {
    for (int i = 1; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(ParseKeyCode(ToString(key)), key) << ToString(key);
    }
    // Case is ignored, some keys have a second spelling such as Esc or Enter, and a bare digit
    // means the key in the Alpha row.
    const std::vector<std::pair<const char*, KeyCode>> spellings = {
        {"e", KeyCode::E},       {"F1", KeyCode::F1},         {"escape", KeyCode::Escape}, {"Esc", KeyCode::Escape},
        {"Enter", KeyCode::Return}, {"3", KeyCode::Alpha3}, {"leftarrow", KeyCode::LeftArrow},
        {"SPACE", KeyCode::Space},
    };
    for (const auto& [name, key] : spellings) EXPECT_EQ(ParseKeyCode(name), key) << name;
    EXPECT_FALSE(ParseKeyCode("F13"));
    EXPECT_FALSE(ParseKeyCode(""));
    EXPECT_FALSE(ParseKeyCode("None"));
}

}  // namespace
