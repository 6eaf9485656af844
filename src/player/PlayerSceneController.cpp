#include "src/player/PlayerSceneController.h"

#include "engine/core/GameObject.h"
#include "src/enemy/WayPoints.h"
#include "src/player/PlayerController.h"

using namespace engine;

void PlayerSceneController::Awake() { instance = this; }

void PlayerSceneController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerSceneController::StartPlayerInNewScene() {
    controller = PlayerController::instance;
    if (!controller) return;
    // The start point: the scene's own in the neighbourhood (and in the hut when the player wakes up
    // trapped there); the van's player start point everywhere else, once the van exists.
    Transform* start = startPosition.get();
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
    if (!controller) return;
    controller->gameObject().SetActive(true);
    controller->InitializeOnStartScene();
}

void PlayerSceneController::PreparePlayerForChangeScene() {
    if (PlayerController* pc = controller ? controller.get() : PlayerController::instance) pc->OnFinalize();
}
