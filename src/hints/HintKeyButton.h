#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/KeyedClickable.h"

// Names a hints button for scripts (`click KEY`) without taking over its click: the panels and
// list entries wire their buttons themselves.
class HintKeyButton : public engine::Component, public engine::KeyedClickable {
public:
    std::string key;  // scene data, or set by the entry that owns the button

    const std::string& clickKey() const override { return key; }
    void ClickFromScript() override;
};
