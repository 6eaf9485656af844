/*
 * Turns one pointer's position into a clamped knob offset. Pointer down claims the stick, drags
 * update offset_ through FollowPointer, and pointer up or disabling goes through Reset; each
 * change of offset_ is followed by PlaceKnob, so the knob matches it.
 */
#include "engine/ui/VirtualJoystick.h"

#include "engine/ui/RectTransform.h"

namespace engine {

float VirtualJoystick::radius() const { return size().x * 0.5f * handleRange; }

Vector2 VirtualJoystick::size() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->size() : Vector2::zero();
}

void VirtualJoystick::SetSize(Vector2 newSize) {
    RectTransform& rt = RectTransform::Of(gameObject());
    // With stretched anchors sizeDelta isn't the size itself, so the difference is added. This
    // comes first because radius() below reads the new size.
    rt.sizeDelta += newSize - rt.size();
    // A smaller joystick must not leave the knob outside it.
    offset_ = Vector2::ClampMagnitude(offset_, radius());
    PlaceKnob();
}

Vector2 VirtualJoystick::screenCentre() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->screenRect().center() : Vector2::zero();
}

Vector2 VirtualJoystick::Direction() const {
    const float r = radius();
    // Avoids dividing by zero, also when there is no RectTransform.
    if (r <= 0.f) return Vector2::zero();
    const Vector2 direction = offset_ / r;
    // With radius 50, an offset of (30, 0) gives (0.6, 0).
    return direction.magnitude() <= deadZone ? Vector2::zero() : direction;
}

void VirtualJoystick::Reset() {
    offset_ = Vector2::zero();
    pointerId_.reset();
    PlaceKnob();
}

void VirtualJoystick::OnPointerDown(PointerEventData& eventData) {
    if (pointerId_) return;
    pointerId_ = eventData.pointerId;
    FollowPointer(eventData.position);
}

void VirtualJoystick::OnDrag(PointerEventData& eventData) {
    // An empty pointerId_ equals no id, so drags without an owner are ignored.
    if (pointerId_ == eventData.pointerId) FollowPointer(eventData.position);
}

void VirtualJoystick::OnPointerUp(PointerEventData& eventData) {
    if (pointerId_ == eventData.pointerId) Reset();
}

void VirtualJoystick::OnDisable() { Reset(); }

void VirtualJoystick::FollowPointer(Vector2 screenPoint) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Offsets count from the centre of the joystick, wherever its pivot is.
    const Vector2 fromCentre = rt->ScreenToLocalPoint(screenPoint) - rt->rect().center();
    offset_ = Vector2::ClampMagnitude(fromCentre, radius());
    PlaceKnob();
}

void VirtualJoystick::PlaceKnob() {
    if (RectTransform* k = knob.get()) k->anchoredPosition = offset_;
}

}  // namespace engine
