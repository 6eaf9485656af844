/*
 * Offers a hiding spot while the player's collider stays in the trigger, and passes hide and leave
 * requests to the PlayerController. isHiddenHere records whether the player is inside this place,
 * and the exit handler relies on it.
 */
#include "src/player/HiddingPlaceBehaviour.h"

#include "engine/physics/Collider.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/hud/GameUIManager.h"
#include "src/player/PlayerController.h"

using namespace engine;

void HiddingPlaceBehaviour::OnTriggerStay(Collider& other) {
    if (other.CompareTag("Player")) {
        if (PlayerController::instance) PlayerController::instance->currentHiddingPlace = this;
        const bool attacked = ZovBehaviour::instance && ZovBehaviour::instance->state() == ZovState::ATTACK;
        // During an attack the hide offer is withheld, though the place is still recorded as the
        // current one.
        if (!attacked && GameUIManager::instance) GameUIManager::instance->OnEnterHidingPlace();
    }
    // An enemy that saw the player hide here pulls him out.
    ZovBehaviour* zov = other.CompareTag("Zov") ? other.GetComponent<ZovBehaviour>() : nullptr;
    const PlayerController* player = PlayerController::instance;
    if (zov && zov->sawPlayerHiding && player && player->isHidden) zov->OnEnterHiddingPlace();
}

void HiddingPlaceBehaviour::OnTriggerExit(Collider& other) {
    // Once the player hides here, a trigger exit must not tell the HUD that he walked away.
    if (other.CompareTag("Player") && !isHiddenHere && GameUIManager::instance)
        GameUIManager::instance->OnLeaveHidingPlace();
}

void HiddingPlaceBehaviour::OnHide() {
    if (PlayerController::instance) PlayerController::instance->OnEnterHiddingPlace(this);
    isHiddenHere = true;
}

void HiddingPlaceBehaviour::OnExitHide() {
    if (PlayerController::instance) PlayerController::instance->OnExitHiddingPlace(this);
    isHiddenHere = false;
}
