#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/KeyedClickable.h"

namespace engine {
class Button;
}

// Wires a generic button to the click dispatch: a press sends the button's key, its item and its
// click sound to UIEventsManager.
class UIButtonBehaviour : public engine::Component, public engine::KeyedClickable {
public:
    std::string eventName;                    // scene data: the key
    engine::Ref<engine::GameObject> itemRef;  // scene data
    std::string soundName = "click_button";   // scene data

    void Start() override;
    virtual void OnClickUIButton();

    const std::string& clickKey() const override { return eventName; }
    void ClickFromScript() override;

protected:
    engine::Ref<engine::Button> btn;
    bool wired_ = false;

private:
    void Wire();
};
