#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The keyboard keys the game and its scripts can name. Hosts translate their native key codes
// into these; scripts and scene data name them as text ("E", "F1", "Escape", "LeftArrow").
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, BackQuote, LeftBracket, RightBracket,
    Count  // not a key: the number of codes
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name as scripts write it: "A", "Alpha1", "F1", "Space", "LeftArrow".
const char* ToString(KeyCode key);

// A key from its name, ignoring letter case. Digits may be written bare ("1" is Alpha1), and
// "Enter" and "Esc" are accepted for Return and Escape. Unknown names give nothing.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
