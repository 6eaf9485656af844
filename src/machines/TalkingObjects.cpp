/*
 * Two of the objects set their text keys in Start() and answer a use with a timed message; the
 * third, the note, answers by physics.
 */
#include "src/machines/TalkingObjects.h"

#include "engine/physics/Rigidbody.h"
#include "src/machines/MachineUse.h"

using namespace engine;

void BlenderBehaviour::Start() {
    nameKey = "zov_items";
    interactionKey = "look";
}

void BlenderBehaviour::Interact() { MachineUse::ShowMessage("message_startroom_completed_01", MachineUse::kTryMessageSeconds); }

void CageBehaviour::Start() {
    nameKey = "padlock";
    interactionKey = "interact";
}

void CageBehaviour::Interact() {
    MachineUse::ShowMessage(MachineUse::Holding(PuzleItemName::LLAVES_REPUESTO) ? "message_cage_padlock_warning" : "message_cage",
                            MachineUse::kTryMessageSeconds);
}

void ExtractionRoomNote::Interact() {
    // No longer kinematic, the note falls by itself; with its interaction off it is used once.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->isKinematic = false;
    interactionAvailable = false;
}
