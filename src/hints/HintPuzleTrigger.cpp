/*
 * Tells PuzlesManager which puzzle's volume a collider tagged Player enters or leaves; other
 * colliders are ignored, and so are events without a manager.
 */
#include "src/hints/HintPuzleTrigger.h"

#include "engine/physics/Collider.h"
#include "src/items/PuzlesManager.h"

void HintPuzleTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player") && PuzlesManager::instance)
        PuzlesManager::instance->OnEnterPuzleTrigger(puzleName);
}

void HintPuzleTrigger::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player") && PuzlesManager::instance)
        PuzlesManager::instance->OnLeavePuzleTrigger(puzleName);
}
