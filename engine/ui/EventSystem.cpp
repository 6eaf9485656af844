/*
 * Turns touches and the left mouse button into pointer events on UI objects. FrameStart feeds each
 * touch, then the mouse, to Press, Move or Release according to its state. The three share one
 * PointerEventData per pointer, kept in pointers_ until the pointer is released or cancelled.
 * Press raycasts and settles which objects receive the later events; Move and Release work from
 * those stored references. The templates at the top find the components that take an event and
 * call them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiDrawOrder.h"

namespace engine {

namespace {

// The live components of `object` that implement H, taken before any of them runs so a handler
// that adds or removes components does not disturb the walk.
template <class H>
std::vector<Ref<Component>> HandlersOn(const GameObject* object) {
    std::vector<Ref<Component>> out;
    // An inactive object yields no handlers, so a search up the parents passes over it.
    if (!object || !object->activeInHierarchy()) return out;
    for (const auto& component : object->components())
        if (component->enabled() && dynamic_cast<H*>(component.get())) out.emplace_back(component.get());
    return out;
}

template <class H>
bool HasHandler(const GameObject* object) {
    return !HandlersOn<H>(object).empty();
}

// The object that handles H: `object` or its nearest parent with such a handler.
template <class H>
GameObject* HandlerObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->parentObject())
        if (HasHandler<H>(o)) return o;
    return nullptr;
}

// Returns whether at least one handler ran. A null target gives an empty list, so nothing is
// called.
template <class H, class Call>
bool Execute(GameObject* target, Call&& call) {
    bool handled = false;
    for (const Ref<Component>& ref : HandlersOn<H>(target)) {
        Component* component = ref.get();
        // A handler called earlier in this walk may have removed or disabled this one, so its
        // state is read again just before the call.
        if (!component || !component->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(component));
        handled = true;
    }
    return handled;
}

void SendDown(GameObject* target, PointerEventData& data) {
    Execute<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}
void SendUp(GameObject* target, PointerEventData& data) {
    Execute<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}
void SendClick(GameObject* target, PointerEventData& data) {
    Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}
void SendBeginDrag(GameObject* target, PointerEventData& data) {
    Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
}
void SendDrag(GameObject* target, PointerEventData& data) {
    Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}
void SendEndDrag(GameObject* target, PointerEventData& data) {
    Execute<IEndDragHandler>(target, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

// Every drag handler on the object must agree to skip the threshold for the pointer to skip it.
bool WantsDragThreshold(const GameObject* object) {
    for (const Ref<Component>& ref : HandlersOn<IDragHandler>(object))
        if (dynamic_cast<const IDragHandler*>(ref.get())->UseDragThreshold()) return true;
    return false;
}

// The object a press on `target` goes to.
GameObject* PressedBy(GameObject* target) {
    // The whole parent chain is searched for a down handler before any click handler is
    // considered, so a down handler on a distant parent wins over a click handler on the target
    // itself.
    GameObject* pressed = HandlerObject<IPointerDownHandler>(target);
    return pressed ? pressed : HandlerObject<IPointerClickHandler>(target);
}

}  // namespace

EventSystem::EventSystem() {
    if (World::current) World::current->Subsystem<InputSystem>();
}

EventSystem* EventSystem::current() { return World::current ? World::current->FindSubsystem<EventSystem>() : nullptr; }

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Graphic*> hits;
    if (!World::current) return hits;
    const std::vector<Graphic*> order = UiDrawOrder::Collect(*World::current);
    // The list is in draw order and what is drawn last lies on top, so walking it backwards gives
    // the topmost graphic first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->isRaycastable() && (*it)->RaycastHit(screenPoint)) hits.push_back(*it);
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
    if (!World::current) return nullptr;
    const std::vector<Graphic*> order = UiDrawOrder::Collect(*World::current);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->isRaycastable() && (*it)->RaycastHit(screenPoint)) return *it;
    return nullptr;
}

GameObject* EventSystem::PressTarget(Vector2 screenPoint) const {
    Graphic* hit = Raycast(screenPoint);
    // With no hit the null passes through both parent searches and comes back as null.
    return PressedBy(hit ? &hit->gameObject() : nullptr);
}

// The result points into pointers_. Map entries do not move when other pointers come and go, so it
// holds until this pointer's own entry is erased.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = pointer(pointerId);
    // Move leaves pointerCurrentRaycast as Press set it, so a pointer that went down on the UI and
    // slid off it still counts as over it.
    return data && data->pointerCurrentRaycast;
}

void EventSystem::FrameStart() {
    ProcessTouches();
    ProcessMouse();
}

void EventSystem::ProcessTouches() {
    std::vector<int> present;
    for (const Touch& touch : Input::touches()) {
        present.push_back(touch.fingerId);
        // A finger first seen after its Began phase gets a fresh entry without press or drag
        // object, so Move and Release send nothing for it.
        PointerEventData& data = pointers_[touch.fingerId];
        data.pointerId = touch.fingerId;
        data.position = touch.position;
        data.delta = touch.deltaPosition;
        if (touch.phase == TouchPhase::Began) {
            Press(data);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // Release works on the map entry itself, so the entry is erased only afterwards.
            Release(data, touch.phase == TouchPhase::Canceled);
            pointers_.erase(touch.fingerId);
        } else {
            Move(data);
        }
    }
    CancelMissingPointers(present);
}

void EventSystem::ProcessMouse() {
    constexpr int kMouse = PointerEventData::kMousePointerId;
    const bool usable = Cursor::lockState == CursorLockMode::None;
    auto it = pointers_.find(kMouse);
    if (!usable) {
        // Locking the cursor mid-press lets go of whatever it held.
        if (it != pointers_.end()) {
            Release(it->second, true);
            pointers_.erase(it);
        }
        return;
    }
    // Without a tracked press, only a new button press starts one: hovering is ignored, and so is
    // a button already held when the cursor is unlocked.
    if (it == pointers_.end() && !Input::GetMouseButtonDown(0)) return;
    PointerEventData& data = pointers_[kMouse];
    data.pointerId = kMouse;
    data.position = Input::mousePosition();
    data.delta = Input::mousePositionDelta();
    if (Input::GetMouseButtonDown(0)) Press(data);
    else if (Input::GetMouseButtonUp(0)) {
        Release(data, false);
        pointers_.erase(kMouse);
    } else Move(data);
}

// A finger whose touch vanished without an end (the input was reset) is cancelled.
void EventSystem::CancelMissingPointers(const std::vector<int>& present) {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // The mouse shares the map but is not listed in present, so it has to be exempted or it
        // would be cancelled every frame.
        const bool missing = it->first != PointerEventData::kMousePointerId &&
                             std::find(present.begin(), present.end(), it->first) == present.end();
        if (!missing) {
            ++it;
            continue;
        }
        Release(it->second, true);
        it = pointers_.erase(it);
    }
}

void EventSystem::Press(PointerEventData& data) {
    data.pressPosition = data.position;
    // The jump to the press point is not a movement, so handlers of the down event see no delta.
    data.delta = Vector2::zero();
    data.dragging = false;
    data.eligibleForClick = true;
    Graphic* hit = Raycast(data.position);
    GameObject* target = hit ? &hit->gameObject() : nullptr;
    data.pointerCurrentRaycast = target;

    GameObject* pressed = PressedBy(target);
    data.pointerPress = pressed;
    // Looked up apart from the pressed object, so the two may differ: for a button inside a
    // draggable list, the button is pressed and the list gets the drag. Move decides between them.
    GameObject* drag = HandlerObject<IDragHandler>(target);
    data.pointerDrag = drag;
    data.useDragThreshold = drag && WantsDragThreshold(drag);
    if (pressed) SendDown(pressed, data);
}

void EventSystem::Move(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag || data.delta == Vector2::zero()) return;
    if (!data.dragging) {
        // Straight distance from the press point, not the length of the path. With a threshold of
        // 10, a pointer pressed at (100, 100) and now at (105, 105) has travelled about 7.1 and
        // waits; at (106, 108) it has travelled exactly 10 and the drag begins.
        const float travelled = (data.position - data.pressPosition).magnitude();
        if (data.useDragThreshold && travelled < dragThreshold) return;
        data.dragging = true;
        SendBeginDrag(drag, data);
    }
    // A drag by another handler takes the pointer from the pressed control: no click follows.
    if (GameObject* pressed = data.pointerPress.get(); pressed && pressed != drag) {
        // The up is sent now and the reference dropped, so Release does not send a second one.
        SendUp(pressed, data);
        data.pointerPress.reset();
    }
    // A control that is both pressed and dragged keeps its click, even after a long drag.
    // Otherwise pointerPress is empty by now and the click is lost.
    if (data.pointerPress.get() != drag) data.eligibleForClick = false;
    SendDrag(drag, data);
}

void EventSystem::Release(PointerEventData& data, bool canceled) {
    if (!canceled) Move(data);  // the last movement counts before letting go
    // Read after Move, which may just have taken the pointer away from the pressed object.
    GameObject* pressed = data.pointerPress.get();
    if (pressed) SendUp(pressed, data);
    if (pressed && !canceled && data.eligibleForClick) {
        Graphic* hit = Raycast(data.position);
        data.pointerCurrentRaycast = hit ? &hit->gameObject() : nullptr;
        // The click handler is searched for from the object now under the pointer. Letting go over
        // a child of the pressed button still climbs to the button and clicks; letting go
        // elsewhere finds another object or none.
        if (HandlerObject<IPointerClickHandler>(data.pointerCurrentRaycast.get()) == pressed) SendClick(pressed, data);
    }
    // A drag handler that was never sent a begin drag gets no end drag either.
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging) SendEndDrag(drag, data);
    data.pointerPress.reset();
    data.pointerDrag.reset();
    data.dragging = false;
}

}  // namespace engine
