/*
 * Makes the enemy and his patrol zones known to the engine by name: their fields for scene data,
 * methods that events may call, probes that report live state, and a scenario command that throws
 * a ball at an object. RegisterEnemyTypes runs the groups in turn. Probes and the command only
 * store functions at that point; they look up the enemy, the player or a named object each time
 * they run. An absent enemy therefore gives a probe without a value, not an error.
 */
#include "src/enemy/EnemyTypes.h"

#include <optional>
#include <string_view>

#include "engine/animation/ComponentMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/enemy/HeadBehaviour.h"
#include "src/items/ContainerBehaviour.h"
#include "src/enemy/WayPoints.h"
#include "src/enemy/ZovAI.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/enemy/ZovBoneBehaviour.h"
#include "src/enemy/ZovSceneController.h"
#include "src/enemy/ZovState.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

// Each special zone lists just the members it adds and names WayPointsZoneBehaviour as its base
// for connectedZones and seeConnectedZones. A new zone type needs its own entry here with that
// same base.
void RegisterZones() {
    TypeRegistry::Enum<ZovState>("ZovState", ZovStateNames().entries());
    TypeRegistry::Component<WaypointBehaviour>("WaypointBehaviour").Field("state", &WaypointBehaviour::state);
    TypeRegistry::Component<WayPointsZoneBehaviour>("WayPointsZoneBehaviour")
        .Field("connectedZones", &WayPointsZoneBehaviour::connectedZones)
        .Field("seeConnectedZones", &WayPointsZoneBehaviour::seeConnectedZones);
    TypeRegistry::Component<WayPointsStartRoomZone>("WayPointsStartRoomZone").Base<WayPointsZoneBehaviour>();
    TypeRegistry::Component<WayPointsZoneLocked>("WayPointsZoneLocked")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneLocked::door);
    TypeRegistry::Component<WayPointsZoneSecretary>("WayPointsZoneSecretary")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneSecretary::door);
    TypeRegistry::Component<WayPointsZoneStore>("WayPointsZoneStore")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneStore::door)
        .Field("door2", &WayPointsZoneStore::door2)
        .Field("door3", &WayPointsZoneStore::door3);
    TypeRegistry::Component<WayPointsZoneLockedByCompuerta>("WayPointsZoneLockedByCompuerta")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneLockedByCompuerta::door);
    TypeRegistry::Component<WayPointsZoneLockedByObras>("WayPointsZoneLockedByObras").Base<WayPointsZoneBehaviour>();
    TypeRegistry::Component<WayPointsZoneEnableZov>("WayPointsZoneEnableZov")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneEnableZov::door)
        .Field("zovEnabled", &WayPointsZoneEnableZov::zovEnabled);
}

// The enum names come from the same tables that the zovTarget, zovAnim and zovPosture probes print
// from, so the text in the data and the text in a probe agree. Above(0) qualifies the field just
// before it: the sight distance, the update interval and the sleep time must be greater than zero.
// Moving one of those calls would put the limit on another field.
void RegisterEnemy() {
    TypeRegistry::Enum<ZovTarget>("ZovTarget", ZovTargetNames().entries());
    TypeRegistry::Enum<ZovAnimation>("ZovAnimation", ZovAnimationNames().entries());
    TypeRegistry::Enum<StandUpState>("StandUpState", StandUpStateNames().entries());
    TypeRegistry::Record<RagDollItem>("RagDollItem").Field("rb", &RagDollItem::rb).Field("head", &RagDollItem::head);
    TypeRegistry::Component<ZovBehaviour>("ZovBehaviour")
        .Base<NavAgent>()
        .Field("eyesTrans", &ZovBehaviour::eyesTrans)
        .Field("cameraPositionCatchPlayer", &ZovBehaviour::cameraPositionCatchPlayer)
        .Field("cameraPositionCatchPlayerCrouch", &ZovBehaviour::cameraPositionCatchPlayerCrouch)
        .Field("freezeParticles", &ZovBehaviour::freezeParticles)
        .Field("layersToCheckifSeePlayer", &ZovBehaviour::layersToCheckifSeePlayer)
        .Field("layersToCheckDoors", &ZovBehaviour::layersToCheckDoors)
        .Field("logs", &ZovBehaviour::logs)
        .Field("distanceToSeePlayer", &ZovBehaviour::distanceToSeePlayer).Above(0)
        .Field("timeEachIAUpdate", &ZovBehaviour::timeEachIAUpdate).Above(0)
        .Field("sleepTime", &ZovBehaviour::sleepTime).Above(0)
        .Field("ragdollJoints", &ZovBehaviour::ragdollJoints);
    TypeRegistry::Component<ZovSceneController>("ZovSceneController")
        .Field("startPositions", &ZovSceneController::startPositions)
        .Field("startZone", &ZovSceneController::startZone);
    TypeRegistry::Component<ZovBoneBehaviour>("ZovBoneBehaviour").Field("zov", &ZovBoneBehaviour::zov);
    TypeRegistry::Component<HeadBehaviour>("HeadBehaviour");
    TypeRegistry::Component<ZovAI>("ZovAI");
    // The animation events of the walks and the attack, and what scene events may ask of him.
    ComponentMethods::Register<ZovBehaviour>("PlayStepSound", &ZovBehaviour::PlayStepSound);
    // The string is the name a caller uses and the pointer is what runs. Renaming the C++ method
    // is harmless as long as the string stays, but changing the string cuts off the events that
    // use it.
    ComponentMethods::Register<ZovBehaviour>("StartFreezeParticles", &ZovBehaviour::StartFreezeParticles);
    ComponentMethods::Register<ZovBehaviour>("FinishedFreezingPlayer", &ZovBehaviour::FinishedFreezingPlayer);
    ComponentMethods::Register<ZovBehaviour>("BlockZov", &ZovBehaviour::BlockZov);
    ComponentMethods::Register<ZovBehaviour>("DestroyClone", &ZovBehaviour::DestroyClone);
}

