#include "src/player/LadderTriggerBehaviour.h"

#include "engine/physics/Collider.h"
#include "src/player/PlayerController.h"

using namespace engine;

void LadderTriggerBehaviour::OnTriggerStay(Collider& other) {
    if (other.CompareTag("Player") && PlayerController::instance) PlayerController::instance->onLadder = true;
    // (a body tagged "Zov" climbs too: the enemy's onLadder and lastLadder)
}

void LadderTriggerBehaviour::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player") && PlayerController::instance)
        PlayerController::instance->onLadder = false;
    // (the enemy's onLadder is cleared when it leaves)
}
