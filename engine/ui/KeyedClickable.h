#pragma once
#include <string>

namespace engine {

// An on-screen control that scripts can press by its key: game buttons implement it. The scenario
// command `click KEY` taps the active one whose clickKey() matches (letter case ignored) at its
// centre through the event system; `press-key KEY` calls ClickFromScript, the button's own click
// path, so interactable and canvas-group rules still hold.
class KeyedClickable {
public:
    virtual ~KeyedClickable() = default;
    virtual const std::string& clickKey() const = 0;
    virtual void ClickFromScript() = 0;
};

}  // namespace engine
