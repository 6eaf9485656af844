/*
 * Switches the player off, places him at the scene's start point, then switches him on and
 * initialises him kActivateDelay seconds later. The reference stored in the first step serves both
 * the delayed step and the preparation for leaving, so placement has to run first.
 */
#include "src/player/PlayerSceneController.h"

#include "engine/core/GameObject.h"
#include "src/enemy/WayPoints.h"
#include "src/player/PlayerController.h"
#include "src/core/GameState.h"
#include "src/core/Gameplay.h"
#include "src/items/VanSceneBehaviour.h"

using namespace engine;

void PlayerSceneController::Awake() { instance = this; }

void PlayerSceneController::OnDestroy() {
    // A newer controller may already have registered itself, and destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void PlayerSceneController::StartPlayerInNewScene() {
    controller = PlayerController::instance;
    if (!controller) return;
    // The start point: the scene's own in the neighbourhood (and in the hut when the player wakes up
    // trapped there); the van's player start point everywhere else (the scene's own without a van).
    Transform* start = startPosition.get();
    // Without a Gameplay the scene counts as BARRIO, which keeps the scene's own start point even
    // if a van exists.
    const GameScene scene = Gameplay::instance ? Gameplay::instance->gameplayScene() : GameScene::BARRIO;
    const bool trappedInHut = scene == GameScene::CASETA && GameState::current && GameState::current->playerCatched;
    if (scene != GameScene::BARRIO && !trappedInHut && VanSceneBehaviour::instance &&
        VanSceneBehaviour::instance->playerStartPosition)
        start = VanSceneBehaviour::instance->playerStartPosition.get();
    Transform& body = controller->transform();
    controller->gameObject().SetActive(false);
    if (start) {
        body.SetPosition(start->position());
        body.SetForward(start->forward());
    }
    PlayerZones::SetCurrentZone(startZone.get());
    PlayerController::ResetJoystick();
    Invoke(&PlayerSceneController::UpdateController, kActivateDelay);
}

void PlayerSceneController::UpdateController() {
    // The player may have gone during the delay.
    if (!controller) return;
    controller->gameObject().SetActive(true);
    controller->InitializeOnStartScene();
}

void PlayerSceneController::PreparePlayerForChangeScene() {
    // Falls back on the current player when no placement has stored one.
    if (PlayerController* pc = controller ? controller.get() : PlayerController::instance) pc->OnFinalize();
}
