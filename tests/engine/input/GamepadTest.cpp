// The engine's gamepad state: dead zones, pads coming and going, and sticks bound to the named axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

constexpr float kPadFrame = 0.1f;

class GamepadTest : public ::testing::Test {
protected:
    void Frame() { world.Step(kPadFrame); }
    void Connect(int pad = 1) {
        Input::FeedGamepadConnection(pad, true);
        Frame();
    }
    void Stick(bool right, float x, float y) {
        Input::FeedGamepadAxis(right ? GamepadAxis::RightX : GamepadAxis::LeftX, x);
        Input::FeedGamepadAxis(right ? GamepadAxis::RightY : GamepadAxis::LeftY, y);
        Frame();
    }
    World world;
};

TEST_F(GamepadTest, SticksAndTriggersReadPastTheirDeadZones) {
    Connect();
    struct Case {
        float x, y;
        float expectedX, expectedY;
    };
    // The stick's zone is radial (0.2): a diagonal just outside it on both axes still reads a
    // little, the zone's edge reads 0, full deflection 1 in the same direction.
    const Case cases[] = {
        {0.1f, 0.1f, 0.f, 0.f},      {0.19f, 0.f, 0.f, 0.f},     {0.6f, 0.f, 0.5f, 0.f},
        {0.f, -1.f, 0.f, -1.f},      {0.6f, 0.8f, 0.6f, 0.8f},   {0.15f, 0.15f, 0.0116f, 0.0116f},
        {2.f, 0.f, 1.f, 0.f},  // fed beyond the range: clamped
    };
    for (const Case& c : cases) {
        Stick(false, c.x, c.y);
        EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), c.expectedX, 1e-3f) << c.x << ", " << c.y;
        EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftY), c.expectedY, 1e-3f) << c.x << ", " << c.y;
        EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 0.f);  // the other stick rests
    }
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 0.05f);
    Frame();
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.f);
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 0.55f);
    Frame();
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.5f, 1e-4f);
}

TEST_F(GamepadTest, ButtonsGoDownAndUpForOneFrame) {
    Connect();
    Input::FeedGamepadButton(GamepadButton::A, true);
    Input::FeedGamepadButton(GamepadButton::A, false);  // a quick tap between two frames
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    Frame();
    EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::A));
}

// Nothing reads from a pad that is not there, and the last pad pulled out mid-press lets go of
// everything, so the game never sees a button stuck down or a stick stuck over.
TEST_F(GamepadTest, PadsComeAndGoWithoutLeavingAnythingHeld) {
    Input::FeedGamepadButton(GamepadButton::X, true);
    Input::FeedGamepadAxis(GamepadAxis::LeftX, 1.f);
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::X));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.f);

    Connect(1);
    Connect(2);
    EXPECT_EQ(Input::gamepadCount(), 2);
    Input::FeedGamepadButton(GamepadButton::X, true);
    Stick(false, 1.f, 0.f);
    Input::FeedGamepadConnection(1, false);  // one of two leaves: the other still holds
    Frame();
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::X));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 1.f);

    Input::FeedGamepadConnection(7, false);  // never connected: ignored
    Input::FeedGamepadConnection(2, false);
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::X));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::X));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.f);

    // Plugged in again mid-game: it plays at once.
    Connect(3);
    Stick(false, 0.f, 1.f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.f);
}

// A button pressed and the pad pulled out before the next frame: the press is seen, then the release.
TEST_F(GamepadTest, APressJustBeforeTheLastPadLeavesIsStillSeen) {
    Connect();
    Input::FeedGamepadButton(GamepadButton::Start, true);
    Input::FeedGamepadConnection(1, false);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
    EXPECT_EQ(Input::gamepadCount(), 0);
}

TEST_F(GamepadTest, BoundSticksDriveTheNamedAxes) {
    ASSERT_TRUE(Input::BindGamepadAxis("Horizontal", GamepadAxis::LeftX, 1.f));
    ASSERT_TRUE(Input::BindGamepadAxis("Mouse X", GamepadAxis::RightX, 20.f));
    Connect();
    Stick(false, -0.6f, 0.f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), -0.5f, 1e-4f);  // analogue, not snapped to -1
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);                   // not bound

    // The key pushed further wins: D held gives +1 raw over the stick's -0.5.
    Input::FeedKey(KeyCode::D, true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    Input::FeedKey(KeyCode::D, false);
    Stick(false, 0.f, 0.f);

    // A look axis turns at a rate: 20 units a second at full deflection is 2 in a 0.1 s frame.
    Stick(true, 1.f, 0.f);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.f, 1e-4f);
    Input::FeedMouseDelta({10.f, 0.f});  // the mouse adds to it (10 pixels read 1)
    Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.f, 1e-4f);

    Input::ClearGamepadBindings();
    Frame();  // the stick still held, bound to nothing
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

TEST_F(GamepadTest, BindingAnAxisThatDoesNotExistIsAnError) {
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    EXPECT_FALSE(Input::BindGamepadAxis("Jump", GamepadAxis::LeftX, 1.f));
    EXPECT_FALSE(Input::BindGamepadAxis("Horizontal", GamepadAxis::LeftX, std::nanf("")));
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Jump'"), std::string::npos);
    // Neither took: the stick drives nothing.
    Connect();
    Stick(false, 1.f, 0.f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(GamepadTest, NamesReadBackIgnoringCase) {
    for (int i = 0; i < kGamepadButtonCount; ++i) {
        const auto button = static_cast<GamepadButton>(i);
        EXPECT_EQ(ParseGamepadButton(ToString(button)), button);
    }
    EXPECT_EQ(ParseGamepadButton("dpadup"), GamepadButton::DpadUp);
    EXPECT_EQ(ParseGamepadAxis("righttrigger"), GamepadAxis::RightTrigger);
    EXPECT_FALSE(ParseGamepadButton("Triangle").has_value());
}

}  // namespace
