/*
 * Turns pointer positions into a value and the value into anchor positions. A press or drag
 * becomes a fraction along the track, then a value through SetNormalizedValue and SetValue, and
 * UpdateVisuals turns the stored value back into a fraction for the fill and handle. Both
 * conversions flip the fraction for reversed directions, so they must change together.
 */
#include "engine/ui/Slider.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

bool Slider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

float Slider::Constrain(float v) const {
    // The limits may be given in either order: with minValue 10 and maxValue 0, a value of 12
    // becomes 10.
    const float lo = Mathf::Min(minValue, maxValue);
    const float hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::SetValue(float newValue) {
    const float constrained = Constrain(newValue);
    const bool changed = constrained != value;
    value = constrained;
    // The value is stored and drawn before the event, so a listener that reads the slider sees the
    // new state.
    UpdateVisuals();
    if (changed) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Constrain(newValue);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so it counts as the start.
    if (Mathf::Approximately(minValue, maxValue)) return 0.f;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(Mathf::Lerp(minValue, maxValue, normalized)); }

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.position);
}

// Brings a value that was assigned directly to the field into range and draws it, without telling
// listeners.
void Slider::OnEnable() { SetValueWithoutNotify(value); }

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The handle travels inside the handle's parent when there is one, else the slider itself.
    const RectTransform* track = GetComponent<RectTransform>();
    if (RectTransform* handle = handleRect.get())
        if (GameObject* parent = handle->gameObject().parentObject())
            if (RectTransform* area = parent->GetComponent<RectTransform>()) track = area;
    if (!track) return;
    const Rect r = track->screenRect();
    const float along = vertical() ? Mathf::InverseLerp(r.yMin(), r.yMax(), screenPoint.y)
                                   : Mathf::InverseLerp(r.xMin(), r.xMax(), screenPoint.x);
    // With RightToLeft, a press 30% of the way from the left edge gives 0.7.
    SetNormalizedValue(reversed() ? 1.f - along : along);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        // RightToLeft at n = 0.25 fills from 0.75 to 1 and puts the handle at 0.75; the other axis
        // keeps its anchors.
        fill->anchorMin[axis] = reversed() ? 1.f - n : 0.f;
        fill->anchorMax[axis] = reversed() ? 1.f : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed() ? 1.f - n : n;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace engine
