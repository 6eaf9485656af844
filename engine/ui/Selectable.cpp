#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() { RefreshTint(); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressedBy_.reset();
    RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable() || pressedBy_) return;
    pressedBy_ = eventData.pointerId;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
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
    if (!IsInteractable()) graphic->SetTint(disabledColor);
    else if (isPressed()) graphic->SetTint(pressedColor);
    else graphic->SetTint(normalColor);
}

}  // namespace engine
