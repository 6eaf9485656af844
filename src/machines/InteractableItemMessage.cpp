/*
 * Shows its message term for 8 s on each use; initialized_ keeps Start from repeating an earlier
 * Initialize.
 */
#include "src/machines/InteractableItemMessage.h"

#include "src/machines/MachineUse.h"

void InteractableItemMessage::Initialize() {
    CopyKindTerms();
    initialized_ = true;
    InteractableItem::Initialize();
}

void InteractableItemMessage::Start() {
    if (!initialized_) Initialize();
}

void InteractableItemMessage::Interact() { MachineUse::ShowMessage(messageKey, kMessageSeconds); }
