#pragma once
#include <string>
#include <vector>

#include "engine/core/WorldSubsystem.h"
#include "engine/input/Gamepad.h"

namespace engine {

// How a game controller and the keyboard's menu keys play Morlatch, on top of the engine's generic
// pad state and UI focus. Every front end's world has one (the headless host creates it, so the
// pad scripts play exactly what the desktop plays).
//
// In play the left stick walks (it drives the "Horizontal" and "Vertical" axes the player reads)
// and the right stick looks (the mouse axes, at kLookRate); the buttons press the HUD's buttons by
// their keys, as a tap on them would, and only while they are shown and not covered:
//   A interact (or skip the cut scene)   B back out of a window, else crouch   X hide
//   Y drop   right shoulder or trigger shoot (or reload by video)   left shoulder leave the kart
//   Start pause and continue (the game's Escape)
// In menus (whenever the cursor is free: the game holds it only while the player looks around) the
// direction pad, a flick of the left stick, the arrow keys and Tab move the focus between the
// buttons on screen; A and Enter press the focused one (A when it has no action to do there), and B
// backs out of the open window. Escape stays the game's own key: it pauses, even over the diary.
class GamepadControls final : public WorldSubsystem {
public:
    struct Action {
        GamepadButton button;
        std::vector<std::string> keys;  // UI keys tried in order: the first shown one is pressed
    };

    GamepadControls();  // binds the sticks and brings the UI focus first
    void FrameStart() override;

    static const std::vector<Action>& Actions();
    // The windows' close buttons, in the order B tries them.
    static const std::vector<std::string>& BackKeys();
    // Presses the first shown, uncovered button of `keys`; false when none is.
    static bool PressFirst(const std::vector<std::string>& keys);

    static constexpr float kLookRate = 20.f;      // mouse-axis units a second at full deflection
    static constexpr float kFlickThreshold = 0.5f;  // a stick pushed this far moves the focus once

private:
    void NavigateMenus();
    void PlayButtons();
    bool stickFlicked_ = false;
    bool triggerHeld_ = false;
};

void RegisterGamepadCommands();  // pad-connect, pad-stick, pad-button and the uiFocus probe

}  // namespace engine
