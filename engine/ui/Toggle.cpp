/*
 * Switches a toggle on or off through Set, which both setters share, and keeps its mark and group
 * in step. Enabling joins the group and disabling leaves it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group.get();
    if (!on && g && isOn && !g->allowSwitchOff && g->IsOnlyOneOn(*this)) return;
    const bool changed = on != isOn;
    // This must precede NotifyToggleOn: when the group turns the old toggle off, that toggle's own
    // check above passes only because this one already reads as on.
    isOn = on;
    RefreshGraphic();
    if (on && g) g->NotifyToggleOn(*this, notify);
    if (changed && notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.get()) g->RegisterToggle(*this);
    RefreshGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(*this);
}

void Toggle::RefreshGraphic() {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn);
}

}  // namespace engine
