/*
 * Reacts only to colliders tagged Player, and shows nothing while there is no MessagesManager.
 */
#include "src/player/TriggerOutsideScene.h"

#include "engine/physics/Collider.h"
#include "src/hud/MessagesManager.h"

using namespace engine;

void TriggerOutsideScene::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player") && MessagesManager::instance)
        MessagesManager::instance->ShowLocalizedMessage(kMessageTerm, kMessageSeconds);
}
