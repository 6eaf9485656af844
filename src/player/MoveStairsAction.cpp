#include "src/player/MoveStairsAction.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/tween/Tweens.h"
#include "engine/audio/AudioManager.h"

using namespace engine;

void MoveStairsAction::Initialize() {
    InteractableItem::Initialize();
    // (the name and action terms and the record come from the item catalogue's entry for itemName)
}

std::string MoveStairsAction::localizedName() const {
    return nameKey.empty() ? std::string() : LocalizationManager::GetTranslation(nameKey);
}

std::string MoveStairsAction::localizedInteractionName() const {
    return interactionKey.empty() ? std::string() : LocalizationManager::GetTranslation(interactionKey);
}

void MoveStairsAction::Interact() {
    if (!interactionAvailable) return;
    interactionAvailable = false;
    AudioManager::Get().PlaySound3DAtTransform("drag_wood", transform());
    if (ladder) ladder->SetActive(true);
    if (finalPosition) Tweens::Move(transform(), finalPosition->position(), kDragTime);
}

