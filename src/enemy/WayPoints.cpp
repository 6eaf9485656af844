/*
 * Keeps the map's patrol zones and decides which of them the enemy may use. Waypoints add
 * themselves to the zone on their parent in Awake, and zones register with the scene controller in
 * Start. Trigger entries then feed two paths: the player's goes through PlayerZones, which stores
 * the zone and tells the enemy, while the enemy's goes straight to his own handler. Accessibility
 * is computed from door, hatch or puzzle state on each call, so nothing has to be refreshed when a
 * door changes.
 */
#include "src/enemy/WayPoints.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "src/core/GameState.h"
#include "src/core/ItemNames.h"
#include "src/items/ContainerBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/enemy/ZovSceneController.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

bool Locked(const Ref<ContainerBehaviour>& door) {
    return door && door->state == ContainerState::CLOSED_WITH_KEY;
}

// A zone whose door is missing from the map data counts as unlocked; say so once, when it starts.
template <class Door>
void WarnMissing(const Component& zone, const Ref<Door>& door, const char* field) {
    if (!door)
        Log::Error("patrol zone '" + zone.gameObject().name() + "' has no " + field +
                   ": the enemy treats it as open");
}

}  // namespace

void WaypointBehaviour::Awake() {
    Transform* parent = transform().parent();
    if (!parent) return;
    if (auto* zone = parent->gameObject().GetComponent<WayPointsZoneBehaviour>()) zone->AddWaypoint(*this);
}

void WayPointsZoneBehaviour::AddWaypoint(WaypointBehaviour& wp) { wps.emplace_back(wp); }

// With points A, B, C and B as the last one, the candidates are A and C, and Range(0, 2) yields
// index 0 or 1. Dead references are skipped too.
WaypointBehaviour* WayPointsZoneBehaviour::GetRandomWayPoint(WaypointBehaviour* lastWaypoint) const {
    std::vector<WaypointBehaviour*> candidates;
    for (const Ref<WaypointBehaviour>& wp : wps)
        if (wp && wp.get() != lastWaypoint) candidates.push_back(wp.get());
    if (candidates.empty()) return lastWaypoint;
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

void WayPointsZoneBehaviour::Start() {
    if (ZovSceneController::instance) ZovSceneController::instance->AddZone(*this);
    // The mesh only shows the volume while the map is edited.
    if (auto* mesh = gameObject().GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    seeConnectedZones = false;
}

void WayPointsZoneBehaviour::OnTriggerEnter(Collider& other) {
    // The player's entry is recorded statically, so it works before an enemy exists.
    if (other.CompareTag("Player") && PlayerController::instance) PlayerZones::OnEnterNewZone(*this);
    if (!other.CompareTag("Zov")) return;
    if (ZovBehaviour* zov = other.GetComponent<ZovBehaviour>()) zov->OnEnterNewZone(*this);
}

bool WayPointsZoneLocked::IsAccesible() const { return !Locked(door); }
void WayPointsZoneLocked::Start() {
    WayPointsZoneBehaviour::Start();
    WarnMissing(*this, door, "door");
}

bool WayPointsZoneSecretary::IsAccesible() const { return !Locked(door); }
void WayPointsZoneSecretary::Start() {
    WayPointsZoneBehaviour::Start();
    WarnMissing(*this, door, "door");
}

bool WayPointsZoneStore::IsAccesible() const {
    // Missing doors are left out; with none at all the shop is open.
    int doors = 0, locked = 0;
    for (const Ref<ContainerBehaviour>* d : {&door, &door2, &door3}) {
        if (!*d) continue;
        ++doors;
        if (Locked(*d)) ++locked;
    }
    // Two doors present and both locked gives 2 < 2, closed; unlocking one gives 1 < 2, open. Zero
    // doors needs its own test because 0 < 0 is false.
    return doors == 0 || locked < doors;
}
void WayPointsZoneStore::Start() {
    WayPointsZoneBehaviour::Start();
    WarnMissing(*this, door, "door");
    WarnMissing(*this, door2, "door2");
    WarnMissing(*this, door3, "door3");
}

bool WayPointsZoneLockedByCompuerta::IsAccesible() const { return !door || !door->interactionAvailable; }
void WayPointsZoneLockedByCompuerta::Start() {
    WayPointsZoneBehaviour::Start();
    WarnMissing(*this, door, "hatch");
}

// Unlike a missing door, a missing puzzle manager keeps this zone closed.
bool WayPointsZoneLockedByObras::IsAccesible() const {
    return PuzlesManager::instance && PuzlesManager::instance->IsCompleted(PuzleName::ACTIVAR_GRUA);
}

// The flag is set only past the checks, so an entry during the tutorial leaves it false and a
// later entry tries again.
void WayPointsZoneEnableZov::OnPlayerEntered() {
    if (zovEnabled) return;
    const ZovBehaviour* zov = ZovBehaviour::instance;
    if (zov && zov->gameObject().activeSelf()) return;
    if (GameState::current && GameState::current->tutorialEnabled) return;
    zovEnabled = true;
    if (ZovSceneController::instance) ZovSceneController::instance->StartZovInNewScene();
}

// The zone is stored before the hook runs, because the hook may start the enemy, whose thinking
// reads the current zone.
void PlayerZones::OnEnterNewZone(WayPointsZoneBehaviour& zone) {
    currentZone_ = zone;
    zone.OnPlayerEntered();
    if (ZovBehaviour::instance) ZovBehaviour::instance->OnPlayerChangedZone(currentZone_.get());
}
