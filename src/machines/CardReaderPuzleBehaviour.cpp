/*
 * Sorts the held item into three cases: the right one runs the inherited use, another identity
 * card is refused with sound and noise, and anything else gets the hint.
 */
#include "src/machines/CardReaderPuzleBehaviour.h"

#include "src/machines/MachineUse.h"

void CardReaderPuzleBehaviour::InteractAction() {
    if (MachineUse::Holding(useItemName)) {
        UsePuzleItemAction::InteractAction();
        return;
    }
    // The right card has already returned above, so an identity card found here is a wrong one.
    if (MachineUse::HoldingIdCard()) {
        MachineUse::ShowMessage("message_usecard_wrong", MachineUse::kTryMessageSeconds);
        MachineUse::PlayAt("deny_access", transform());
        MachineUse::Noise(transform(), kWrongCardNoise);
        return;
    }
    MachineUse::ShowMessage(tryInteractionMessage, MachineUse::kTryMessageSeconds);
}
