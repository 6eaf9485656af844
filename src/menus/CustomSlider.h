#pragma once
#include "engine/ui/Slider.h"
#include "src/core/GameTypes.h"

// A settings slider: it shows the stored value when it appears, lets the volumes be heard while it
// is dragged, and stores (and applies) the value when the finger lifts.
class CustomSlider : public engine::Slider {
public:
    SliderType sliderType = SliderType::MUSIC;  // scene data

    void Initialize();

    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void Preview();
};
