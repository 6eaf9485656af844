/*
 * Translates gamepad axes and buttons to and from their text names. Both directions use the same
 * two tables, indexed by enum value, so a name from ToString parses back to the value it came
 * from.
 */
#include "engine/input/Gamepad.h"

#include <cctype>
#include <iterator>

namespace engine {

namespace {

// The order must follow GamepadAxis; the assert below checks only the count, so swapped entries
// would still compile.
constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kAxisNames) == kGamepadAxisCount, "one name per axis");

constexpr const char* kButtonNames[] = {"A",         "B",          "X",            "Y",
                                        "Back",      "Guide",      "Start",        "LeftStick",
                                        "RightStick", "LeftShoulder", "RightShoulder", "DpadUp",
                                        "DpadDown",  "DpadLeft",   "DpadRight"};
static_assert(std::size(kButtonNames) == kGamepadButtonCount, "one name per button");

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An entry's position in the table is its enum value; an unmatched name gives nullopt.
template <class E, size_t N>
std::optional<E> Parse(std::string_view name, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (SameNameIgnoringCase(name, names[i])) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

const char* ToString(GamepadAxis axis) {
    const int i = static_cast<int>(axis);
    // Count and values out of range give "None", which no parser accepts.
    return i >= 0 && i < kGamepadAxisCount ? kAxisNames[i] : "None";
}

const char* ToString(GamepadButton button) {
    const int i = static_cast<int>(button);
    return i >= 0 && i < kGamepadButtonCount ? kButtonNames[i] : "None";
}

std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name) { return Parse<GamepadAxis>(name, kAxisNames); }

std::optional<GamepadButton> ParseGamepadButton(std::string_view name) {
    return Parse<GamepadButton>(name, kButtonNames);
}

}  // namespace engine
