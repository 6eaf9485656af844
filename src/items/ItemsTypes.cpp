#include "src/items/ItemsTypes.h"

#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "src/core/GamePlayController.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/items/ItemNames.h"
#include "src/items/PuzlesManager.h"

using namespace engine;

namespace {

void RegisterPuzzles() {
    TypeRegistry::Enum<PuzleItemName>("PuzleItemName", PuzleItemNameNames().entries());
    TypeRegistry::Enum<InteractableItemName>("InteractableItemName", InteractableItemNameNames().entries());
    TypeRegistry::Enum<PuzleName>("PuzleName", PuzleNameNames().entries());
    TypeRegistry::Record<GamePuzle>("GamePuzle")
        .Field("scene", &GamePuzle::scene)
        .Field("puzleName", &GamePuzle::puzleName)
        .Field("descriptionKey", &GamePuzle::descriptionKey)
        .Field("nameKey", &GamePuzle::nameKey)
        .Field("icon", &GamePuzle::icon);
    TypeRegistry::Component<PuzlesManager>("PuzlesManager")
        .Field("puzles", &PuzlesManager::puzles)
        .Field("trabajadores", &PuzlesManager::trabajadores);
}

void RegisterProbes() {
    // completed.READ_MAP: whether that puzzle is solved in this game (on any map).
    Probes::RegisterPrefix("completed.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        PuzleName name = PuzleName::NONE;
        if (!PuzlesManager::instance || !Parse(suffix, name)) return std::nullopt;
        return PuzlesManager::instance->IsCompleted(name);
    });
    Probes::Register("cardItem", []() -> std::optional<ProbeValue> {
        if (!PuzlesManager::instance) return std::nullopt;
        return ToString(PuzlesManager::instance->GetCardItemById());
    });
}

// Raises a puzzle action as an action object of the map would (the action objects arrive with the maps).
void RegisterScenarioCommands() {
    ScenarioCommands::RegisterInstant("puzzle-action", "puzzle-action PUZLENAME",
                                      [](const ScenarioArgs& args, std::string& error) {
        PuzleName name = PuzleName::NONE;
        if (args.size() != 1 || !Parse(args[0], name)) {
            error = "usage: puzzle-action PUZLENAME";
            return false;
        }
        if (!GamePlayController::instance) {
            error = "puzzle-action: no gameplay controller in this scene";
            return false;
        }
        GamePlayController::instance->OnMakePuzleAction(name, false);
        return true;
    });
}

}  // namespace

void RegisterItemsTypes() {
    RegisterPuzzles();
    RegisterProbes();
    RegisterScenarioCommands();
}
