/*
 * Drags a lying ladder to its final position and activates the climbable one. Initialize copies
 * the catalogue's record when there is one, and interactionAvailable makes Interact work a single
 * time.
 */
#include "src/player/MoveStairsAction.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/tween/Tweens.h"
#include "src/items/InteractableItemsManager.h"

using namespace engine;

void MoveStairsAction::Initialize() {
    InteractableItem::Initialize();
    const InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    if (const InteractableItemData* entry =
            catalogue ? catalogue->GetInteractableItemData(itemName) : nullptr) {
        data = *entry;
        nameKey = data.nameKey;
        interactionKey = data.interactionKey;
    }
}

std::string MoveStairsAction::localizedName() const {
    return nameKey.empty() ? std::string() : LocalizationManager::GetTranslation(nameKey);
}

std::string MoveStairsAction::localizedInteractionName() const {
    return interactionKey.empty() ? std::string() : LocalizationManager::GetTranslation(interactionKey);
}

void MoveStairsAction::Interact() {
    if (!interactionAvailable) return;
    // Cleared before the drag starts, so a second press during it adds neither a sound nor a
    // tween.
    interactionAvailable = false;
    AudioManager::Get().PlaySound3DAtTransform("drag_wood", transform());
    // The climbable ladder becomes active at once, while the drag tween still has kDragTime to
    // run.
    if (ladder) ladder->SetActive(true);
    if (finalPosition) Tweens::Move(transform(), finalPosition->position(), kDragTime);
}
