#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

// The on-screen stick the player walks with. A finger that goes down on it owns it until it
// lifts (other fingers are ignored meanwhile); the knob, a child element anchored at the
// joystick's centre, follows the finger and stays within the radius: half the joystick's width
// times handleRange, in the joystick's local units. Letting go, disabling it or Reset() puts
// the knob back in the middle.
//
// knobOffset() is the knob's local offset (what the player's movement reads); Horizontal() and
// Vertical() are the same divided by the radius, in [-1, 1], zero inside the dead zone.
class VirtualJoystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Ref<RectTransform> knob;
    float handleRange = 1.f;
    float deadZone = 0.f;  // fraction of the radius

    Vector2 knobOffset() const { return offset_; }
    float radius() const;
    Vector2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool isHeld() const { return pointerId_.has_value(); }
    std::optional<int> pointerId() const { return pointerId_; }

    // The joystick's size in local units (the HUD scales it by the joystick-size setting).
    Vector2 size() const;
    void SetSize(Vector2 size);
    // The joystick's centre on screen, in pixels.
    Vector2 screenCentre() const;

    void Reset();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    bool UseDragThreshold() const override { return false; }
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void FollowPointer(Vector2 screenPoint);
    void PlaceKnob();

    Vector2 offset_;
    std::optional<int> pointerId_;
};

}  // namespace engine