// Reads the live enemy for a probe; no value without one.
template <class F>
std::optional<ProbeValue> FromZov(F read) {
    // Looked up at each read instead of being captured, because the enemy can be replaced between
    // reads. The callback gets a const reference and runs only when he exists, so the probes below
    // need no null check for him.
    const ZovBehaviour* zov = ZovBehaviour::instance;
    if (!zov) return std::nullopt;
    return ProbeValue(read(*zov));
}

// Each probe passes FromZov a small function that returns text, a number or a flag, and FromZov
// wraps the result as a ProbeValue. Enum states are reported by name, not number, so a scenario
// that compares them depends on the names in the tables.
void RegisterEnemyProbes() {
    Probes::Register("zovState", [] { return FromZov([](const ZovBehaviour& z) { return std::string(ZovStateNames().NameOf(z.state())); }); });
    Probes::Register("zovAnim", [] { return FromZov([](const ZovBehaviour& z) { return std::string(ZovAnimationNames().NameOf(z.animState)); }); });
    Probes::Register("zovTarget", [] { return FromZov([](const ZovBehaviour& z) { return std::string(ZovTargetNames().NameOf(z.lastTarget)); }); });
    Probes::Register("zovPosture", [] { return FromZov([](const ZovBehaviour& z) { return std::string(StandUpStateNames().NameOf(z.standupState)); }); });
    // The position is reported one axis at a time, as a probe carries a single value.
    Probes::Register("zovX", [] { return FromZov([](const ZovBehaviour& z) { return z.position().x; }); });
    Probes::Register("zovY", [] { return FromZov([](const ZovBehaviour& z) { return z.position().y; }); });
    Probes::Register("zovZ", [] { return FromZov([](const ZovBehaviour& z) { return z.position().z; }); });
    // This is the agent's speed limit, maxSpeed, not how fast he is moving: it can be above zero
    // while he stands still.
    Probes::Register("zovSpeed", [] { return FromZov([](const ZovBehaviour& z) { return z.maxSpeed; }); });
    Probes::Register("zovZone", [] {
        // An enemy without a zone gives "", while no enemy at all gives no value. The waypoint and
        // door probes below keep the same distinction.
        return FromZov([](const ZovBehaviour& z) { return z.currentZone ? z.currentZone->gameObject().name() : std::string(); });
    });
    Probes::Register("zovWaypoint", [] {
        return FromZov([](const ZovBehaviour& z) { return z.lastWaypoint ? z.lastWaypoint->gameObject().name() : std::string(); });
    });
    Probes::Register("zovDoor", [] {
        return FromZov([](const ZovBehaviour& z) { return z.lastDoor ? z.lastDoor->gameObject().name() : std::string(); });
    });
    // Looks at the whole hierarchy, so an inactive parent also makes this false.
    Probes::Register("zovActive", [] { return FromZov([](const ZovBehaviour& z) { return z.gameObject().activeInHierarchy(); }); });
    Probes::Register("zovOnLadder", [] { return FromZov([](const ZovBehaviour& z) { return z.onLadder; }); });
    Probes::Register("zovFreezing", [] { return FromZov([](const ZovBehaviour& z) { return z.freezingPlayer(); }); });
    Probes::Register("zovGhost", [] { return FromZov([](const ZovBehaviour& z) { return z.ghost; }); });
    Probes::Register("canSeePlayer", [] { return FromZov([](const ZovBehaviour& z) { return z.canSeePlayer; }); });
    Probes::Register("playerInFov", [] { return FromZov([](const ZovBehaviour& z) { return z.playerInFov; }); });
    Probes::Register("noiseSum", [] { return FromZov([](const ZovBehaviour& z) { return z.currentNoiseSum; }); });
    Probes::Register("sawPlayerHiding", [] { return FromZov([](const ZovBehaviour& z) { return z.sawPlayerHiding; }); });
    Probes::Register("distanceToZov", [] { return FromZov([](const ZovBehaviour& z) { return z.distanceToPlayer; }); });
    // Reads the player, not the enemy, so it makes its own null check and still answers when no
    // enemy exists.
    Probes::Register("knowFollowedByEnemie", []() -> std::optional<ProbeValue> {
        if (!PlayerController::instance) return std::nullopt;
        return PlayerController::instance->knowFollowedByEnemie;
    });
}

