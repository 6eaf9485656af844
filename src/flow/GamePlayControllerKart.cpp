/*
 * Moves the player into the kart and out again. Both directions keep the player's onCar flag, the
 * camera look, the HUD and the kart's own control in step, and the flag is what tells whether
 * there is anything to leave.
 */
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/flow/GamePlayController.h"
#include "src/hud/GameUIManager.h"
#include "src/kart/KartController.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

namespace {

// Falls back to the global instance when the controller's own reference is empty.
PlayerController* Player(const Ref<PlayerController>& controller) {
    return controller ? controller.get() : PlayerController::instance;
}

SimpleSmoothMouseLook* Look(const Ref<SimpleSmoothMouseLook>& camera) {
    return camera ? camera.get() : SimpleSmoothMouseLook::instance;
}

}  // namespace

void GamePlayController::StartDrivingKart() {
    KartController* kart = KartController::instance;
    PlayerController* player = Player(controller);
    // The seat and camera mount are checked before anything changes, so a failed start leaves the
    // player on foot.
    if (!kart || !player || !kart->playerPosition || !kart->camPosition) {
        Log::Warning("StartDrivingKart: no kart with a seat and a camera mount in this scene");
        return;
    }
    player->onCar = true;
    if (SimpleSmoothMouseLook* look = Look(gameCamera))
        look->StartKart(kart->transform(), *kart->playerPosition, *kart->camPosition);
    if (Hud()) Hud()->UpdateCarUI();
    kart->OnStartControlling();
}

// Reached from the leave button and from each attack, so it must do nothing when the player is not
// driving.
void GamePlayController::OnLeaveKart() {
    KartController* kart = KartController::instance;
    PlayerController* player = Player(controller);
    if (!kart || !player || !player->onCar) return;
    if (SimpleSmoothMouseLook* look = Look(gameCamera); look && kart->playerPosition)
        look->LeaveKart(kart->transform(), *kart->playerPosition);
    // Cleared before the HUD refresh, so that it shows the player on foot.
    player->onCar = false;
    if (Hud()) Hud()->UpdateCarUI();
    kart->OnStopControlling();
}
