/*
 * Moves keyboard or gamepad focus between controls and presses the focused one as if a pointer had
 * clicked it. CanFocus is the gate for it all: Focusable filters by it, SetFocus refuses a control
 * that fails it, and FrameStart drops the focus once its control no longer passes. Move and Next
 * pick a control from a freshly built list in reading order and hand it to SetFocus, which keeps
 * focused_ and the controls' own focus flags in agreement.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

Vector2 Centre(const Selectable& control) {
    const RectTransform* rect = control.GetComponent<RectTransform>();
    return rect ? rect->screenRect().center() : Vector2::zero();
}

// Press calls click handlers only on enabled components, so a control without one would take the
// focus and then do nothing.
bool TakesClicks(const GameObject& object) {
    for (const auto& component : object.components())
        if (component->enabled() && dynamic_cast<const IPointerClickHandler*>(component.get())) return true;
    return false;
}

// Centres in the same band of this many pixels read as one row (banded, not "within N pixels of
// each other", so the order stays a strict weak ordering for the sort).
constexpr float kRowBand = 8.f;

bool ReadsBefore(const Selectable* a, const Selectable* b) {
    const Vector2 pa = Centre(*a), pb = Centre(*b);
    // Heights 100 and 103 both fall in band 12 and are ordered by x; 104 starts band 13, which
    // reads earlier because larger y comes first.
    const float rowA = std::floor(pa.y / kRowBand), rowB = std::floor(pb.y / kRowBand);
    if (rowA != rowB) return rowA > rowB;
    return pa.x < pb.x;
}

}  // namespace

UiFocus::UiFocus() {
    // Asks for the EventSystem up front, since CanFocus turns down every control when there is
    // none.
    if (World::current) World::current->Subsystem<EventSystem>();
}

// Clears the flag on the focused control, which would otherwise go on showing the focus tint.
UiFocus::~UiFocus() { SetFocus(nullptr); }

UiFocus* UiFocus::current() { return World::current ? World::current->FindSubsystem<UiFocus>() : nullptr; }

bool UiFocus::CanFocus(const Selectable& control) {
    if (!control.IsInteractable() || !TakesClicks(control.gameObject())) return false;
    const RectTransform* rect = control.GetComponent<RectTransform>();
    if (!rect) return false;
    const Vector2 centre = rect->screenRect().center();
    if (centre.x < 0.f || centre.y < 0.f || centre.x > static_cast<float>(Screen::width) ||
        centre.y > static_cast<float>(Screen::height))
        return false;
    const EventSystem* events = EventSystem::current();
    // The control must be what a press at its centre would hit, so one covered by a dialog or
    // another graphic cannot take the focus.
    return events && events->PressTarget(centre) == &control.gameObject();
}

std::vector<Selectable*> UiFocus::Focusable() {
    std::vector<Selectable*> out;
    if (!World::current) return out;
    for (const auto& object : World::current->objects()) {
        if (!object || object->IsDestroying() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (auto* control = dynamic_cast<Selectable*>(component.get()); control && CanFocus(*control))
                out.push_back(control);
    }
    // Stable, so controls with the same row band and x keep the order in which the world lists
    // them.
    std::stable_sort(out.begin(), out.end(), ReadsBefore);
    return out;
}

void UiFocus::FrameStart() {
    if (Selectable* control = focused_.get(); control && !CanFocus(*control)) SetFocus(nullptr);
}

Selectable* UiFocus::focused() const { return focused_.get(); }

bool UiFocus::SetFocus(Selectable* control) {
    // Null skips this test and clears the focus. A refused control leaves the current focus as it
    // was.
    if (control && !CanFocus(*control)) return false;
    Selectable* before = focused_.get();
    if (before == control) return true;
    focused_ = Ref<Selectable>(control);
    if (before) before->SetFocused(false);
    if (control) control->SetFocused(true);
    return true;
}

bool UiFocus::Move(Vector2 direction) {
    const std::vector<Selectable*> controls = Focusable();
    if (controls.empty()) return false;
    Selectable* from = focused_.get();
    // With no usable focus, the first move lands on the first control in reading order, whatever
    // the direction.
    if (!from || !CanFocus(*from)) return SetFocus(controls.front());
    // A zero direction has no heading to normalise.
    if (direction.sqrMagnitude() <= 0.f) return false;
    const Vector2 way = direction.normalized();
    const Vector2 origin = Centre(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Selectable* control : controls) {
        if (control == from) continue;
        const Vector2 offset = Centre(*control) - origin;
        const float along = Vector2::Dot(offset, way);
        if (along <= 0.5f) continue;  // not that way (a control beside us in a row is not "up")
        // As `way` has length 1, this cross product is the distance in pixels from the line
        // through the origin along `way`.
        const float sideways = Mathf::Abs(offset.x * way.y - offset.y * way.x);
        // Straying sideways costs double. Moving right from (0, 0), a control at (100, 0) scores
        // 100 and one at (60, 30) scores 60 + 60 = 120, so the farther but aligned one wins. On
        // equal scores the earlier in reading order stays.
        const float score = along + 2.f * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    return best && SetFocus(best);
}

bool UiFocus::Next(bool backwards) {
    const std::vector<Selectable*> controls = Focusable();
    if (controls.empty()) return false;
    const auto at = std::find(controls.begin(), controls.end(), focused_.get());
    // Reached when nothing is focused or the focused control can no longer take focus.
    if (at == controls.end()) return SetFocus(backwards ? controls.back() : controls.front());
    const size_t index = static_cast<size_t>(at - controls.begin());
    const size_t count = controls.size();
    // Wraps at both ends. Adding count first keeps the unsigned subtraction from going below zero:
    // index 0 of 3 backwards gives (0 + 3 - 1) % 3 = 2.
    return SetFocus(controls[backwards ? (index + count - 1) % count : (index + 1) % count]);
}

bool UiFocus::Press() {
    Selectable* control = focused_.get();
    if (!control || !CanFocus(*control)) return false;
    GameObject& object = control->gameObject();
    PointerEventData data;
    data.pointerId = kPointerId;
    data.position = data.pressPosition = Centre(*control);
    data.eligibleForClick = true;
    data.pointerCurrentRaycast = Ref<GameObject>(&object);
    data.pointerPress = Ref<GameObject>(&object);
    // Handlers are collected first: a click may load a scene or destroy the control.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object.components())
        if (component->enabled()) handlers.emplace_back(component.get());
    // Down, up and click run as three full passes, so each handler sees the down before any sees
    // the up. Both carry kPointerId, which lets Selectable release the press it has just recorded.
    for (const Ref<Component>& ref : handlers)
        if (auto* down = dynamic_cast<IPointerDownHandler*>(ref.get())) down->OnPointerDown(data);
    for (const Ref<Component>& ref : handlers)
        if (auto* up = dynamic_cast<IPointerUpHandler*>(ref.get())) up->OnPointerUp(data);
    // Checked again because the down and up handlers may have disabled the component or its
    // object.
    for (const Ref<Component>& ref : handlers)
        if (auto* click = dynamic_cast<IPointerClickHandler*>(ref.get()); click && ref->isActiveAndEnabled())
            click->OnPointerClick(data);
    return true;
}

}  // namespace engine
