/*
 * Makes the item, puzzle, door and van classes known to the engine by name. RegisterItemsTypes is
 * the entry point and runs one function per group. The type registrations tie field names in scene
 * data to C++ members, and the cutscene helper's methods are also registered by name. Probes then
 * read the live state through the singletons and give no value when the object they ask is absent,
 * while scenario commands act on the game and report failure through an error text.
 */
#include "src/items/ItemsTypes.h"

#include "engine/animation/ComponentMethods.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "src/core/Gameplay.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/physics/Collider.h"
#include "src/items/ContainerBehaviour.h"
#include "src/items/CutSceneHelper.h"
#include "src/items/Doors.h"
#include "src/items/Drawer.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemHolderBehaviour.h"
#include "src/items/ItemHolderSceneController.h"
#include "src/core/ItemNames.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/items/TriggerActions.h"
#include "src/items/UseAnimationAction.h"
#include "src/items/UsePuzleAction.h"
#include "src/items/UsePuzleItemAction.h"
#include "src/items/VanSceneBehaviour.h"
#include "src/items/VanTravelController.h"
#include "src/items/WindowTableBehaviour.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

namespace {

void RegisterPuzzles() {
    TypeRegistry::Record<GamePuzle>("GamePuzle")
        .Field("scene", &GamePuzle::scene)
        .Field("puzleName", &GamePuzle::puzleName)
        .Field("descriptionKey", &GamePuzle::descriptionKey)
        .Field("nameKey", &GamePuzle::nameKey)
        .Field("icon", &GamePuzle::icon);
    // Only the lists set up by the designers are fields here. Which puzzles are solved is asked of
    // the live manager, as the "completed." probe does.
    TypeRegistry::Component<PuzlesManager>("PuzlesManager")
        .Field("puzles", &PuzlesManager::puzles)
        .Field("trabajadores", &PuzlesManager::trabajadores);
}

void RegisterCatalogue() {
    // Goes from the innermost record outwards: place, place by scene, item, manager. These names
    // are also the JSON keys that ItemLocationsAuthoring reads and writes ("puzleItems",
    // "locations", "holderID", "startLocation", "position", "rotation"), so renaming one here
    // means renaming it there and in the catalogue data.
    TypeRegistry::Record<PuzleItemLocationData>("PuzleItemLocationData")
        .Field("position", &PuzleItemLocationData::position)
        .Field("rotation", &PuzleItemLocationData::rotation);
    TypeRegistry::Record<PuzleItemLocationByScene>("PuzleItemLocationByScene")
        .Field("scene", &PuzleItemLocationByScene::scene)
        .Field("holderID", &PuzleItemLocationByScene::holderID)
        .Field("startLocation", &PuzleItemLocationByScene::startLocation);
    // Leaves out what belongs to the game in progress: sceneLocation, tempLocation, isDirty,
    // isUsed, insideVan, travellingWithPlayer and instance. Those start from their defaults in
    // ItemData.h, so a new field of that kind should stay out of this list too.
    TypeRegistry::Record<PuzleItemData>("PuzleItemData")
        .Field("name", &PuzleItemData::name)
        .Field("puzleItemTemplate", &PuzleItemData::puzleItemTemplate)
        .Field("icon", &PuzleItemData::icon)
        .Field("locations", &PuzleItemData::locations)
        .Field("locationTipAvailableSinceStart", &PuzleItemData::locationTipAvailableSinceStart)
        .Field("disableOnUse", &PuzleItemData::disableOnUse)
        .Field("nameKey", &PuzleItemData::nameKey)
        .Field("interactionKey", &PuzleItemData::interactionKey)
        .Field("interactSprite", &PuzleItemData::interactSprite);
    TypeRegistry::Record<InteractableItemData>("InteractableItemData")
        .Field("name", &InteractableItemData::name)
        .Field("nameKey", &InteractableItemData::nameKey)
        .Field("interactionKey", &InteractableItemData::interactionKey)
        .Field("tryInteractionKey", &InteractableItemData::tryInteractionKey)
        .Field("interactSprite", &InteractableItemData::interactSprite);
    // The list of live instances is not a field, since it is filled while the game runs and not
    // from scene data.
    TypeRegistry::Component<InteractableItemsManager>("InteractableItemsManager")
        .Field("puzleItems", &InteractableItemsManager::puzleItems)
        .Field("defaultInteractSprite", &InteractableItemsManager::defaultInteractSprite)
        .Field("interactableItems", &InteractableItemsManager::interactableItems);
}

void RegisterItems() {
    // The type name and "itemName" are also what ItemLocationsAuthoring looks for to tell that a
    // scene object is an item, before it falls back on the object's prefab.
    TypeRegistry::Component<PuzleItemBehaviour>("PuzleItemBehaviour")
        .Base<InteractableItem>()
        .Field("itemName", &PuzleItemBehaviour::itemName)
        .Field("carryingRotationOffset", &PuzleItemBehaviour::carryingRotationOffset)
        .Field("carryingPositionOffset", &PuzleItemBehaviour::carryingPositionOffset)
        .Field("noiseDistance", &PuzleItemBehaviour::noiseDistance)
        .Field("collisionSound", &PuzleItemBehaviour::collisionSound)
        .Field("minSpeedForPlayCollisionSound", &PuzleItemBehaviour::minSpeedForPlayCollisionSound)
        .Field("forceMultiplier", &PuzleItemBehaviour::forceMultiplier)
        .Field("hasBrilloEnabledByDefault", &PuzleItemBehaviour::hasBrilloEnabledByDefault);
    // Just the ID comes from the scene; the holder's item list is run-time state, emptied by
    // Initialize and filled as items are placed. The authoring code looks up this type name and
    // "ID" as well.
    TypeRegistry::Component<ItemHolderBehaviour>("ItemHolderBehaviour").Field("ID", &ItemHolderBehaviour::ID);
    TypeRegistry::Component<ItemHolderSceneController>("ItemHolderSceneController")
        .Field("startGameplayOnLoad", &ItemHolderSceneController::startGameplayOnLoad);
}

void RegisterActions() {
    // The names come from the enum's own table and are not listed here, so an entry added to that
    // table is registered without a change in this function.
    TypeRegistry::Enum<ActionAnimationName>("ActionAnimationName", ActionAnimationNameNames().entries());
    TypeRegistry::Record<AnimationActionData>("AnimationActionData")
        .Field("parent", &AnimationActionData::parent)
        .Field("startPoint", &AnimationActionData::startPoint)
        .Field("endPoint", &AnimationActionData::endPoint)
        .Field("actionAnimation", &AnimationActionData::actionAnimation);
    // The three action classes based on InteractableItem can be found by the "interact" and
    // "complete-interact" commands and by the "interactionAvailable." probe, which look for that
    // base class on the named object.
    TypeRegistry::Component<UsePuzleItemAction>("UsePuzleItemAction")
        .Base<InteractableItem>()
        .Field("interactableItemName", &UsePuzleItemAction::interactableItemName)
        .Field("tryInteractionMessage", &UsePuzleItemAction::tryInteractionMessage)
        .Field("useItemName", &UsePuzleItemAction::useItemName)
        .Field("actionName", &UsePuzleItemAction::actionName)
        .Field("disableColliderOnUsed", &UsePuzleItemAction::disableColliderOnUsed);
    TypeRegistry::Component<UsePuzleAction>("UsePuzleAction")
        .Base<InteractableItem>()
        .Field("interactableItemName", &UsePuzleAction::interactableItemName)
        .Field("actionName", &UsePuzleAction::actionName)
        .Field("canInteractMultipleTimes", &UsePuzleAction::canInteractMultipleTimes);
    TypeRegistry::Component<UseAnimationAction>("UseAnimationAction")
        .Base<InteractableItem>()
        .Field("interactableItemName", &UseAnimationAction::interactableItemName)
        .Field("actionAnimationName", &UseAnimationAction::actionAnimationName)
        .Field("forwardAnimation", &UseAnimationAction::forwardAnimation)
        .Field("reverseAnimation", &UseAnimationAction::reverseAnimation);
    // This one and the two triggers below name no base here; each carries just the puzzle it is
    // concerned with.
    TypeRegistry::Component<EventTriggerPuzleBehaviour>("EventTriggerPuzleBehaviour")
        .Field("puzle", &EventTriggerPuzleBehaviour::puzle);
    TypeRegistry::Component<TriggerPuzleAction>("TriggerPuzleAction")
        .Field("triggerPuzleName", &TriggerPuzleAction::triggerPuzleName);
    TypeRegistry::Component<TriggerPressButtonAction>("TriggerPressButtonAction")
        .Field("triggerPuzleName", &TriggerPressButtonAction::triggerPuzleName);
}

void RegisterOpenables() {
    TypeRegistry::Enum<ContainerState>("ContainerState", ContainerStateNames().entries());
    TypeRegistry::Enum<AxisType>("AxisType", AxisTypeNames().entries());
    // Has startingState but not the current state, which lives only in the running object and is
    // what the "doorState." probe reads. Doors and drawers build on this registration through
    // .Base, so a field added here concerns all of them.
    TypeRegistry::Component<ContainerBehaviour>("ContainerBehaviour")
        .Base<InteractableItem>()
        .Field("interactableItemName", &ContainerBehaviour::interactableItemName)
        .Field("startingState", &ContainerBehaviour::startingState)
        .Field("openTime", &ContainerBehaviour::openTime)
        .Field("closeTime", &ContainerBehaviour::closeTime)
        .Field("mCollider", &ContainerBehaviour::mCollider)
        .Field("useDefaultCurve", &ContainerBehaviour::useDefaultCurve)
        .Field("customOpenCurve", &ContainerBehaviour::customOpenCurve)
        .Field("customCloseCurve", &ContainerBehaviour::customCloseCurve)
        .Field("openDefaultCurve", &ContainerBehaviour::openDefaultCurve)
        .Field("closeDefaultCurve", &ContainerBehaviour::closeDefaultCurve)
        .Field("openSoundClip", &ContainerBehaviour::openSoundClip)
        .Field("closeSoundClip", &ContainerBehaviour::closeSoundClip)
        .Field("closeSoundOnFinish", &ContainerBehaviour::closeSoundOnFinish)
        .Field("tryOpenSoundClip", &ContainerBehaviour::tryOpenSoundClip)
        .Field("containerKey", &ContainerBehaviour::containerKey)
        .Field("keyUsedGraphic", &ContainerBehaviour::keyUsedGraphic)
        .Field("lockedMessageKey", &ContainerBehaviour::lockedMessageKey)
        .Field("noiseDistance", &ContainerBehaviour::noiseDistance);
    // Derived classes list only what they add. OneDirectionDoor, for instance, goes through Door
    // and ContainerBehaviour up to InteractableItem. navMeshCut is not part of
    // ContainerBehaviour's list, which is why Door, DoubleDoor, VerticalDoor and Drawer each
    // register their own.
    TypeRegistry::Component<Door>("Door")
        .Base<ContainerBehaviour>()
        .Field("rotationOpened", &Door::rotationOpened)
        .Field("rotationClosed", &Door::rotationClosed)
        .Field("navMeshCut", &Door::navMeshCut);
    TypeRegistry::Component<OneDirectionDoor>("OneDirectionDoor")
        .Base<Door>()
        .Field("automaticCloseTrigger", &OneDirectionDoor::automaticCloseTrigger)
        .Field("openDirection", &OneDirectionDoor::openDirection);
    TypeRegistry::Component<OneDirectionDoorTrigger>("OneDirectionDoorTrigger")
        .Field("door", &OneDirectionDoorTrigger::door);
    // Builds on ContainerBehaviour and not on Door, as it turns two leaves: each has its own
    // object and its own pair of opened and closed rotations, while a single navMeshCut serves
    // both.
    TypeRegistry::Component<DoubleDoor>("DoubleDoor")
        .Base<ContainerBehaviour>()
        .Field("door1", &DoubleDoor::door1)
        .Field("rotationOpenedDoor1", &DoubleDoor::rotationOpenedDoor1)
        .Field("rotationClosedDoor1", &DoubleDoor::rotationClosedDoor1)
        .Field("navMeshCut", &DoubleDoor::navMeshCut)
        .Field("door2", &DoubleDoor::door2)
        .Field("rotationOpenedDoor2", &DoubleDoor::rotationOpenedDoor2)
        .Field("rotationClosedDoor2", &DoubleDoor::rotationClosedDoor2);
    TypeRegistry::Component<VerticalDoor>("VerticalDoor")
        .Base<ContainerBehaviour>()
        .Field("positionOpened", &VerticalDoor::positionOpened)
        .Field("positionClosed", &VerticalDoor::positionClosed)
        .Field("navMeshCut", &VerticalDoor::navMeshCut)
        .Field("objectToDisableDuringAnimation", &VerticalDoor::objectToDisableDuringAnimation)
        .Field("needToDisableDuringAnimation", &VerticalDoor::needToDisableDuringAnimation)
        .Field("timeToDisable", &VerticalDoor::timeToDisable)
        .Field("timeToEnable", &VerticalDoor::timeToEnable)
        .Field("shakeVector", &VerticalDoor::shakeVector);
    TypeRegistry::Component<Drawer>("Drawer")
        .Base<ContainerBehaviour>()
        .Field("openedPosition", &Drawer::openedPosition)
        .Field("closedPosition", &Drawer::closedPosition)
        .Field("axisType", &Drawer::axisType)
        .Field("navMeshCut", &Drawer::navMeshCut);
    // Based directly on InteractableItem, so the interaction commands can reach it, but it is no
    // ContainerBehaviour and "doorState." does not see it.
    TypeRegistry::Component<WindowTableBehaviour>("WindowTableBehaviour")
        .Base<InteractableItem>()
        .Field("puzleName", &WindowTableBehaviour::puzleName)
        .Field("otherTable", &WindowTableBehaviour::otherTable)
        .Field("clavos", &WindowTableBehaviour::clavos);
}

// "dirty,used,van,travelling": the flags of an item's record that are set, "" for none.
std::string ItemStateText(const PuzleItemData& data) {
    std::string text;
    // Puts the comma before every flag but the first, so there is none at either end. An item that
    // was moved and is in the hand gives "dirty,travelling". The order of the calls below fixes
    // the order in the text, and a script that compares the whole text depends on it.
    auto add = [&text](bool set, const char* flag) {
        if (!set) return;
        if (!text.empty()) text += ",";
        text += flag;
    };
    add(data.isDirty, "dirty");
    // Set for a used item whether or not it disappears on use; consumed() also needs disableOnUse.
    add(data.isUsed, "used");
    add(data.insideVan, "van");
    add(data.travellingWithPlayer, "travelling");
    return text;
}

void RegisterProbes() {
    Probes::Register("heldItem", []() -> std::optional<ProbeValue> {
        // Current() is consulted only while the hand is carrying. An empty hand gives the name of
        // NONE, not a missing value, so a script can test for it directly.
        const PuzleItemBehaviour* held = PlayerHand::Carrying() ? PlayerHand::Current() : nullptr;
        return ToString(held ? held->itemName : PuzleItemName::NONE);
    });
    // itemState.ROPE: the record's flags; itemActive.ROPE: whether its live instance is shown.
    Probes::RegisterPrefix("itemState.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        PuzleItemName name = PuzleItemName::NONE;
        // No value means there is no catalogue or no such item, which differs from "", a known
        // item with no flag set. Parse fills name only for the lookup below, so its result has to
        // be checked first.
        if (!InteractableItemsManager::instance || !Parse(suffix, name)) return std::nullopt;
        const PuzleItemData* data = InteractableItemsManager::instance->GetPuzleItemData(name);
        if (!data) return std::nullopt;
        return ItemStateText(*data);
    });
    Probes::RegisterPrefix("itemActive.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        PuzleItemName name = PuzleItemName::NONE;
        if (!InteractableItemsManager::instance || !Parse(suffix, name)) return std::nullopt;
        const PuzleItemBehaviour* item = InteractableItemsManager::instance->GetPuzleItem(name);
        // An item whose record has no template has no live instance, so it gives no value rather
        // than false. False means that the instance exists but it, or a parent of it, is inactive.
        if (!item) return std::nullopt;
        return item->gameObject().activeInHierarchy();
    });
    // doorState.garage: the ContainerState of the openable on the object of that name.
    Probes::RegisterPrefix("doorState.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        // An unknown object and an object without an openable both end in no value; the probe does
        // not tell them apart.
        GameObject* object = GameObject::Find(suffix);
        const ContainerBehaviour* door = object ? object->GetComponent<ContainerBehaviour>() : nullptr;
        if (!door) return std::nullopt;
        return ToString(door->state);
    });
    Probes::RegisterPrefix("interactionAvailable.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        GameObject* object = GameObject::Find(suffix);
        const InteractableItem* item = object ? object->GetComponent<InteractableItem>() : nullptr;
        if (!item) return std::nullopt;
        // Reports the flag alone. It says nothing about whether the player is near the object or
        // looking at it.
        return item->interactionAvailable;
    });

    // completed.READ_MAP: whether that puzzle is solved in this game (on any map).
    Probes::RegisterPrefix("completed.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        PuzleName name = PuzleName::NONE;
        if (!PuzlesManager::instance || !Parse(suffix, name)) return std::nullopt;
        // A puzzle that is not yet solved gives false, while an unknown name or a scene without
        // the manager gives no value.
        return PuzlesManager::instance->IsCompleted(name);
    });
    Probes::Register("cardItem", []() -> std::optional<ProbeValue> {
        if (!PuzlesManager::instance) return std::nullopt;
        // The manager is asked again at each read, and the item comes back as its name, in the
        // same form that "heldItem" uses.
        return ToString(PuzlesManager::instance->GetCardItemById());
    });
}

