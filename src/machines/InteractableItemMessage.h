#pragma once
#include <string>

#include "src/items/KindInteractable.h"

// A sign, a note, a locked thing described in words: using it shows its message.
class InteractableItemMessage : public KindInteractable {
public:
    std::string messageKey;  // scene data
    static constexpr float kMessageSeconds = 8.f;

    void Initialize() override;
    void Start() override;
    void Interact() override;

private:
    bool initialized_ = false;
};
