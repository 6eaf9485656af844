/*
 * Turns SDL game-controller events into engine input. Handle opens a controller when SDL reports
 * it added, keeps the handle in open_ under its joystick instance id and closes it on removal;
 * axis and button events go through the translation functions here and on to engine::Input. Those
 * axis and button feeds carry no pad id, so input from several pads arrives as if from one, and
 * only the connection feeds tell pads apart. The handles in open_ are owned here and have to be
 * closed while SDL is still running.
 */
#include "app/desktop/SdlGamepads.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace desktop {

using engine::GamepadAxis;
using engine::GamepadButton;

std::optional<GamepadButton> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;
    }
}

std::optional<GamepadAxis> AxisFromSdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// Sint16 runs from -32768 to 32767, so a raw -32768 divides to just under -1 and the first max
// brings it back to -1. A raw 16384 on a trigger gives about 0.5, and a negative trigger value
// becomes 0. A raw -32768 on LeftY, the stick pushed fully up, comes out as 1 after the sign
// change.
float AxisValue(GamepadAxis axis, Sint16 raw) {
    const float value = std::max(-1.f, static_cast<float>(raw) / 32767.f);
    if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) return std::max(0.f, value);
    return axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY ? -value : value;
}

SdlGamepads::~SdlGamepads() { CloseAll(); }

// Emptying the map after closing keeps a second call, such as the destructor's after an explicit
// one, from closing a handle twice. No disconnection is fed to the input here.
void SdlGamepads::CloseAll() {
    for (const auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
}

// An event type listed here counts as handled even when nothing is fed, as for a button the engine
// has no name for, so the caller looks no further.
bool SdlGamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // cdevice.which is the device index here; every later event names the instance id.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                engine::Log::Warning(std::string("Desktop: a game controller could not be opened (") + SDL_GetError() +
                                     ")");
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (open_.count(id)) {
                // SDL returns the same handle with a raised reference count when a controller is
                // opened again, so this close only drops the extra reference and the handle in
                // open_ stays usable.
                SDL_GameControllerClose(controller);  // reported twice (at start): already ours
                return true;
            }
            open_[id] = controller;
            const char* name = SDL_GameControllerName(controller);
            engine::Log::Info(std::string("Desktop: game controller connected: ") + (name ? name : "unnamed"));
            engine::Input::FeedGamepadConnection(id, true);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // For a removal, which is the instance id, the key of open_. A controller that failed
            // to open was never stored, so its removal feeds no disconnection, just as no
            // connection was fed for it.
            const auto it = open_.find(e.cdevice.which);
            if (it == open_.end()) return true;
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            engine::Log::Info("Desktop: game controller disconnected");
            engine::Input::FeedGamepadConnection(e.cdevice.which, false);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis = AxisFromSdl(e.caxis.axis))
                engine::Input::FeedGamepadAxis(*axis, AxisValue(*axis, e.caxis.value));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = ButtonFromSdl(e.cbutton.button))
                engine::Input::FeedGamepadButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

}  // namespace desktop
