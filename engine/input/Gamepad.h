#pragma once
#include <optional>
#include <string_view>

namespace engine {

// A game controller as the engine sees one: two sticks, two triggers and the usual face, shoulder,
// stick and direction buttons, named by position (A is the bottom face button) so every host maps
// its pads onto the same layout. What the buttons do is the game's business, not the engine's.
enum class GamepadAxis {
    LeftX, LeftY,    // the left stick: -1 to 1, +X right, +Y up
    RightX, RightY,  // the right stick
    LeftTrigger, RightTrigger,  // 0 (released) to 1
    Count
};

enum class GamepadButton {
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// Names as scripts write them ("LeftX", "A", "Start", "DpadUp"); parsing ignores letter case.
const char* ToString(GamepadAxis axis);
const char* ToString(GamepadButton button);
std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name);
std::optional<GamepadButton> ParseGamepadButton(std::string_view name);

}  // namespace engine
