/*
 * Reports the register's puzzle action while the needed item is held, and otherwise shows the
 * hint; the hand is left as it was.
 */
#include "src/machines/CajaRegistradoraBehaviour.h"

#include "src/core/Gameplay.h"
#include "src/machines/MachineUse.h"

void CajaRegistradoraBehaviour::Interact() {
    if (!MachineUse::Holding(neededItemName)) {
        MachineUse::ShowMessage(tryInteractionMessage, MachineUse::kTryMessageSeconds);
        return;
    }
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(actionName, false);
}
