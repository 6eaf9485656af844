#pragma once
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// What the player does with the keyboard, the mouse and the touch screen, as game code reads it
// during a frame. Hosts (desktop, web, the headless script) feed raw events at any time; the
// InputSystem applies them at the start of the next frame, so "down this frame" and "up this
// frame" last exactly one frame and every reader of a frame sees the same state.
//
// Screen positions are pixels from the bottom-left corner, +Y up.
//
// Axes:
//   "Horizontal"  D / RightArrow positive, A / LeftArrow negative
//   "Vertical"    W / UpArrow positive, S / DownArrow negative
//     smoothed towards the pressed direction at 3 units per second and back to rest at 3 per
//     second; pressing the opposite direction snaps through zero first. GetAxisRaw gives -1, 0, 1.
//   "Mouse X", "Mouse Y"  the mouse movement of this frame, 0.1 per pixel (10 pixels read as 1)
//   "Mouse ScrollWheel"   the vertical wheel movement of this frame, 0.1 per notch
// An unknown axis name reads 0 and logs one warning per name. A host may bind gamepad sticks to
// these axes (BindGamepadAxis).
class Input {
public:
    // Keys.
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();

    // Mouse: button 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mousePositionDelta();  // movement this frame, pixels (also while the cursor is locked)
    static Vector2 mouseScrollDelta();    // wheel notches this frame

    // Touches, in the order the fingers came down. Ended and cancelled touches are listed for
    // the one frame in which they ended.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Axes (see above).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Gamepads. Pads come and go at any time (hosts feed connections as they happen); all the
    // connected pads act as one. With no pad connected every axis reads 0 and no button is held,
    // and feeds of axes and buttons are ignored; when the last pad goes, its held buttons go up.
    // Sticks have a radial dead zone: a deflection under kStickDeadZone reads 0, and the rest is
    // rescaled so that the edge of the zone reads 0 and full deflection 1 (the direction is
    // kept). Triggers read 0 under kTriggerDeadZone, rescaled the same way.
    static int gamepadCount();
    static float GetGamepadAxis(GamepadAxis axis);
    static Vector2 GetGamepadStick(bool right);  // both axes of one stick, dead zone applied
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);

    // Lets a gamepad axis drive a named axis, times `scale`. "Horizontal" and "Vertical" then read
    // the pad's value whenever it is further from rest than the keys' (GetAxisRaw too: a stick is
    // analogue); the mouse axes add value * scale * the frame's unscaled seconds, so a held stick
    // turns the view at a steady rate whatever the frame rate. False, with an error logged, for an
    // axis name this class does not know or a scale that is not finite. Bindings last until
    // ClearGamepadBindings or Reset.
    static bool BindGamepadAxis(std::string_view axisName, GamepadAxis source, float scale);
    static void ClearGamepadBindings();

    // Sets the smoothed axes back to rest (after a pause, when the player loses control).
    static void ResetInputAxes();

    // Feeding, for hosts. Events take effect at the start of the next frame, in the order fed.
    // A key, button or finger changes state at most once per frame: a press and release fed
    // between two frames show as down in one frame and up in the next.
    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseButton(int button, bool down);
    static void FeedMouseMove(Vector2 position);  // absolute position; the delta follows from it
    static void FeedMouseDelta(Vector2 delta);    // relative motion, for a locked cursor
    static void FeedMouseScroll(Vector2 notches);
    // Began, Moved (or Stationary) and Ended or Canceled for each finger. A move of a finger
    // that never began begins it; an end of an unknown finger is ignored.
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    // A pad plugged in (or found at start) or pulled out; `padId` is the host's own number for it.
    static void FeedGamepadConnection(int padId, bool connected);
    static void FeedGamepadAxis(GamepadAxis axis, float value);  // clamped to the axis' range
    static void FeedGamepadButton(GamepadButton button, bool down);

    // Forgets every state and queued event (the world does this when it ends).
    static void Reset();

    static constexpr int kMouseButtons = 3;
    static constexpr float kAxisSensitivity = 3.f;
    static constexpr float kAxisGravity = 3.f;
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTriggerDeadZone = 0.1f;

private:
    friend class InputSystem;
    // Applies the events fed since the previous frame; `deltaTime` moves the smoothed axes.
    static void BeginFrame(float deltaTime);
};

}  // namespace engine
