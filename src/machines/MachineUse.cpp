/*
 * Gives the machines shared helpers for the hand, messages, sounds and noise. Held is the one
 * place that reads PlayerHand, and both Holding tests build on it, so an empty hand is answered
 * with false.
 */
#include "src/machines/MachineUse.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Transform.h"
#include "src/core/GameEvents.h"
#include "src/hud/MessagesManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

namespace MachineUse {

PuzleItemBehaviour* Held() { return PlayerHand::Carrying() ? PlayerHand::Current() : nullptr; }

bool Holding(PuzleItemName name) {
    const PuzleItemBehaviour* held = Held();
    // NONE is refused outright, so a machine with no needed item set is never satisfied, whatever
    // the hand holds.
    return held && name != PuzleItemName::NONE && held->itemName == name;
}

bool HoldingIdCard() {
    const PuzleItemBehaviour* held = Held();
    if (!held) return false;
    // The cards are listed one by one, so a new card has to be added here to count.
    switch (held->itemName) {
        case PuzleItemName::TARJETA_IDENTIFICACION_1:
        case PuzleItemName::TARJETA_IDENTIFICACION_2:
        case PuzleItemName::TARJETA_IDENTIFICACION_3:
        case PuzleItemName::TARJETA_IDENTIFICACION_4:
        case PuzleItemName::TARJETA_IDENTIFICACION_5:
        case PuzleItemName::TARJETA_IDENTIFICACION_6:
        case PuzleItemName::TARJETA_IDENTIFICACION_7: return true;
        default: return false;
    }
}

void ShowMessage(const std::string& term, float seconds) {
    // With an empty term or no message manager on the map, the call quietly does nothing.
    if (!term.empty() && MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage(term, seconds);
}

void PlayAt(const char* group, Transform& at) { AudioManager::Get().PlaySound3DAtTransform(group, at); }

// The enemy hears it when he is on the map; an empty tag is no particular surface.
void Noise(const Transform& at, float strength) { GameEvents::noise.Raise(at.position(), strength, std::string()); }

}  // namespace MachineUse
