/*
 * Switches the kart between driven and parked and, while it is driven, runs a coroutine that
 * raises a noise event at the kart's position. OnStartControlling and OnStopControlling mirror
 * each other over the camera state, the child object, the coroutine and the player's ability to
 * interact.
 */
#include "src/kart/KartController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/VehicleController.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/core/GameTypes.h"
#include "src/player/CameraMoveAnimation.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

void KartController::Awake() { instance = this; }

void KartController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

VehicleController* KartController::car() const { return GetComponent<VehicleController>(); }

void KartController::OnStartControlling() {
    controlled_ = true;
    CameraMoveAnimation::SetState(0);
    if (child) child->SetActive(true);
    // Ends a loop left from an earlier start, so that two calls in a row do not leave two loops
    // making noise.
    StopCoroutine(noise_);
    noise_ = StartCoroutine(DoingNoise());
    if (PlayerInteraction::instance) PlayerInteraction::instance->canInteract = false;
}

void KartController::OnStopControlling() {
    controlled_ = false;
    StopCoroutine(noise_);
    noise_ = {};
    if (child) child->SetActive(false);
    if (PlayerController::instance) PlayerController::instance->StopCar();
    CameraMoveAnimation::SetState(1);
    if (PlayerInteraction::instance) PlayerInteraction::instance->canInteract = true;
}

Routine KartController::DoingNoise() {
    while (true) {
        // The wait comes first, so a drive shorter than the one-second period makes no noise.
        co_await WaitForSeconds(kNoisePeriod);
        // Read on every pass: ghost mode skips the event but keeps the loop running.
        const bool ghost = GameState::current && GameState::current->selectedGameMode == static_cast<int>(GameMode::GHOST);
        if (!ghost) GameEvents::noise.Raise(transform().position(), kNoiseStrength, "");
    }
}
