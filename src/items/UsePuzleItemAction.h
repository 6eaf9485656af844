#pragma once
#include <string>

#include "src/items/ItemData.h"
#include "src/items/KindInteractable.h"

// A fixed object on which one particular carried item must be used (the window for the rope, the
// cables for the tape). With the right item in the hand it reports the use; otherwise it shows a hint.
class UsePuzleItemAction : public KindInteractable {
public:
    const InteractableItemData* data = nullptr;
    std::string tryInteractionMessage;                // scene data
    PuzleItemName useItemName = PuzleItemName::NONE;  // scene data
    PuzleName actionName = PuzleName::NONE;           // scene data
    bool disableColliderOnUsed = false;               // scene data

    void Initialize() override;
    void Interact() override;
    void CompleteInteract() override;
    virtual void InteractAction();

    void Start() override;
};
