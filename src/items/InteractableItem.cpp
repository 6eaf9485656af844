#include "src/items/InteractableItem.h"

#include "engine/core/GameObject.h"
#include "src/hud/GameUIManager.h"
#include "src/items/InteractableItemsManager.h"

using namespace engine;

std::string InteractableItem::localizedName() const { return {}; }
std::string InteractableItem::localizedInteractionName() const { return {}; }
std::string InteractableItem::localizedTryInteractionName() const { return {}; }

// Without a catalogue (a test map) the HUD keeps the interact button's own picture.
std::string InteractableItem::iconSprite() const {
    return InteractableItemsManager::instance ? InteractableItemsManager::instance->defaultInteractSprite
                                              : std::string();
}

void InteractableItem::Interact() {}

void InteractableItem::CompleteInteract() {
    if (GameUIManager::instance && GameUIManager::instance->completeInteractButton)
        GameUIManager::instance->completeInteractButton->SetActive(false);
    canCompleteWithRV = false;
}

void InteractableItem::Initialize() { mTrans = &transform(); }

// Set up as soon as the object exists, before anyone can select it.
void InteractableItem::Awake() { Initialize(); }