// throw-at TAG OBJECT SPEED: a small ball with that tag flies from 1 m in front of the object's face
// at it, as a thrown item or a shot would (the weapons' own projectiles come with the weapons).
void RegisterEnemyCommands() {
    // Checks the arguments and the target before creating anything, so a failed command leaves no
    // ball behind. On failure it fills in error and returns false. Success means that the ball was
    // launched, not that it hit.
    ScenarioCommands::RegisterInstant("throw-at", "throw-at TAG OBJECT SPEED", [](const ScenarioArgs& args, std::string& error) {
        float speed = 0.f;
        // The count is tested first, as args[2] exists only when there are three arguments.
        // ParseFloat gets the limits 0.5 and 60 and fills in speed.
        if (args.size() != 3 || !ScenarioCommands::ParseFloat(args[2], 0.5f, 60.f, speed)) {
            error = "usage: throw-at TAG OBJECT SPEED (0.5 to 60 m/s)";
            return false;
        }
        GameObject* target = GameObject::Find(args[1]);
        if (!target) {
            error = "throw-at: no object named " + Log::Quote(args[1]);
            return false;
        }
        const Vector3 at = target->transform().position();
        // With the target at (0, 1, 0) facing (0, 0, 1), the ball starts at (0, 1, 1). It then
        // flies along (0, 0, -1), against the target's forward direction. The aim is the object's
        // origin, which need not be the middle of its shape.
        const Vector3 from = at + target->transform().forward() * 1.f;
        // The name is built from the tag, so two throws with one tag create two objects of the
        // same name.
        GameObject& ball = GameObject::Create("thrown_" + args[0]);
        // Set before the collider and body are added, so the ball carries its tag from its first
        // contact.
        ball.SetTag(args[0]);
        ball.transform().SetPosition(from);
        auto& sphere = ball.AddComponent<SphereCollider>();
        // A radius of 0.05 makes a ball 10 cm across.
        sphere.radius = 0.05f;
        auto& body = ball.AddComponent<Rigidbody>();
        body.mass = 0.2f;
        // Without gravity the ball keeps to the straight line towards the target even at the
        // lowest speed, where it needs about 2 seconds for the metre.
        body.useGravity = false;
        // At 60 m/s and, say, 50 physics steps a second, the ball covers 1.2 m in one step, more
        // than its whole path. Continuous detection keeps it from passing through a thin collider
        // between two steps.
        body.collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        // Normalizing leaves only the direction, so the length of the velocity is the speed asked
        // for: 10 in the example above gives (0, 0, -10).
        body.SetVelocity((at - from).normalized() * speed);
        return true;
    });
}

void RegisterProbes() {
    // playerZone: the name of the zone object the player last entered, "" before the first.
    Probes::Register("playerZone", []() -> std::optional<ProbeValue> {
        // PlayerZones holds the zone, so this probe needs neither the enemy nor the player object
        // and always has a value.
        WayPointsZoneBehaviour* zone = PlayerZones::currentZone();
        return ProbeValue(zone ? zone->gameObject().name() : std::string());
    });
    // zoneAccessible.store: whether the enemy may patrol the zone on the object of that name.
    Probes::RegisterPrefix("zoneAccessible.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        // The suffix is what follows the dot: zoneAccessible.store looks for an object named
        // store.
        GameObject* object = GameObject::Find(suffix);
        const auto* zone = object ? object->GetComponent<WayPointsZoneBehaviour>() : nullptr;
        // A wrong name and an object without a zone component both give no value, so a misspelt
        // name does not pass for a closed zone.
        if (!zone) return std::nullopt;
        // Asked anew at each read and not cached, so the answer follows the zone's present state.
        return zone->IsAccesible();
    });
}

}  // namespace

// May run before any scene is loaded as far as the probes and the command go, because they touch
// no live object until they are used. A new type, probe or command belongs in the group that
// already holds its kind; a new group must also be called from here, or its names stay unknown.
void RegisterEnemyTypes() {
    RegisterZones();
    RegisterEnemy();
    RegisterProbes();
    RegisterEnemyProbes();
    RegisterEnemyCommands();
}
