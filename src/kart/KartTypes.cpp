/*
 * Connects the kart to the engine's generic tools: component fields get their names in the type
 * registry, a scenario command sets the fill of the held can, and three probes report the state of
 * kart and can. The command and the probes look up the kart and the hand when they run, not when
 * they are registered, so no kart has to exist yet.
 */
#include "src/kart/KartTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/machines/CombustibleBehaviour.h"
#include "src/kart/KartController.h"
#include "src/kart/KartInteractionBehaviour.h"

using namespace engine;

void RegisterKartTypes() {
    TypeRegistry::Component<KartController>("KartController")
        .Field("camPosition", &KartController::camPosition)
        .Field("playerPosition", &KartController::playerPosition)
        .Field("child", &KartController::child)
        .Field("hasGasoline", &KartController::hasGasoline);
    // The registered name can differ from the member: itemName fills interactableItemName. The
    // data pointer is not registered, since Initialize finds it.
    TypeRegistry::Component<KartInteractionBehaviour>("KartInteractionBehaviour")
        .Base<InteractableItem>()
        .Field("itemName", &KartInteractionBehaviour::interactableItemName)
        .Field("actionName", &KartInteractionBehaviour::actionName)
        .Field("tryInteractionMessage", &KartInteractionBehaviour::tryInteractionMessage)
        .Field("successMessage", &KartInteractionBehaviour::successMessage)
        .Field("neededItemName", &KartInteractionBehaviour::neededItemName)
        .Field("icon", &KartInteractionBehaviour::icon);

    // Fills or empties the can in the player's hand, as the fuel machine does.
    ScenarioCommands::RegisterInstant("fuel-can", "fuel-can full|empty", [](const ScenarioArgs& args, std::string& error) {
        // An item that is current but not carried counts as nothing held.
        PuzleItemBehaviour* held = PlayerHand::Carrying() ? PlayerHand::Current() : nullptr;
        // The size test must precede args[0]. Arguments are checked before the hand, so a bad call
        // reports the usage even when nothing is held.
        if (args.size() != 1 || (args[0] != "full" && args[0] != "empty")) {
            error = "usage: fuel-can full|empty";
            return false;
        }
        if (!held) {
            error = "fuel-can: the player holds nothing";
            return false;
        }
        // A held item of another class gives null here and ends in its own error, apart from the
        // empty hand.
        auto* can = dynamic_cast<CombustibleBehaviour*>(held);
        if (!can) {
            error = "fuel-can: the player holds no fuel can";
            return false;
        }
        // Only the two accepted words get this far, so anything but full means empty.
        can->lleno = args[0] == "full";
        return true;
    });
    Probes::Register("kartHasGasoline", [] {
        // With no kart in the scene the probe answers false.
        return ProbeValue(KartController::instance && KartController::instance->hasGasoline);
    });
    Probes::Register("canFull", [] {
        const PuzleItemBehaviour* held = PlayerHand::Carrying() ? PlayerHand::Current() : nullptr;
        // The null test comes before the dereference, so an empty hand reads as not full.
        return ProbeValue(held && KartInteractionBehaviour::IsCanFull(*held));
    });
    Probes::Register("kartDriven", [] { return ProbeValue(KartController::instance && KartController::instance->controlled()); });
}
