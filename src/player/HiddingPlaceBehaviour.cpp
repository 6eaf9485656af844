#include "src/player/HiddingPlaceBehaviour.h"

#include "engine/physics/Collider.h"
#include "src/hud/GameUIManager.h"
#include "src/player/PlayerController.h"

using namespace engine;

void HiddingPlaceBehaviour::OnTriggerStay(Collider& other) {
    if (other.CompareTag("Player")) {
        if (PlayerController::instance) PlayerController::instance->currentHiddingPlace = this;
        // (not while the enemy attacks)
        if (GameUIManager::instance) GameUIManager::instance->OnEnterHidingPlace();
    }
    // (an enemy that saw the player hide here pulls him out)
}

void HiddingPlaceBehaviour::OnTriggerExit(Collider& other) {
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
