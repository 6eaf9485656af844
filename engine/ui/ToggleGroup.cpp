/*
 * Keeps the list of enabled toggles that share a group and switches the others off when one goes
 * on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Entries whose toggle is gone are cleared out along the way.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

Toggle* ToggleGroup::activeToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn) return t.get();
    return nullptr;
}

bool ToggleGroup::IsOnlyOneOn(const Toggle& toggle) const {
    // Looks only at the others; whether `toggle` itself is on is for the caller to check.
    for (const Ref<Toggle>& t : toggles_)
        if (t && t.get() != &toggle && t->isOn) return false;
    return true;
}

void ToggleGroup::SetAllTogglesOff() {
    if (!allowSwitchOff) return;
    const std::vector<Ref<Toggle>> snapshot = toggles_;
    for (const Ref<Toggle>& t : snapshot)
        if (t) t->SetIsOn(false);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Iterates over a copy because listeners called from Set may enable or disable toggles, which
    // changes toggles_.
    const std::vector<Ref<Toggle>> snapshot = toggles_;
    for (const Ref<Toggle>& t : snapshot)
        if (t && t.get() != &toggle && t->isOn) t->Set(false, notify);
}

}  // namespace engine
