#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: at most one of them is on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    Toggle* activeToggle() const;  // the first toggle that is on, or nullptr
    void SetAllTogglesOff();       // only when switching off is allowed
    bool IsOnlyOneOn(const Toggle& toggle) const;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
