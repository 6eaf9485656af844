#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/math/Vector2.h"

namespace engine {

class Selectable;

// Keyboard and gamepad focus over the on-screen controls, for players without a pointer: one
// control at a time has the focus (its Selectable shows focusedColor), the focus moves to the
// nearest control in a direction or along the reading order, and pressing clicks the focused
// control as a tap would.
//
// A control can take the focus when it is an interactable Selectable that takes clicks, its centre
// is on the screen and a pointer going down there would press it: nothing covers it, so an open
// dialog keeps the focus among its own buttons. A focus that stops meeting that rule is dropped at
// the start of the next frame.
class UiFocus final : public WorldSubsystem {
public:
    UiFocus();  // brings the event system first, so the frame's clicks are settled before focus is checked
    ~UiFocus() override;

    void FrameStart() override;

    static UiFocus* current();  // of the current world, or nullptr
    static bool CanFocus(const Selectable& control);
    // Every control that can take the focus now, in reading order (top row first, then left to right).
    static std::vector<Selectable*> Focusable();

    Selectable* focused() const;
    // False (and no change) for a control that cannot take the focus; nullptr clears it.
    bool SetFocus(Selectable* control);
    // To the nearest focusable control whose centre lies in `direction` (+Y up) from the focused one,
    // nearness counting sideways offset twice; without a focus, to the first in reading order. False
    // when nothing is there (the focus stays).
    bool Move(Vector2 direction);
    // The next (or previous) in reading order, wrapping around; the first without a focus.
    bool Next(bool backwards = false);
    // Clicks the focused control (pointer down, up and click on it); false without one.
    bool Press();

    static constexpr int kPointerId = -100;  // the pointer id a focus press reports

private:
    Ref<Selectable> focused_;
};

}  // namespace engine