// Raises a puzzle action as an action object of the map would (the action objects arrive with the maps).
InteractableItem* FindInteractable(const std::string& id) {
    // Gives nullptr both when no object has that name and when the object has no InteractableItem,
    // so callers need a single test and a single message.
    GameObject* object = GameObject::Find(id);
    return object ? object->GetComponent<InteractableItem>() : nullptr;
}

void RegisterScenarioCommands() {
    // What the interact button does: Interact() on what the player's view selects.
    ScenarioCommands::RegisterInstant("interact", "interact [OBJECT]", [](const ScenarioArgs& args, std::string& error) {
        // Stays nullptr on each failing path. Each of those sets its own error, and the one test
        // after the branches turns them all into a failed command.
        InteractableItem* item = nullptr;
        if (args.size() == 1) {
            // Naming the object goes past the player's view: neither hasInteraction nor the
            // selected item is consulted, so a script can use an object from anywhere on the map.
            item = FindInteractable(args[0]);
            if (!item) error = "interact: no interactable object named " + args[0];
        } else if ((args.size() == 0)) {
            const PlayerInteraction* interaction = PlayerInteraction::instance;
            // Takes the selected item only while hasInteraction is set. If the reference turns out
            // null all the same, the result is the same message as for no selection.
            if (interaction && interaction->hasInteraction) item = interaction->currentInteractionItem.get();
            if (!item) error = "interact: the player's view selects nothing";
        } else {
            error = "usage: interact [OBJECT]";
        }
        if (!item) return false;
        item->Interact();
        return true;
    });
    // What a rewarded video watched to the end does to an interaction.
    ScenarioCommands::RegisterInstant("complete-interact", "complete-interact OBJECT",
                                      [](const ScenarioArgs& args, std::string& error) {
        // The count is tested before args[0] is read, so a call without arguments cannot read past
        // the end. A wrong count and an unknown object share one message.
        InteractableItem* item = args.size() == 1 ? FindInteractable(args[0]) : nullptr;
        if (!item) {
            error = "usage: complete-interact OBJECT (an interactable object)";
            return false;
        }
        // Calls the completing step directly, without Interact() before it, so whatever Interact()
        // would check or ask for first is passed over.
        item->CompleteInteract();
        return true;
    });
    // What the drop button does: the held item is thrown.
    ScenarioCommands::RegisterInstant("drop-item", "drop-item", [](const ScenarioArgs& args, std::string& error) {
        if (!(args.size() == 0)) {
            error = "usage: drop-item";
            return false;
        }
        // Does not look at whether the hand holds anything, and the command succeeds either way. A
        // script that depends on a real drop should check "heldItem" before and after it.
        PlayerHand::Drop();
        return true;
    });

    ScenarioCommands::RegisterInstant("puzzle-action", "puzzle-action PUZLENAME",
                                      [](const ScenarioArgs& args, std::string& error) {
        PuzleName name = PuzleName::NONE;
        // The name is checked before the gameplay controller, so a misspelt puzzle gives the usage
        // text even in a scene that has no gameplay.
        if (args.size() != 1 || !Parse(args[0], name)) {
            error = "usage: puzzle-action PUZLENAME";
            return false;
        }
        if (!Gameplay::instance) {
            error = "puzzle-action: no gameplay controller in this scene";
            return false;
        }
        // Goes through Gameplay and not straight to PuzlesManager, so the action takes the game's
        // own route for puzzle actions.
        Gameplay::instance->OnMakePuzleAction(name, false);
        return true;
    });
}

}  // namespace

