/*
 * Handles fuelling the kart and, once it has gasoline, the request to drive it. Interact with a
 * full can starts the HUD loading, and InteractionAfterLoading then reports the fuel, drops the
 * can and completes the puzzle; cancelling only stops the sound. CompleteInteract takes another
 * path, lending the hand a can and loading at once. hasGasoline is only read here, never set.
 */
#include "src/kart/KartInteractionBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "src/core/Gameplay.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemData.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/machines/CombustibleBehaviour.h"
#include "src/kart/KartController.h"

using namespace engine;

namespace {

// Tests which item is held, not whether it is full; Interact adds the fuel check.
bool Holding(PuzleItemName name) {
    const PuzleItemBehaviour* held = PlayerHand::Current();
    return PlayerHand::Carrying() && held && held->itemName == name;
}
}  // namespace

void KartInteractionBehaviour::Start() {
    if (!data) Initialize();
}

void KartInteractionBehaviour::Initialize() {
    data = CopyKindTerms();
    // Kind data replaces an icon set by the scene. Without data the scene's icon stays, and an
    // empty one falls back to the base sprite in iconSprite.
    if (data) icon = data->interactSprite;
    InteractableItem::Initialize();
}

std::string KartInteractionBehaviour::iconSprite() const {
    return icon.empty() ? InteractableItem::iconSprite() : icon;
}

// An item of another class makes the cast null and so counts as not full, even if it has the
// needed name.
bool KartInteractionBehaviour::IsCanFull(const PuzleItemBehaviour& can) {
    const auto* fuel = dynamic_cast<const CombustibleBehaviour*>(&can);
    return fuel && fuel->lleno;
}

void KartInteractionBehaviour::ShowMessage(const std::string& key) const {
    if (!key.empty() && MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage(key, kMessageSeconds);
}

void KartInteractionBehaviour::Interact() {
    if (KartController::instance && KartController::instance->hasGasoline) {
        if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(actionName, false);
        return;
    }
    if (Holding(neededItemName)) {
        // Dereferencing Current is allowed only because Holding has just found it non-null.
        if (!IsCanFull(*PlayerHand::Current())) {
            ShowMessage(kEmptyCanMessage);
            return;
        }
        AudioManager::Get().PlaySound3DAtTransform(kFillSound, transform());
        // This only begins the wait; the can is given up in InteractionAfterLoading, so a
        // cancelled loading costs nothing.
        if (GameUIManager::instance) GameUIManager::instance->StartLoadingAction();
        return;
    }
    ShowMessage(tryInteractionMessage);
}

void KartInteractionBehaviour::LoadKart() {
    if (Gameplay::instance) Gameplay::instance->OnUsePuzleItem(PuzleName::LOAD_KART, false);
    ShowMessage(successMessage);
}

void KartInteractionBehaviour::InteractionAfterLoading() {
    // The use is reported before Drop, while the can is still in the hand.
    LoadKart();
    PlayerHand::Drop();
    if (PuzlesManager::instance) PuzlesManager::instance->OnCompletePuzle(actionName);
}

void KartInteractionBehaviour::InteractActionCancelled() { AudioManager::Get().StopAllOfSound(kFillSound); }

void KartInteractionBehaviour::CompleteInteract() {
    // Without this return, a kart that already has fuel would report LOAD_KART again.
    if (KartController::instance && KartController::instance->hasGasoline) return;
    if (Holding(neededItemName)) {
        // The player has a can already, so the usual path applies, including its refusal of an
        // empty one.
        Interact();
        return;
    }
    // The video pays for the fuel: the hand borrows a can for the loading, then gets back what it held.
    Ref<PuzleItemBehaviour> before = PlayerHand::Carrying() ? PlayerHand::Current() : nullptr;
    PuzleItemBehaviour* can =
        InteractableItemsManager::instance ? InteractableItemsManager::instance->GetPuzleItem(neededItemName) : nullptr;
    PlayerHand::Set(can, true);
    if (can && Gameplay::instance) Gameplay::instance->OnTakePuzleItem(can);
    // Loads directly and not through Interact, so the fill check is passed over and the borrowed
    // can may be empty.
    LoadKart();
    if (PuzlesManager::instance) PuzlesManager::instance->OnCompletePuzle(actionName);
    InteractableItem::CompleteInteract();
    if (before)
        PlayerHand::Set(before.get(), true);
    else
        PlayerHand::Set(nullptr, false);
}
