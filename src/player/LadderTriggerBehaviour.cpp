/*
 * Marks the player or the enemy as on a ladder while either stays in the trigger, and clears the
 * mark on exit. Setting it on each stay event restores it if something else cleared it meanwhile.
 */
#include "src/player/LadderTriggerBehaviour.h"

#include "engine/physics/Collider.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

ZovBehaviour* Enemy(Collider& other) { return other.CompareTag("Zov") ? other.GetComponent<ZovBehaviour>() : nullptr; }

}  // namespace

void LadderTriggerBehaviour::OnTriggerStay(Collider& other) {
    if (other.CompareTag("Player") && PlayerController::instance) PlayerController::instance->onLadder = true;
    if (ZovBehaviour* zov = Enemy(other)) {
        zov->onLadder = true;
        // Exit leaves this set, so it still names the last ladder touched.
        zov->lastLadder = this;
    }
}

void LadderTriggerBehaviour::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player") && PlayerController::instance)
        PlayerController::instance->onLadder = false;
    if (ZovBehaviour* zov = Enemy(other)) zov->onLadder = false;
}