// The passage-preview aid: its fields, and its operations for the timeline signals that drive it.
void RegisterCutSceneHelper() {
    // Registers working state next to the settings: initialized, siblingIndex, cutSceneStarted and
    // the default position and rotation are fields too, so scene data can set them. Reordering or
    // renaming members is harmless only while these strings stay the same.
    TypeRegistry::Component<CutSceneHelper>("CutSceneHelper")
        .Field("startLocalPosition", &CutSceneHelper::startLocalPosition)
        .Field("startLocalForward", &CutSceneHelper::startLocalForward)
        .Field("endLocalPosition", &CutSceneHelper::endLocalPosition)
        .Field("endLocalForward", &CutSceneHelper::endLocalForward)
        .Field("cutscene", &CutSceneHelper::cutscene)
        .Field("defaultPosition", &CutSceneHelper::defaultPosition)
        .Field("defaultRotation", &CutSceneHelper::defaultRotation)
        .Field("initialized", &CutSceneHelper::initialized)
        .Field("siblingIndex", &CutSceneHelper::siblingIndex)
        .Field("cutSceneStarted", &CutSceneHelper::cutSceneStarted)
        .Field("cutSceneEnabledOnStart", &CutSceneHelper::cutSceneEnabledOnStart);
    // The strings are what a signal names, and the compiler cannot check them against the data. If
    // a method is renamed, its string has to stay, or the signals that use it must change along
    // with it.
    ComponentMethods::Register<CutSceneHelper>("Init", &CutSceneHelper::Init);
    ComponentMethods::Register<CutSceneHelper>("RevertInit", &CutSceneHelper::RevertInit);
    ComponentMethods::Register<CutSceneHelper>("StartCutScene", &CutSceneHelper::StartCutScene);
    ComponentMethods::Register<CutSceneHelper>("EndCutScene", &CutSceneHelper::EndCutScene);
    ComponentMethods::Register<CutSceneHelper>("CancelCutScene", &CutSceneHelper::CancelCutScene);
    ComponentMethods::Register<CutSceneHelper>("SetForwardStartPosition", &CutSceneHelper::SetForwardStartPosition);
    ComponentMethods::Register<CutSceneHelper>("SetReverseStartPosition", &CutSceneHelper::SetReverseStartPosition);
    ComponentMethods::Register<CutSceneHelper>("SetForwardEndPosition", &CutSceneHelper::SetForwardEndPosition);
    ComponentMethods::Register<CutSceneHelper>("SetReverseEndPosition", &CutSceneHelper::SetReverseEndPosition);
}

