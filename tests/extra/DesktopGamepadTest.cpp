// The desktop's game controllers through SDL's own virtual pad: plugged in mid-run, its sticks and
// buttons reach the engine in the engine's sense (+Y up), and pulled out it lets go of everything.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/SdlGamepads.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;

namespace {

// A button the engine has no counterpart for, such as a paddle, gives an empty optional rather
// than some default button.
TEST(DesktopGamepadTest, MapsSdlButtonsAndAxesOntoTheEngineLayout) {
    EXPECT_EQ(desktop::ButtonFromSdl(SDL_CONTROLLER_BUTTON_A), GamepadButton::A);
    EXPECT_EQ(desktop::ButtonFromSdl(SDL_CONTROLLER_BUTTON_START), GamepadButton::Start);
    EXPECT_EQ(desktop::ButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_LEFT), GamepadButton::DpadLeft);
    EXPECT_FALSE(desktop::ButtonFromSdl(SDL_CONTROLLER_BUTTON_PADDLE1).has_value());
    EXPECT_EQ(desktop::AxisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), GamepadAxis::RightTrigger);
    struct Case {
        GamepadAxis axis;
        Sint16 raw;
        float expected;
    };
    // Sint16 reaches one step further down than up, yet both ends must give a full 1. A single
    // divisor would miss one of them: 32767 / 32768 is about 0.99997, which EXPECT_FLOAT_EQ
    // rejects.
    const Case cases[] = {
        {GamepadAxis::LeftX, 32767, 1.f},   {GamepadAxis::LeftX, -32768, -1.f},
        {GamepadAxis::LeftY, -32768, 1.f},  // SDL's up is negative
        {GamepadAxis::RightY, 32767, -1.f}, {GamepadAxis::RightTrigger, 32767, 1.f},
        {GamepadAxis::LeftTrigger, 0, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(desktop::AxisValue(c.axis, c.raw), c.expected) << engine::ToString(c.axis) << " " << c.raw;
}

class SdlVirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        // The pads hold controllers opened through SDL, so they are closed before the subsystem
        // behind them shuts down.
        pads.CloseAll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // SDL's events of the moment, then one engine frame.
    void Frame() {
        // The order carries input through in one call: SDL turns device changes into events, the
        // loop hands over the whole queue, and the world steps with what the pads have received.
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e);
        world.Step(1.f / 60.f);
    }
    desktop::SdlGamepads pads;
    engine::World world;
};

TEST_F(SdlVirtualPad, APadPluggedInMidRunPlaysAndPulledOutLetsGo) {
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test allows two frames for a change to travel from SDL to Input, here and after each
    // later change.
    Frame();
    Frame();
    ASSERT_EQ(Input::gamepadCount(), 1);
    EXPECT_EQ(pads.openCount(), 1);

    // A device index can shift as devices come and go, so it is exchanged for the stable instance
    // id. SDL finds a joystick by that id only once it is open, which the pads did during the
    // frames above.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.f);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));

    // The stick is still pushed and the button still down, so the zero and the release checked
    // below can only come from the pad's removal.
    SDL_JoystickDetachVirtual(device);
    Frame();
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_EQ(pads.openCount(), 0);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.f);
}

}  // namespace
