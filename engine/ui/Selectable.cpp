/*
 * Decides which tint a control shows and which pointer holds it. Pointer, focus and disable events
 * change a field and then call RefreshTint, which works the look out afresh from the current
 * state; LateUpdate repeats that each frame. pressedBy_ carries the id of the holding pointer and
 * is empty when there is none.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() { RefreshTint(); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsInteractable();
}

// The same answer as CanvasGroup::InteractableAt, from the kept groups.
bool Selectable::GroupsInteractable() const {
    // Only the list is cached; the enabled, interactable and ignoreParentGroups flags are read
    // live below, so changing one needs no refetch.
    if (groupsVersion_ != CanvasGroup::structureVersion()) {
        CanvasGroup::GroupsAt(gameObject(), groups_);
        groupsVersion_ = CanvasGroup::structureVersion();
    }
    bool stop = false;
    const GameObject* level = nullptr;
    for (const Ref<CanvasGroup>& group : groups_) {
        if (!group) continue;
        const GameObject* owner = &group->gameObject();
        if (stop && owner != level) break;  // a group that ignores its parents ends the walk after its level
        level = owner;
        if (!group->enabled()) continue;
        if (!group->interactable) return false;
        stop = stop || group->ignoreParentGroups;
    }
    return true;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressedBy_.reset();
    RefreshTint();
}

void Selectable::SetFocused(bool value) {
    focused_ = value;
    RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    // The first pointer keeps the press: while pointer 1 holds, a press by pointer 2 is ignored.
    if (!IsInteractable() || pressedBy_) return;
    pressedBy_ = eventData.pointerId;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // An empty pressedBy_ differs from any id, so a release without a press also ends here.
    if (pressedBy_ != eventData.pointerId) return;
    pressedBy_.reset();
    RefreshTint();
}

void Selectable::OnDisable() {
    pressedBy_.reset();
    RefreshTint();
}

void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::RefreshTint() {
    // Without a named target, the graphic of the object (which may be added after the control).
    Graphic* graphic = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
    if (!graphic) return;
    // The order is the priority: disabled beats pressed, and pressed beats focused.
    if (!IsInteractable()) graphic->SetTint(disabledColor);
    else if (isPressed()) graphic->SetTint(pressedColor);
    else if (focused_) graphic->SetTint(focusedColor);
    else graphic->SetTint(normalColor);
}

}  // namespace engine
