#include "src/kart/KartTypes.h"

#include "engine/core/Probes.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/kart/FuelCanLevel.h"
#include "src/kart/KartController.h"
#include "src/kart/KartInteractionBehaviour.h"

using namespace engine;

void RegisterKartTypes() {
    TypeRegistry::Component<KartController>("KartController")
        .Field("camPosition", &KartController::camPosition)
        .Field("playerPosition", &KartController::playerPosition)
        .Field("child", &KartController::child)
        .Field("hasGasoline", &KartController::hasGasoline);
    TypeRegistry::Component<KartInteractionBehaviour>("KartInteractionBehaviour")
        .Base<InteractableItem>()
        .Field("itemName", &KartInteractionBehaviour::itemName)
        .Field("actionName", &KartInteractionBehaviour::actionName)
        .Field("tryInteractionMessage", &KartInteractionBehaviour::tryInteractionMessage)
        .Field("successMessage", &KartInteractionBehaviour::successMessage)
        .Field("neededItemName", &KartInteractionBehaviour::neededItemName)
        .Field("icon", &KartInteractionBehaviour::icon);
    TypeRegistry::Component<FuelCanLevel>("FuelCanLevel").Field("lleno", &FuelCanLevel::lleno);

    Probes::Register("kartHasGasoline", [] {
        return ProbeValue(KartController::instance && KartController::instance->hasGasoline);
    });
    Probes::Register("kartDriven", [] { return ProbeValue(KartController::instance && KartController::instance->controlled()); });
}
