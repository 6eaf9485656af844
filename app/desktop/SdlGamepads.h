#pragma once
#include <SDL.h>

#include <map>
#include <optional>

#include "engine/input/Gamepad.h"

namespace desktop {

// The engine's pad button and axis for SDL's game-controller ones (SDL names buttons by place, as
// the engine does); nothing for those the engine has no name for (paddles, touchpads).
std::optional<engine::GamepadButton> ButtonFromSdl(Uint8 button);
std::optional<engine::GamepadAxis> AxisFromSdl(Uint8 axis);
// SDL's raw axis value in the engine's range and sense: sticks -1 to 1 with +Y up (SDL's is down),
// triggers 0 to 1.
float AxisValue(engine::GamepadAxis axis, Sint16 raw);

// The game controllers plugged in, opened as SDL reports them (at start and whenever one is plugged
// in or pulled out mid-game) and fed to the engine's input.
class SdlGamepads {
public:
    ~SdlGamepads();
    // True when it handled the event (a controller event).
    bool Handle(const SDL_Event& e);
    void CloseAll();  // before SDL_Quit
    int openCount() const { return static_cast<int>(open_.size()); }

private:
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace desktop
