// What the paid rewarded adverts grant in a game in progress, and the advert services' popup.
#include "src/flow/GamePlayControllerAds.h"

#include "engine/core/GameObject.h"
#include "engine/serialize/SceneLoader.h"
#include "src/flow/GameplayPauseController.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/PlayerHand.h"
#include "src/player/PlayerInteraction.h"
#include "src/services/MediationManager.h"
#include "src/services/RI_AdsManager.h"
#include "src/weapons/PistolaPinturaBehaviour.h"
#include "src/weapons/TirachinasBehaviour.h"

using namespace engine;

namespace {

// Runs when the advert is rewarded, so it refills what is in the hand at that time, not what was
// there at the click. An empty hand or an item that is no weapon gets nothing.
void RechargeHeldWeapon() {
    PuzleItemBehaviour* held = PlayerHand::Carrying() ? PlayerHand::Current() : nullptr;
    if (!held) return;
    if (auto* slingshot = held->GetComponent<TirachinasBehaviour>())
        slingshot->OnRechargeWithVideo();
    else if (auto* gun = held->GetComponent<PistolaPinturaBehaviour>())
        gun->OnRechargeWithVideo();
}

// Finds the current item anew; if the player has none by then, nothing is completed.
void CompleteCurrentInteraction() {
    PlayerInteraction* interaction = PlayerInteraction::instance;
    if (interaction && interaction->currentInteractionItem) interaction->currentInteractionItem->CompleteInteract();
}

}  // namespace

// Called from each controller's Awake and again before an extra-life offer. Repeated calls
// overwrite the same grants and create no second manager.
RI_AdsManager* EnsureAdServices() {
    MediationManager::rewardGrants[PlacementName::CHARGE_WEAPON] = RechargeHeldWeapon;
    MediationManager::rewardGrants[PlacementName::COMPLETE_INTERACTION] = CompleteCurrentInteraction;
    // The hints window keeps the game it paused paused after an advert watched from it.
    MediationManager::gameKeptPaused = [] {
        // Evaluated when it is asked, so it reflects the windows at that moment; either one is
        // enough.
        return (GameplayPauseController::instance && GameplayPauseController::instance->paused) ||
               (HintsWindowController::instance && HintsWindowController::instance->isOpen());
    };
    if (!RI_AdsManager::instance) Instantiate(RI_AdsManager::kPrefab);
    // Read again after the prefab was created, so a prefab that set no instance yields nullptr.
    return RI_AdsManager::instance;
}
