#pragma once
#include <string>

#include "src/core/ItemNames.h"
#include "src/items/KindInteractable.h"

// A fixed object whose mere use performs a puzzle action (read the map, read the shift board).
class UsePuzleAction : public KindInteractable {
public:
    PuzleName actionName = PuzleName::NONE;  // scene data
    bool canInteractMultipleTimes = false;   // scene data

    void Initialize() override;
    void Interact() override;

    void Start() override;
};
