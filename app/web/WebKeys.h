#pragma once
#include "engine/input/KeyCode.h"

namespace web {

// The engine's key for a DOM KeyboardEvent.code ("KeyW", "Digit1", "ArrowUp", "ShiftLeft"...), the
// key's place on the keyboard whatever the layout; KeyCode::None for keys the game never names.
engine::KeyCode KeyFromDomCode(const char* code);

}  // namespace web
