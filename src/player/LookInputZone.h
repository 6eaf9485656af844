#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"

// The screen area of the HUD that turns the view: its drags go to the look camera, measured in the
// canvas's units (pixels of its reference resolution), so a drag across the same part of the screen
// turns the same on every screen. Sits on a raycast target behind the buttons and the joystick, so a
// finger on a control never turns the view.
class LookInputZone : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    engine::Vector2 CanvasUnits(engine::Vector2 pixels) const;
};
