#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

// The pointer cursor as the game wants it; the desktop host applies it (relative mouse mode
// while locked). While locked the mouse is not a UI pointer, only a source of look deltas.
struct Cursor {
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;
};

}  // namespace engine
