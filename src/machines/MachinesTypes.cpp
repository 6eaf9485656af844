/*
 * Makes the machine components known to the engine's type registry and offers their state to
 * probes. RegisterMachinesTypes runs both steps: RegisterFixtures ties each type and its scene
 * fields to text names, and RegisterProbes adds queries that read live objects. The probes keep no
 * state: each looks up its object or manager when asked and answers nullopt if it is not there.
 */
#include "src/machines/MachinesTypes.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzlesManager.h"
#include "src/machines/BreakStructurePuzleTrigger.h"
#include "src/machines/CajaRegistradoraBehaviour.h"
#include "src/machines/CardReaderPuzleBehaviour.h"
#include "src/machines/ClavoBehaviour.h"
#include "src/machines/CombustibleBehaviour.h"
#include "src/machines/CompuertaBehaviour.h"
#include "src/machines/CraneLeversCheck.h"
#include "src/machines/GasolineMachineBehaviour.h"
#include "src/machines/GunMachineBehaviour.h"
#include "src/machines/InteractableGruaButton.h"
#include "src/machines/InteractableItemButton.h"
#include "src/machines/InteractableItemMessage.h"
#include "src/machines/LeverBehaviour.h"
#include "src/machines/PapeleraBehaviour.h"
#include "src/machines/PushableBehaviour.h"
#include "src/machines/SpriteOutlineBehaviour.h"
#include "src/machines/TalkingObjects.h"

using namespace engine;

