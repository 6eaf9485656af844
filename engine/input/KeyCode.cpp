/*
 * Converts key codes to the text names that scripts use and back. One name table, indexed by the
 * enum's numeric value, serves both directions: printing reads a slot, and parsing scans the table
 * after trying a few extra spellings.
 */
#include "engine/input/KeyCode.h"

#include <cctype>
#include <iterator>

namespace engine {

namespace {

// In the enum's order, because the code's value is the index. The assertion below checks the count
// alone, so two swapped names would still compile.
constexpr const char* kNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Escape", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote", "BackQuote",
    "LeftBracket", "RightBracket",
};
static_assert(std::size(kNames) == kKeyCodeCount, "one name per key code");

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const char* ToString(KeyCode key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCodeCount ? kNames[index] : "None";
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    if (EqualsIgnoringCase(name, "Enter")) return KeyCode::Return;
    if (EqualsIgnoringCase(name, "Esc")) return KeyCode::Escape;
    // Starts at 1 so that the text "None" gives nothing.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (EqualsIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
