#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

MORLATCH_ENUM(SliderDirection, int, LeftToRight, RightToLeft, BottomToTop, TopToBottom)


// A value in [minValue, maxValue] set by pressing or dragging along the control; with
// wholeNumbers it steps through the integers only. The fill rectangle's anchors follow the
// value (it grows from the start edge) and so does the handle's.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    float value = 0.f;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    // Clamps (and rounds, with wholeNumbers) the value; listeners hear only real changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float normalizedValue() const;  // 0 at minValue, 1 at maxValue
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    bool UseDragThreshold() const override { return false; }

    void OnEnable() override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();
    bool reversed() const;
    bool vertical() const;
};

}  // namespace engine
