#pragma once
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace desktop {

// The engine's key for an SDL scancode (the key's place on the keyboard, so WASD stays WASD on
// every layout); KeyCode::None for keys the game never names.
engine::KeyCode KeyFromScancode(SDL_Scancode scancode);

}  // namespace desktop