namespace {

// The strings are the names scene data goes by, so renaming a C++ member is harmless while
// changing a string breaks the scenes that use it. Members left out here are not filled from scene
// data through this table.
void RegisterFixtures() {
    TypeRegistry::Component<CardReaderPuzleBehaviour>("CardReaderPuzleBehaviour").Base<UsePuzleItemAction>();
    TypeRegistry::Component<ClavoBehaviour>("ClavoBehaviour")
        .Base<UsePuzleItemAction>()
        .Field("table", &ClavoBehaviour::table);
    // canBeOpened is listed although the puzzle event also sets it, so a scene can hold a hatch
    // that opens on the first press.
    TypeRegistry::Component<CompuertaBehaviour>("CompuertaBehaviour")
        .Base<UsePuzleItemAction>()
        .Field("canBeOpened", &CompuertaBehaviour::canBeOpened)
        .Field("navmesh", &CompuertaBehaviour::navmesh);

    // The key itemName is bound to the member interactableItemName here, while the lever, the
    // buttons and the message use the member's own name as key. The two spellings are not
    // interchangeable in scene data.
    TypeRegistry::Component<PuzleMachineBehaviour>("PuzleMachineBehaviour")
        .Base<InteractableItem>()
        .Field("itemName", &PuzleMachineBehaviour::interactableItemName)
        .Field("actionName", &PuzleMachineBehaviour::actionName)
        .Field("tryInteractionMessage", &PuzleMachineBehaviour::tryInteractionMessage)
        .Field("successMessage", &PuzleMachineBehaviour::successMessage);
    TypeRegistry::Component<CajaRegistradoraBehaviour>("CajaRegistradoraBehaviour")
        .Base<PuzleMachineBehaviour>()
        .Field("neededItemName", &CajaRegistradoraBehaviour::neededItemName);
    TypeRegistry::Component<GasolineMachineBehaviour>("GasolineMachineBehaviour")
        .Base<PuzleMachineBehaviour>()
        .Field("neededItemName", &GasolineMachineBehaviour::neededItemName);
    TypeRegistry::Component<PapeleraBehaviour>("PapeleraBehaviour")
        .Base<PuzleMachineBehaviour>()
        .Field("hasCode", &PapeleraBehaviour::hasCode);
    TypeRegistry::Component<CombustibleBehaviour>("CombustibleBehaviour")
        .Base<PuzleItemBehaviour>()
        .Field("lleno", &CombustibleBehaviour::lleno);

    // machineInUse is left out because the coin and gun puzzles set it during play. followPuzzles
    // defaults to false, so a scene must set it for the machine to listen to its puzzles.
    TypeRegistry::Component<GunMachineBehaviour>("GunMachineBehaviour")
        .Field("useCoinButton", &GunMachineBehaviour::useCoinButton)
        .Field("useMachineButton", &GunMachineBehaviour::useMachineButton)
        .Field("normalMaterial", &GunMachineBehaviour::normalMaterial)
        .Field("emissiveMaterial", &GunMachineBehaviour::emissiveMaterial)
        .Field("followPuzzles", &GunMachineBehaviour::followPuzzles);
    // The C++ base KindInteractable is not named in this registration, so the lever lists
    // interactableItemName itself, as do both buttons and the message.
    TypeRegistry::Component<LeverBehaviour>("LeverBehaviour")
        .Base<InteractableItem>()
        .Field("interactableItemName", &LeverBehaviour::interactableItemName)
        .Field("activated", &LeverBehaviour::activated)
        .Field("activatedRotation", &LeverBehaviour::activatedRotation)
        .Field("notActivatedRotation", &LeverBehaviour::notActivatedRotation)
        .Field("animationCurve", &LeverBehaviour::animationCurve);
    // yPosition is absent because Initialize reads it from the transform; a scene sets the rest
    // height by placing the button.
    TypeRegistry::Component<InteractableGruaButton>("InteractableGruaButton")
        .Base<InteractableItem>()
        .Field("interactableItemName", &InteractableGruaButton::interactableItemName)
        .Field("pressDistance", &InteractableGruaButton::pressDistance);
    // All three levers must be set in the scene, as CheckLeversPositions treats an empty one as a
    // wrong combination.
    TypeRegistry::Component<CraneLeversCheck>("CraneLeversCheck")
        .Field("lever1", &CraneLeversCheck::lever1)
        .Field("lever2", &CraneLeversCheck::lever2)
        .Field("lever3", &CraneLeversCheck::lever3);
    TypeRegistry::Component<BreakStructurePuzleTrigger>("BreakStructurePuzleTrigger")
        .Field("puzleName", &BreakStructurePuzleTrigger::puzleName);
    TypeRegistry::Component<BreakWindowPuzleTrigger>("BreakWindowPuzleTrigger")
        .Field("puzleName", &BreakWindowPuzleTrigger::puzleName);

    TypeRegistry::Component<BlenderBehaviour>("BlenderBehaviour").Base<InteractableItem>();
    TypeRegistry::Component<CageBehaviour>("CageBehaviour").Base<InteractableItem>();
    TypeRegistry::Component<ExtractionRoomNote>("ExtractionRoomNote")
        .Base<InteractableItem>()
        .Field("nameKey", &ExtractionRoomNote::nameKey)
        .Field("interactionKey", &ExtractionRoomNote::interactionKey);
    // Registered by name alone, with no base and no fields.
    TypeRegistry::Component<PushableBehaviour>("PushableBehaviour");
    TypeRegistry::Component<SpriteOutlineBehaviour>("SpriteOutlineBehaviour").Field("colour", &SpriteOutlineBehaviour::colour);

    // defaultZ is absent for the same reason as the crane button's yPosition: Initialize takes it
    // from the transform.
    TypeRegistry::Component<InteractableItemButton>("InteractableItemButton")
        .Base<InteractableItem>()
        .Field("messageKey", &InteractableItemButton::messageKey)
        .Field("pressDistance", &InteractableItemButton::pressDistance)
        .Field("neededPuzleCompleted", &InteractableItemButton::neededPuzleCompleted)
        .Field("completePuzleOnPress", &InteractableItemButton::completePuzleOnPress)
        .Field("interactableItemName", &InteractableItemButton::interactableItemName);
    TypeRegistry::Component<InteractableItemMessage>("InteractableItemMessage")
        .Base<InteractableItem>()
        .Field("messageKey", &InteractableItemMessage::messageKey)
        .Field("interactableItemName", &InteractableItemMessage::interactableItemName);
}

// Gives null both when no object has the name and when the object lacks a T, so a probe cannot
// tell the two cases apart.
template <class T>
T* Find(std::string_view name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

// Answering nullopt instead of false keeps a missing object distinct from one whose state really
// is false.
void RegisterProbes() {
    // fuelFull: whether the fuel can is full.
    Probes::Register("fuelFull", []() -> std::optional<ProbeValue> {
        InteractableItemsManager* catalogue = InteractableItemsManager::instance;
        // One null test below covers three cases: no catalogue, no such item, or an item that is
        // not a CombustibleBehaviour, since dynamic_cast passes null through.
        auto* can = dynamic_cast<CombustibleBehaviour*>(
            catalogue ? catalogue->GetPuzleItem(PuzleItemName::BIDON_GASOLINA) : nullptr);
        if (!can) return std::nullopt;
        return can->lleno;
    });
    Probes::RegisterPrefix("leverActivated.", [](std::string_view name) -> std::optional<ProbeValue> {
        const LeverBehaviour* lever = Find<LeverBehaviour>(name);
        if (!lever) return std::nullopt;
        // Changes at the press, not at the end of the 0.5 s turn, so it can be true while the
        // lever is still moving.
        return lever->activated;
    });
    Probes::RegisterPrefix("hatchOpenable.", [](std::string_view name) -> std::optional<ProbeValue> {
        const CompuertaBehaviour* hatch = Find<CompuertaBehaviour>(name);
        if (!hatch) return std::nullopt;
        // Tells that the hatch may be opened, not that it is open: Open leaves the flag set, so it
        // stays true afterwards.
        return hatch->canBeOpened;
    });
    Probes::RegisterPrefix("machineInUse.", [](std::string_view name) -> std::optional<ProbeValue> {
        const GunMachineBehaviour* machine = Find<GunMachineBehaviour>(name);
        if (!machine) return std::nullopt;
        // True from the coin until the gun puzzle is solved. A coin event that comes after the gun
        // puzzle leaves it false.
        return machine->machineInUse;
    });
    // material.OBJECT: the material its shape is drawn with (a blinking button).
    Probes::RegisterPrefix("material.", [](std::string_view name) -> std::optional<ProbeValue> {
        const MeshRenderer* renderer = Find<MeshRenderer>(name);
        if (!renderer) return std::nullopt;
        // During blinking the answer changes every second between normalMaterial and
        // emissiveMaterial, so a single reading cannot show that the button blinks.
        return renderer->material;
    });
    // craneLevers: the drawn combination, lever 1 to 3, as "101".
    Probes::Register("craneLevers", []() -> std::optional<ProbeValue> {
        const PuzlesManager* registry = PuzlesManager::instance;
        if (!registry) return std::nullopt;
        // The braces build the string from three characters, one per lever. Levers whose
        // leverActivated probes read true, false, true match "101".
        return std::string{registry->lever1 ? '1' : '0', registry->lever2 ? '1' : '0', registry->lever3 ? '1' : '0'};
    });
    Probes::RegisterPrefix("buttonMessage.", [](std::string_view name) -> std::optional<ProbeValue> {
        const InteractableItemButton* button = Find<InteractableItemButton>(name);
        if (!button) return std::nullopt;
        // Gives the translation key, not the shown text. After OnUseMachine on the paint-gun
        // machine, its button answers machine_button_not_interesting.
        return button->messageKey;
    });
}

}  // namespace

// Can run before a map is loaded as far as the probes go, since their lookups happen only when a
// probe is read.
void RegisterMachinesTypes() {
    RegisterFixtures();
    RegisterProbes();
}
