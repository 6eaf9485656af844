/*
 * Pulls a nail when the needed tool is held: its body is freed and its board is told, and the
 * board, not the nail, reports the puzzle.
 */
#include "src/machines/ClavoBehaviour.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "src/items/WindowTableBehaviour.h"
#include "src/machines/MachineUse.h"

using namespace engine;

void ClavoBehaviour::InteractAction() {
    if (!MachineUse::Holding(useItemName)) {
        MachineUse::ShowMessage(tryInteractionMessage, MachineUse::kTryMessageSeconds);
        return;
    }
    // Closed first, so a pulled nail is no longer offered for interaction.
    interactionAvailable = false;
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->isKinematic = false;
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->size = Vector3(0.02f, 0.02f, 0.02f);
    if (table) table->RemoveClavo(&transform());
}
