#pragma once
#include <SDL.h>

namespace desktop {

// Reports what a window event means to the game through engine::Application: the keyboard focus
// coming and going is the application's focus; a minimised or hidden window is the game in the
// background (paused, and not focused), until the window is restored or shown again.
void ReportWindowEvent(Uint8 windowEvent);

}  // namespace desktop
