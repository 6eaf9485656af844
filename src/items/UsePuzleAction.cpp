#include "src/items/UsePuzleAction.h"

#include "engine/localization/LocalizationManager.h"
#include "src/core/GamePlayController.h"
#include "src/items/InteractableItemsManager.h"

using namespace engine;

std::string UsePuzleAction::localizedName() const { return LocalizationManager::GetTranslation(nameKey); }
std::string UsePuzleAction::localizedInteractionName() const {
    return LocalizationManager::GetTranslation(interactionKey);
}
std::string UsePuzleAction::localizedTryInteractionName() const {
    return LocalizationManager::GetTranslation(tryInteractionKey);
}

void UsePuzleAction::Initialize() {
    const InteractableItemData* record =
        InteractableItemsManager::instance
            ? InteractableItemsManager::instance->GetInteractableItemData(interactableItemName)
            : nullptr;
    if (record) {
        nameKey = record->nameKey;
        interactionKey = record->interactionKey;
        tryInteractionKey = record->tryInteractionKey;
    }
    InteractableItem::Initialize();
}

void UsePuzleAction::Start() {
    if (nameKey.empty()) Initialize();
}

void UsePuzleAction::Interact() {
    if (GamePlayController::instance) GamePlayController::instance->OnMakePuzleAction(actionName, false);
    if (!canInteractMultipleTimes) interactionAvailable = false;
}
