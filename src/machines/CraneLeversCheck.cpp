/*
 * Compares three levers with the combination held by the registry, reports the crane puzzle on a
 * match and shows a message either way.
 */
#include "src/machines/CraneLeversCheck.h"

#include "engine/core/Log.h"
#include "src/core/Gameplay.h"
#include "src/items/PuzlesManager.h"
#include "src/machines/LeverBehaviour.h"
#include "src/machines/MachineUse.h"

using namespace engine;

void CraneLeversCheck::Awake() { instance = this; }

void CraneLeversCheck::OnDestroy() {
    // A newer component may have taken the slot, and its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

bool CraneLeversCheck::CheckLeversPositions() {
    const PuzlesManager* registry = PuzlesManager::instance;
    // A missing registry or lever counts as wrong. Drawn 1, 0, 1 against levers 1, 1, 1 fails at
    // lever2.
    const bool right = registry && lever1 && lever2 && lever3 && lever1->activated == registry->lever1 &&
                       lever2->activated == registry->lever2 && lever3->activated == registry->lever3;
    if (!right) {
        MachineUse::ShowMessage("crane_message", kWrongMessageSeconds);
        return false;
    }
    Log::Info("Puzle de grua completado...");
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(PuzleName::ACTIVAR_GRUA, false);
    MachineUse::ShowMessage("crane_message_work", kWorkMessageSeconds);
    return true;
}
