/*
 * Looks up translations from three stored keys each time a text is asked for; the keys are copied
 * earlier from the catalogue's record for the kind.
 */
#include "src/items/KindInteractable.h"

#include "engine/localization/LocalizationManager.h"
#include "src/items/InteractableItemsManager.h"

using namespace engine;

std::string KindInteractable::localizedName() const { return LocalizationManager::GetTranslation(nameKey); }

std::string KindInteractable::localizedInteractionName() const {
    return LocalizationManager::GetTranslation(interactionKey);
}

std::string KindInteractable::localizedTryInteractionName() const {
    return LocalizationManager::GetTranslation(tryInteractionKey);
}

const InteractableItemData* KindInteractable::CopyKindTerms() {
    const InteractableItemData* record =
        InteractableItemsManager::instance
            ? InteractableItemsManager::instance->GetInteractableItemData(interactableItemName)
            : nullptr;
    // A missing catalogue and an unknown kind both end here, before any key is overwritten, so
    // callers must check the result before reading it.
    if (!record) return nullptr;
    nameKey = record->nameKey;
    interactionKey = record->interactionKey;
    tryInteractionKey = record->tryInteractionKey;
    return record;
}
