/*
 * Checks the hand for one particular item and, on a match, reports the puzzle action and ends
 * further interaction; without it only a hint is shown. Interact and CompleteInteract both go
 * through the virtual InteractAction, so a subclass changes the check for both by overriding that
 * one method. CompleteInteract first puts the needed item in the hand and afterwards restores what
 * was there.
 */
#include "src/items/UsePuzleItemAction.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/Collider.h"
#include "src/core/Gameplay.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

namespace {
constexpr float kTryMessageSeconds = 10.f;
}

void UsePuzleItemAction::Initialize() {
    data = CopyKindTerms();
    InteractableItem::Initialize();
}

// A catalogue made later in the same file than this object is there by now.
void UsePuzleItemAction::Start() {
    if (!data) Initialize();
}

void UsePuzleItemAction::Interact() { InteractAction(); }

void UsePuzleItemAction::InteractAction() {
    PuzleItemBehaviour* held = PlayerHand::Current();
    // A current item alone does not count as held, so Carrying is asked too; the null test must
    // come before itemName is read.
    const bool hasItem = PlayerHand::Carrying() && held && held->itemName == useItemName;
    if (!hasItem) {
        if (!tryInteractionMessage.empty() && MessagesManager::instance)
            MessagesManager::instance->ShowLocalizedMessage(tryInteractionMessage, kTryMessageSeconds);
        return;
    }
    if (Gameplay::instance) Gameplay::instance->OnUsePuzleItem(actionName, false);
    interactionAvailable = false;
    if (canCompleteWithRV && GameUIManager::instance && GameUIManager::instance->completeInteractButton)
        GameUIManager::instance->completeInteractButton->SetActive(false);
    if (disableColliderOnUsed)
        if (Collider* own = GetComponent<Collider>()) own->SetEnabled(false);
}

void UsePuzleItemAction::CompleteInteract() {
    PuzleItemBehaviour* held = PlayerHand::Current();
    const bool carrying = PlayerHand::Carrying();
    if (carrying && held && held->itemName == useItemName) {
        InteractAction();
        return;
    }
    // Remember what was carried before the swap; null stands for an empty hand and selects the
    // first restore branch below.
    Ref<PuzleItemBehaviour> before = carrying ? held : nullptr;
    PuzleItemBehaviour* needed = InteractableItemsManager::instance
                                     ? InteractableItemsManager::instance->GetPuzleItem(useItemName)
                                     : nullptr;
    PlayerHand::Set(needed, true);
    if (needed && Gameplay::instance) Gameplay::instance->OnTakePuzleItem(needed);
    // InteractAction reads the hand again, so the item has to be set first. If the registry gave
    // no item, the version above finds nothing held and shows the hint.
    InteractAction();
    InteractableItem::CompleteInteract();
    if (!before) {
        PlayerHand::Set(PlayerHand::Current(), false);
    } else {
        PlayerHand::Set(before.get(), true);
    }
}
