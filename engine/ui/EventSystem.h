#pragma once
#include <map>
#include <vector>

#include "engine/core/WorldSubsystem.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;
class GameObject;

// Routes pointers to the UI at the start of every frame, right after the input phase. Every
// finger is its own pointer (its finger id), and so is the mouse's left button (pointer -1)
// while the cursor is not locked, so one finger can hold the joystick while another drags the
// look area and a third taps a button.
//
// A pointer that goes down hits the topmost raycast target under it (see UiDrawOrder); the
// handler of each event is looked for on that object and then on its parents:
//   down        IPointerDownHandler (the object that takes it is the "pressed" one; without one,
//               the click handler is)
//   begin drag  IBeginDragHandler on the drag handler, once the pointer moved dragThreshold
//               pixels (at once for handlers that do not use the threshold)
//   drag        IDragHandler, every frame the pointer moves while dragging
//   up          IPointerUpHandler on the pressed object
//   click       IPointerClickHandler, when the pointer goes up over the pressed object and no
//               drag by another handler took the pointer over
//   end drag    IEndDragHandler after the up
// A cancelled touch gets up and end drag but no click. Handlers are called only on components
// that are active and enabled.
class EventSystem final : public WorldSubsystem {
public:
    EventSystem();  // brings the input system first, so input is applied before it runs

    float dragThreshold = 10.f;  // pixels

    void FrameStart() override;

    // The topmost raycast target under a screen point, or nullptr.
    Graphic* Raycast(Vector2 screenPoint) const;
    // Every raycast target under the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    // The object a pointer going down at the point would press: the pointer-down handler of the
    // topmost target (or its nearest parent with one), else its click handler; nullptr for none.
    GameObject* PressTarget(Vector2 screenPoint) const;

    // The pointer's state while it is down (nullptr otherwise).
    const PointerEventData* pointer(int pointerId) const;
    // Whether the pointer is down on a UI element (the look camera ignores those presses).
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;

    // The event system of the current world, or nullptr.
    static EventSystem* current();

private:
    void ProcessTouches();
    void ProcessMouse();
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    void CancelMissingPointers(const std::vector<int>& present);

    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
