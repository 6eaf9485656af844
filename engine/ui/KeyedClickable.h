#pragma once
#include <string>

namespace engine {

// An on-screen control that scripts can press by its key: game buttons implement it, and the
// scenario command `click KEY` presses the active one whose clickKey() matches (letter case
// ignored), through the button's own click path so interactable and canvas-group rules hold.
class KeyedClickable {
public:
    virtual ~KeyedClickable() = default;
    virtual const std::string& clickKey() const = 0;
    virtual void ClickFromScript() = 0;
};

}  // namespace engine