// The van: its cargo for the whole run, and each map's van objects.
void RegisterVan() {
    TypeRegistry::Record<VanItem>("VanItem")
        .Field("itemName", &VanItem::itemName)
        .Field("vanPosition", &VanItem::vanPosition)
        .Field("vanRotation", &VanItem::vanRotation);
    // Has no scene fields: the cargo list and the leaving flag are run-time state, which the
    // probes below read from the live instance.
    TypeRegistry::Component<VanTravelController>("VanTravelController");
    TypeRegistry::Component<VanSceneBehaviour>("VanSceneBehaviour")
        .Field("playerStartPosition", &VanSceneBehaviour::playerStartPosition)
        .Field("door", &VanSceneBehaviour::door);
    TypeRegistry::Component<VanTriggerBehaviour>("VanTriggerBehaviour");
    TypeRegistry::Component<VanBehaviour>("VanBehaviour")
        .Field("map", &VanBehaviour::map)
        .Field("enableMapOnAwake", &VanBehaviour::enableMapOnAwake);
    TypeRegistry::Component<MibboAnimationInsideVan>("MibboAnimationInsideVan").Field("animName", &MibboAnimationInsideVan::animName);
    // This is where the helper's registration is run, so RegisterItemsTypes does not call it a
    // second time.
    RegisterCutSceneHelper();
    Probes::RegisterPrefix("vanCarries.", [](std::string_view name) -> std::optional<ProbeValue> {
        PuzleItemName item = PuzleItemName::NONE;
        if (!VanTravelController::instance || !Parse(name, item)) return std::nullopt;
        // Asks the van controller, whereas the "van" flag in "itemState." comes from the item's
        // catalogue record. They are two separate sources, and a script can compare them to see
        // that they agree.
        return VanTravelController::instance->Carries(item);
    });
    Probes::Register("vanCargo", []() -> std::optional<ProbeValue> {
        if (!VanTravelController::instance) return std::nullopt;
        // size() is an unsigned size_t, so the cast hands the probe a plain int. An empty van
        // gives 0, and no value means there is no controller.
        return static_cast<int>(VanTravelController::instance->items.size());
    });
    Probes::Register("vanLeaving", []() -> std::optional<ProbeValue> {
        if (!VanTravelController::instance) return std::nullopt;
        // False says that the van is there and not leaving; without a controller there is no
        // answer at all.
        return VanTravelController::instance->leaving;
    });
}

// The functions in the unnamed namespace can be reached only from this source file, so a new group
// has no effect until it is called from here.
void RegisterItemsTypes() {
    RegisterVan();
    RegisterPuzzles();
    RegisterCatalogue();
    RegisterItems();
    RegisterActions();
    RegisterOpenables();
    RegisterProbes();
    RegisterScenarioCommands();
}
