/*
 * Puts the player's components, callable methods and live readings into the engine's by-name
 * registries, then hands over to the scenario commands. RegisterPlayerTypes is the entry point and
 * runs the steps in turn; nothing here creates a component or keeps player state. Field lists bind
 * a string to a member pointer, while probes hold small functions that look up the current
 * PlayerController, SimpleSmoothMouseLook or PlayerInteraction through its static instance on each
 * read. A probe gives no value while its component does not exist, so probes can be registered
 * before there is a player.
 */
#include "src/enemy/WayPoints.h"
#include "src/player/PlayerTypes.h"

#include "src/player/PlayerScriptCommands.h"

#include "engine/animation/ComponentMethods.h"
#include "engine/core/Probes.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/items/InteractableItem.h"
#include "src/player/CameraMoveAnimation.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/JumpAction.h"
#include "src/player/LadderTriggerBehaviour.h"
#include "src/player/LookInputZone.h"
#include "src/player/MoveStairsAction.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"
#include "src/player/PlayerSceneController.h"
#include "src/player/ReachFloorTrigger.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/player/TriggerOutsideScene.h"

using namespace engine;

namespace {

// Each string is the name a type or field is known by outside the code, bound to a member by
// pointer. Renaming a C++ member therefore need not touch the string, and changing a string, even
// an oddly spelled one, breaks whatever refers to it by that name.
void RegisterComponents() {
    // Registered as a type of its own and also named as the base of JumpAction and
    // MoveStairsAction below, so its three fields are listed once instead of in each action.
    TypeRegistry::Component<InteractableItem>("InteractableItem")
        .Field("interactionAvailable", &InteractableItem::interactionAvailable)
        .Field("canCompleteWithRV", &InteractableItem::canCompleteWithRV)
        .Field("interactionName", &InteractableItem::interactionName);

    TypeRegistry::Component<PlayerController>("PlayerController")
        .Field("mainCam", &PlayerController::mainCam)
        .Field("childCam", &PlayerController::childCam)
        .Field("techo", &PlayerController::techo)
        .Field("eyes", &PlayerController::eyes)
        .Field("feetPosition", &PlayerController::feetPosition)
        .Field("carryingItemPosition", &PlayerController::carryingItemPosition)
        .Field("canMove", &PlayerController::canMove)
        .Field("mobileInput", &PlayerController::mobileInput)
        .Field("standup", &PlayerController::standup)
        .Field("height_standup", &PlayerController::height_standup)
        .Field("height_crawl", &PlayerController::height_crawl)
        .Field("height_eyes_standup", &PlayerController::height_eyes_standup)
        .Field("height_eyes_crawl", &PlayerController::height_eyes_crawl)
        .Field("height_feet_standup", &PlayerController::height_feet_standup)
        .Field("height_feet_crawl", &PlayerController::height_feet_crawl)
        .Field("velocityByJoystickVertical", &PlayerController::velocityByJoystickVertical)
        .Field("velocityByJoystickHorizontal", &PlayerController::velocityByJoystickHorizontal)
        .Field("forceByDistance", &PlayerController::forceByDistance)
        .Field("joystickMaxForce", &PlayerController::joystickMaxForce)
        .Field("car", &PlayerController::car);

    // The desired angles are fields too, so data can give the starting view. Initialize later
    // replaces the yaw with the body's when a player is set, but keeps the pitch.
    TypeRegistry::Component<SimpleSmoothMouseLook>("SimpleSmoothMouseLook")
        .Field("sensivityValue", &SimpleSmoothMouseLook::sensivityValue)
        .Field("player", &SimpleSmoothMouseLook::player)
        .Field("camTransform", &SimpleSmoothMouseLook::camTransform)
        .Field("desiredX", &SimpleSmoothMouseLook::desiredX)
        .Field("desiredY", &SimpleSmoothMouseLook::desiredY)
        .Field("canLook", &SimpleSmoothMouseLook::canLook)
        .Field("invertY", &SimpleSmoothMouseLook::invertY)
        .Field("maxX", &SimpleSmoothMouseLook::maxX)
        .Field("minX", &SimpleSmoothMouseLook::minX)
        .Field("minY", &SimpleSmoothMouseLook::minY)
        .Field("maxY", &SimpleSmoothMouseLook::maxY);

    // Registered without fields: the type is known by name, but no member of it is exposed here.
    TypeRegistry::Component<LookInputZone>("LookInputZone");

    TypeRegistry::Component<CameraMoveAnimation>("CameraMoveAnimation")
        .Field("pController", &CameraMoveAnimation::pController)
        .Field("animSpeedByJoystick", &CameraMoveAnimation::animSpeedByJoystick);

    TypeRegistry::Component<PlayerInteraction>("PlayerInteraction")
        .Field("canInteract", &PlayerInteraction::canInteract)
        .Field("interactionDistance", &PlayerInteraction::interactionDistance)
        .Field("interactionCheckDistance", &PlayerInteraction::interactionCheckDistance)
        .Field("interactionLayers", &PlayerInteraction::interactionLayers)
        .Field("debugInteraction", &PlayerInteraction::debugInteraction);

    // Only the fields JumpAction adds are listed; the interaction fields come through the Base
    // entry.
    TypeRegistry::Component<JumpAction>("JumpAction")
        .Base<InteractableItem>()
        .Field("interactableItemName", &JumpAction::interactableItemName)
        .Field("nameKey", &JumpAction::nameKey)
        .Field("interactionKey", &JumpAction::interactionKey)
        .Field("p1", &JumpAction::p1)
        .Field("p2", &JumpAction::p2)
        .Field("jumpHeight", &JumpAction::jumpHeight)
        .Field("jumpDuration", &JumpAction::jumpDuration)
        .Field("fixHeightToPlayer", &JumpAction::fixHeightToPlayer)
        .Field("distanceForAutoMove", &JumpAction::distanceForAutoMove);

    TypeRegistry::Component<MoveStairsAction>("MoveStairsAction")
        .Base<InteractableItem>()
        .Field("finalPosition", &MoveStairsAction::finalPosition)
        .Field("ladder", &MoveStairsAction::ladder)
        .Field("itemName", &MoveStairsAction::itemName)
        .Field("nameKey", &MoveStairsAction::nameKey)
        .Field("interactionKey", &MoveStairsAction::interactionKey);

    TypeRegistry::Component<LadderTriggerBehaviour>("LadderTriggerBehaviour");
    TypeRegistry::Component<HiddingPlaceBehaviour>("HiddingPlaceBehaviour")
        .Field("camPosition", &HiddingPlaceBehaviour::camPosition)
        .Field("enemiePositionToDiscover", &HiddingPlaceBehaviour::enemiePositionToDiscover);
    TypeRegistry::Component<ReachFloorTrigger>("ReachFloorTrigger");
    TypeRegistry::Component<TriggerOutsideScene>("TriggerOutsideScene");
    TypeRegistry::Component<PlayerSceneController>("PlayerSceneController")
        .Field("startPosition", &PlayerSceneController::startPosition)
        .Field("startZone", &PlayerSceneController::startZone);
}

// Registers a probe that reads one value from the current player. The reader is any callable
// taking a const PlayerController, so a probe cannot change the player through it.
template <class Read>
void PlayerProbe(const char* name, Read read) {
    // The reader is captured by copy because the registered function outlives this call; a
    // reference to the parameter would dangle.
    Probes::Register(name, [read]() -> std::optional<ProbeValue> {
        // Looked up on every read, not at registration, so the probe follows the player when the
        // instance is replaced.
        const PlayerController* pc = PlayerController::instance;
        // No player gives an empty optional, which a reader can tell apart from a real false or 0.
        if (!pc) return std::nullopt;
        return ProbeValue(read(*pc));
    });
}

// The same pattern as PlayerProbe, but tied to the look component, which can exist or be missing
// independently of the player controller.
template <class Read>
void LookProbe(const char* name, Read read) {
    Probes::Register(name, [read]() -> std::optional<ProbeValue> {
        const SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
        if (!look) return std::nullopt;
        return ProbeValue(read(*look));
    });
}

// Probe names are one flat list shared by three components, so a new probe needs a name that none
// of the others uses.
void RegisterProbes() {
    PlayerProbe("standup", [](const PlayerController& pc) { return pc.standup; });
    PlayerProbe("isHidden", [](const PlayerController& pc) { return pc.isHidden; });
    PlayerProbe("onLadder", [](const PlayerController& pc) { return pc.onLadder; });
    PlayerProbe("canMove", [](const PlayerController& pc) { return pc.canMove; });
    PlayerProbe("jumping", [](const PlayerController& pc) { return pc.jumping; });
    PlayerProbe("mobileInput", [](const PlayerController& pc) { return pc.mobileInput; });
    PlayerProbe("surface", [](const PlayerController& pc) { return pc.lastSurfaceTag; });
    // Position is that of the controller's own transform, not of the camera rig, which is moved
    // separately to the eyes or to a hiding place.
    PlayerProbe("playerX", [](const PlayerController& pc) { return pc.transform().position().x; });
    PlayerProbe("playerY", [](const PlayerController& pc) { return pc.transform().position().y; });
    PlayerProbe("playerZ", [](const PlayerController& pc) { return pc.transform().position().z; });
    // Yaw and pitch are the desired angles, not the smoothed ones on screen: just after a drag
    // they are already at the target while the view is still turning. Yaw is not wrapped by
    // dragging, so 350 plus a turn of 25 reads 375; pitch after a drag stays within 88 degrees
    // either way.
    LookProbe("yaw", [](const SimpleSmoothMouseLook& look) { return look.desiredX; });
    LookProbe("pitch", [](const SimpleSmoothMouseLook& look) { return look.desiredY; });
    LookProbe("canLook", [](const SimpleSmoothMouseLook& look) { return look.canLook; });
    Probes::Register("hasInteraction", []() -> std::optional<ProbeValue> {
        // Written out instead of going through a helper, since the helpers above serve only the
        // other two components.
        if (!PlayerInteraction::instance) return std::nullopt;
        return PlayerInteraction::instance->hasInteraction;
    });
    // What the interaction ray hits now, selectable or not ("none"): says why a look selects nothing.
    Probes::Register("lookingAt", []() -> std::optional<ProbeValue> {
        if (!PlayerInteraction::instance) return std::nullopt;
        // The probe reuses the hit stored by PlayerInteraction and casts no ray of its own, so it
        // is as fresh as that component's last check.
        const Collider* hit = PlayerInteraction::instance->lastInteractionHit.collider.get();
        // A missing collider becomes the text "none", which leaves the empty optional to mean that
        // there is no PlayerInteraction at all.
        return hit ? hit->gameObject().name() : std::string("none");
    });
    // Tells whether interaction is switched on, so a false hasInteraction can be told apart from
    // interaction being disabled.
    Probes::Register("canInteract", []() -> std::optional<ProbeValue> {
        if (!PlayerInteraction::instance) return std::nullopt;
        return PlayerInteraction::instance->canInteract;
    });
}

}  // namespace

// Methods that timelines and animation events may call by name.
void RegisterMethods() {
    // Lifts the canLook lock, which lets a timeline hand the view back to the player at a chosen
    // moment.
    ComponentMethods::Register<SimpleSmoothMouseLook>("StartCamera", &SimpleSmoothMouseLook::StartCamera);
    ComponentMethods::Register<PlayerInteraction>("OnStartGameplay", &PlayerInteraction::OnStartGameplay);
    // The walk animation's footfalls.
    ComponentMethods::Register<CameraMoveAnimation>("PlayStepSound", &CameraMoveAnimation::PlayStepSound);
    ComponentMethods::Register<CameraMoveAnimation>("SetHiddenTrigger", &CameraMoveAnimation::SetHiddenTrigger);
}

// Runs once for the whole group. A new player component needs its entry in RegisterComponents, and
// also one in RegisterMethods if timelines or animation events call it.
void RegisterPlayerTypes() {
    RegisterComponents();
    RegisterMethods();
    RegisterProbes();
    RegisterPlayerScriptCommands();
}
