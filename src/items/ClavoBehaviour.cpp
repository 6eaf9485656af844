/*
 * Lets the player release this object from its table while carrying the matching item; otherwise a
 * hint is shown, if one is set.
 */
#include "src/items/ClavoBehaviour.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "src/hud/MessagesManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/WindowTableBehaviour.h"

using namespace engine;

void ClavoBehaviour::InteractAction() {
    const PuzleItemBehaviour* held = PlayerHand::Current();
    if (!(PlayerHand::Carrying() && held && held->itemName == useItemName)) {
        if (!tryInteractionMessage.empty() && MessagesManager::instance)
            MessagesManager::instance->ShowLocalizedMessage(tryInteractionMessage, 10.f);
        return;
    }
    // Turned off first, so the object is no longer offered for interaction once released.
    interactionAvailable = false;
    // No longer kinematic, the body is moved by physics.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->isKinematic = false;
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->size = Vector3(0.02f, 0.02f, 0.02f);
    if (table) table->RemoveClavo(&transform());
}
