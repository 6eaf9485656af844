#pragma once
#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class Graphic;
class KeyedClickable;
class VirtualJoystick;

// The scenario-script commands that play the game as a player would, all through the real input
// feed, so the event system and the game's controls see ordinary touches and keys:
//
//   tap X Y                 a finger down and up at a screen point given as fractions of the
//                           screen from the bottom-left corner (0.5 0.5 is the centre)
//   joystick X Y SECONDS    a finger on the active joystick's centre, moved to centre + (X, Y)
//                           times its radius, held there SECONDS and lifted
//   drag DX DY SECONDS      a finger on the look zone, moved DX, DY pixels in total (+X right,
//                           +Y up), evenly over the frames of SECONDS, and lifted. The drag
//                           handler only starts once the finger passed the event system's
//                           drag threshold, as for a real finger.
//   key NAME                a key pressed for one frame and released the next (KeyCode names)
//   click UIKEY             the active KeyedClickable with that key clicked through its own
//                           button path; fails when there is none or its control is disabled
//
// Fingers of scripts have ids from 1000 up, apart from any real finger.
class ScriptedInput {
public:
    // Registers the five commands with ScenarioCommands (replacing earlier registrations).
    static void RegisterCommands();

    // The active, enabled joystick the `joystick` command holds (the first one found).
    static VirtualJoystick* ActiveJoystick();
    // The look zone: the largest raycast target that takes drags and is neither a control
    // (button, slider, toggle) nor the joystick.
    static Graphic* LookZone();
    // Where `drag` puts its finger down: a point of the look zone where the zone is the topmost
    // target, or the centre of the right half of the screen when there is no look zone.
    static std::optional<Vector2> DragStart(std::string& error);
    // The active clickable with that key (letter case ignored), or nullptr.
    static KeyedClickable* FindClickable(const std::string& key);

    static constexpr int kFirstScriptFinger = 1000;
};

// The registration hook the programs call at start-up (listed in MORLATCH_REGISTRATIONS).
void RegisterScriptedInput();

}  // namespace engine
