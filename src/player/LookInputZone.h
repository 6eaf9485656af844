#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

// The screen area of the HUD that turns the view: its drags go to the look camera. Sits on a raycast
// target behind the buttons and the joystick, so a finger on a control never turns the view.
class LookInputZone : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};
