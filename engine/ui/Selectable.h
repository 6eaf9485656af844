#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class CanvasGroup;
class Graphic;

// The base of the controls a player presses: buttons, sliders, toggles. It tracks the press of
// one pointer and tints its target graphic (the graphic on its object unless another is named)
// for the normal, pressed, focused (keyboard or gamepad focus, see UiFocus) and disabled looks. A control reacts only while it is interactable
// and every canvas group above it is interactable too.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    Color focusedColor{1.f, 0.8f, 0.3f, 1.f};  // warm, so the focus reads on the dark menus

    bool IsInteractable() const;
    bool isPressed() const { return pressedBy_.has_value(); }
    bool hasFocus() const { return focused_; }
    void SetFocused(bool value);  // UiFocus keeps this; others read it
    void SetInteractable(bool value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;  // keeps the tint in step with changes made by others

protected:
    void RefreshTint();

private:
    bool GroupsInteractable() const;

    std::optional<int> pressedBy_;
    bool focused_ = false;
    // The canvas groups above the control, kept so that the per-frame tint neither walks the
    // hierarchy nor allocates; rebuilt when groups or parents change.
    mutable std::vector<Ref<CanvasGroup>> groups_;
    mutable unsigned long long groupsVersion_ = ~0ull;
};

}  // namespace engine
