/*
 * Fills a fuel can through a timed hold. Interact starts the hold only with the needed item in
 * hand; after that either InteractActionCancelled stops the sound or InteractionAfterLoading fills
 * the can and records the puzzle.
 */
#include "src/machines/GasolineMachineBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "src/items/PuzlesManager.h"
#include "src/machines/CombustibleBehaviour.h"
#include "src/machines/MachineUse.h"

using namespace engine;

void GasolineMachineBehaviour::Interact() {
    if (!MachineUse::Holding(neededItemName)) {
        MachineUse::ShowMessage(tryInteractionMessage, MachineUse::kTryMessageSeconds);
        return;
    }
    StartHold("fill_combustible");
}

void GasolineMachineBehaviour::InteractActionCancelled() {
    if (!EndHold()) return;
    AudioManager::Get().StopAllOfSound("fill_combustible");
}

// The fill is the registry's alone: no map controller reacts, and the can stays in the hand.
void GasolineMachineBehaviour::InteractionAfterLoading() {
    if (!EndHold()) return;
    // One completed fill closes the pump for further use.
    interactionAvailable = false;
    // The cast gives null for an empty hand or another kind of item, so only a real can is filled.
    if (auto* can = dynamic_cast<CombustibleBehaviour*>(MachineUse::Held())) can->FillCombustible();
    MachineUse::ShowMessage(successMessage, MachineUse::kTryMessageSeconds);
    if (PuzlesManager::instance) PuzlesManager::instance->OnCompletePuzle(actionName);
}
