/*
 * Searches a bin through a timed hold. Interact starts it; cancelling stops the sound, while
 * finishing shows one of two messages and, if hasCode is set, brings the code note here and
 * reports actionName.
 */
#include "src/machines/PapeleraBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Transform.h"
#include "src/core/Gameplay.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/machines/MachineUse.h"

using namespace engine;

void PapeleraBehaviour::Interact() { StartHold("check_bin"); }

void PapeleraBehaviour::InteractActionCancelled() {
    if (!EndHold()) return;
    AudioManager::Get().StopAllOfSound("check_bin");
}

void PapeleraBehaviour::InteractionAfterLoading() {
    if (!EndHold()) return;
    // Closes the bin after any finished search, even one that finds nothing; a cancelled one
    // leaves it usable.
    interactionAvailable = false;
    if (!hasCode) {
        MachineUse::ShowMessage(tryInteractionMessage, MachineUse::kTryMessageSeconds);
        return;
    }
    MachineUse::ShowMessage(successMessage, MachineUse::kTryMessageSeconds);
    // The code note the cafeteria keeps hidden turns up where it was found.
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    // The note is moved before the puzzle is reported, so whatever reacts finds it in place. A
    // missing note does not hold back the report.
    if (PuzleItemBehaviour* note = catalogue ? catalogue->GetPuzleItem(PuzleItemName::CODIGO_REGISTRADORA) : nullptr)
        note->transform().SetPosition(transform().position());
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(actionName, false);
}
