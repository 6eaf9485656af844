/*
 * Pointer clicks and direct calls share Press, which ignores non-interactable buttons.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
