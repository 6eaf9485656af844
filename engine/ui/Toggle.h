#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch flipped by a click. Its graphic (the check mark) is enabled while it is on.
// In a group, turning one on turns the others off, and (unless the group allows it) the one
// that is on cannot be switched off by clicking it.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool on);  // listeners hear only real changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void RefreshGraphic();
};

}  // namespace engine
