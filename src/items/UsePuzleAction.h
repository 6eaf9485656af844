#pragma once
#include <string>

#include "src/items/InteractableItem.h"
#include "src/items/ItemNames.h"

// A fixed object whose mere use performs a puzzle action (read the map, read the shift board).
class UsePuzleAction : public InteractableItem {
public:
    InteractableItemName interactableItemName = InteractableItemName::DOOR;  // scene data
    std::string nameKey;
    std::string interactionKey;
    std::string tryInteractionKey;
    PuzleName actionName = PuzleName::NONE;  // scene data
    bool canInteractMultipleTimes = false;   // scene data

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    std::string localizedTryInteractionName() const override;
    void Initialize() override;
    void Interact() override;

    void Start() override;
};
