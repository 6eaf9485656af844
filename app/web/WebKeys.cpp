/*
 * Maps a browser key code to an engine key. Letters, digits and F1 to F12 are computed as an
 * offset from the first key of their run, and the other names come from a fixed table. It keeps no
 * changing state, and `code` must be a non-null, zero-terminated string.
 */
#include "app/web/WebKeys.h"

#include <cstdlib>
#include <string_view>

namespace web {

using engine::KeyCode;

KeyCode KeyFromDomCode(const char* code) {
    const std::string_view c(code);
    // Relies on KeyCode holding A to Z in one unbroken run: "KeyC" is A + 2.
    if (c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c[3] - 'A'));
    if (c.size() == 6 && c.substr(0, 5) == "Digit" && c[5] >= '0' && c[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c[5] - '0'));
    // The length limit admits "F1" to "F12". Where no number follows, as in "Fn", atoi gives 0 and
    // the code falls through to the table.
    if (c.size() >= 2 && c[0] == 'F' && c.size() <= 3) {
        const int n = std::atoi(code + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    struct Name {
        const char* code;
        KeyCode key;
    };
    // Several codes may share a key, as Enter and NumpadEnter both give Return.
    static const Name kNames[] = {
        {"ArrowUp", KeyCode::UpArrow},         {"ArrowDown", KeyCode::DownArrow},     {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},   {"Space", KeyCode::Space},             {"Escape", KeyCode::Escape},
        {"Enter", KeyCode::Return},            {"NumpadEnter", KeyCode::Return},      {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},                 {"Delete", KeyCode::Delete},           {"Insert", KeyCode::Insert},
        {"Home", KeyCode::Home},               {"End", KeyCode::End},                 {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},       {"ShiftLeft", KeyCode::LeftShift},     {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl}, {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},       {"Minus", KeyCode::Minus},             {"Equal", KeyCode::Equals},
        {"Comma", KeyCode::Comma},             {"Period", KeyCode::Period},           {"Slash", KeyCode::Slash},
        {"Backslash", KeyCode::Backslash},     {"Semicolon", KeyCode::Semicolon},     {"Quote", KeyCode::Quote},
        {"Backquote", KeyCode::BackQuote},     {"BracketLeft", KeyCode::LeftBracket}, {"BracketRight", KeyCode::RightBracket},
    };
    for (const Name& n : kNames)
        if (c == n.code) return n.key;
    return KeyCode::None;
}

}  // namespace web
