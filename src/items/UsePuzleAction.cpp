/*
 * Reports a puzzle action to Gameplay on each use and then, unless repeat use is allowed,
 * withdraws itself from interaction. Start repeats Initialize only while the name key is still
 * empty.
 */
#include "src/items/UsePuzleAction.h"

#include "engine/localization/LocalizationManager.h"
#include "src/core/Gameplay.h"
#include "src/items/InteractableItemsManager.h"

using namespace engine;

void UsePuzleAction::Initialize() {
    CopyKindTerms();
    InteractableItem::Initialize();
}

void UsePuzleAction::Start() {
    if (nameKey.empty()) Initialize();
}

void UsePuzleAction::Interact() {
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(actionName, false);
    if (!canInteractMultipleTimes) interactionAvailable = false;
}
