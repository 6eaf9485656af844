#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/math/Vector2.h"

namespace engine {

class Graphic;
class ScenarioCommand;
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
//   click UIKEY             a finger down and up (as a tap) at the centre of the active
//                           KeyedClickable with that key, as drawn, so the press goes through the
//                           event system like a player's. Fails, pressing nothing, when the control
//                           is hidden, not interactable, off the screen, or covered there by
//                           another control the event system's hit test would press instead
//   press-key UIKEY         the control's handler called directly, past anything covering it
//
// and the probe screenRect.UIKEY: the control's drawn rectangle as "x y w h" in fractions of the
// screen from the bottom-left corner (as tap takes points).
//
// Numbers are plain decimals in sane ranges (tap in [0, 1], joystick deflections in [-4, 4],
// drags up to 100000 pixels, SECONDS up to an hour); anything else is a usage error.
// Fingers of scripts have ids from 1000 up, apart from any real finger.
class RectTransform;

class ScriptedInput {
public:
    // Registers the commands with ScenarioCommands and the probe (replacing earlier registrations).
    static void RegisterCommands();

    // The active, enabled joystick the `joystick` command holds (the first one found).
    static VirtualJoystick* ActiveJoystick();
    // The look zone: the largest raycast target that takes drags and is neither a control
    // (button, slider, toggle) nor the joystick.
    static Graphic* LookZone();
    // Where `drag` puts its finger down: a point of the look zone where the zone is the topmost
    // target, or the centre of the right half of the screen when there is no look zone.
    static std::optional<Vector2> DragStart(std::string& error);
    // The active clickable with that key (letter case ignored), or nullptr; also hidden ones
    // with `includeInactive`.
    static KeyedClickable* FindClickable(const std::string& key, bool includeInactive = false);
    // A UI element's drawn rectangle as the screenRect probes give it ("x y w h" in fractions of the
    // screen from the bottom-left corner); no value without the element or a screen.
    static std::optional<std::string> ScreenRectText(const RectTransform* rect);

    static constexpr int kFirstScriptFinger = 1000;

    // A finger that goes down at a start point, moves evenly to an end point over `seconds` and lifts.
    // `where` is asked on the command's first frame (the control may appear just before); it returns
    // both points, or nothing with `error` set to fail the script.
    using StrokeEnds = std::function<std::optional<std::pair<Vector2, Vector2>>(std::string& error)>;
    static std::unique_ptr<ScenarioCommand> StraightStroke(StrokeEnds where, float seconds);
};

// The registration hook the programs call at start-up (listed in MORLATCH_REGISTRATIONS).
void RegisterScriptedInput();

}  // namespace engine
