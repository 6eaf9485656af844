#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

InputSystem::~InputSystem() { Input::Reset(); }

// Unscaled time: menus shown while the game is paused still get smooth axes.
void InputSystem::FrameStart() { Input::BeginFrame(Time::unscaledDeltaTime); }

}  // namespace engine
