/*
 * Places the enemy in a scene and picks the zone he patrols next. Zones collect in the list
 * through AddZone; StartZovInNewScene wakes, resets and teleports him, and
 * PrepareZovForChangeScene empties the list and parks him. Both zone choices end in Draw, which
 * leaves out the enemy's currentZone.
 */
#include "src/enemy/ZovSceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/Navigation.h"
#include "src/enemy/WayPoints.h"
#include "src/enemy/ZovBehaviour.h"

using namespace engine;

void ZovSceneController::Awake() {
    instance = this;
    if (startPositions.empty())
        Log::Error("enemy placement '" + gameObject().name() + "' has no startPositions: the enemy stays where he is");
}

void ZovSceneController::Start() {
    // The scene's navigation mesh is read and checked on its first use: make that now, as the scene
    // starts, and not at the enemy's first step in the middle of play.
    Navigation::Get().ActiveQuery();
}

void ZovSceneController::OnDestroy() {
    // A newer controller that took the pointer in its own Awake keeps it when this one goes later.
    if (instance == this) instance = nullptr;
}

void ZovSceneController::StartZovInNewScene() {
    ZovBehaviour* zov = ZovBehaviour::instance;
    if (!zov) {
        Log::Warning("StartZovInNewScene: this scene has no enemy");
        return;
    }
    zov->gameObject().SetActive(true);
    zov->ResetZov();
    // Set after ResetZov, so the start zone stands whatever the reset leaves behind.
    zov->currentZone = startZone;
    if (!startPositions.empty()) zov->Teleport(RandomStartPosition());
}

void ZovSceneController::PrepareZovForChangeScene() {
    // The zones go with the closing scene.
    zones.clear();
    if (ZovBehaviour::instance) ZovBehaviour::instance->Park();
}

void ZovSceneController::AddZone(WayPointsZoneBehaviour& zone) { zones.emplace_back(zone); }

WayPointsZoneBehaviour* ZovSceneController::Draw(const std::vector<Ref<WayPointsZoneBehaviour>>& from) const {
    // Null without an enemy or a current zone: then no zone is left out as his own.
    WayPointsZoneBehaviour* own = ZovBehaviour::instance ? ZovBehaviour::instance->currentZone.get() : nullptr;
    std::vector<WayPointsZoneBehaviour*> candidates;
    for (const Ref<WayPointsZoneBehaviour>& zone : from)
        if (zone && zone.get() != own && zone->IsAccesible()) candidates.push_back(zone.get());
    if (candidates.empty()) return own;
    // Relies on an exclusive upper bound: three candidates need indices 0 to 2.
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

WayPointsZoneBehaviour* ZovSceneController::GetRandomZone() const { return Draw(zones); }

WayPointsZoneBehaviour* ZovSceneController::GetRandomZoneConnection(WayPointsZoneBehaviour* zone) const {
    // An empty list leaves no candidates, so this gives the enemy's own zone, or null without an
    // enemy.
    if (!zone) return Draw({});
    return Draw(zone->connectedZones);
}

bool ZovSceneController::AreConnectedZones(const WayPointsZoneBehaviour& zone1, const WayPointsZoneBehaviour& zone2) {
    // Reads zone1's list alone: A listing B does not connect B to A.
    for (const Ref<WayPointsZoneBehaviour>& zone : zone1.connectedZones)
        if (zone.get() == &zone2) return true;
    return false;
}

Vector3 ZovSceneController::RandomStartPosition() const {
    std::vector<Transform*> points;
    for (const Ref<Transform>& point : startPositions)
        if (point) points.push_back(point.get());
    // Also reached when the list holds only null references.
    if (points.empty()) return ZovBehaviour::instance ? ZovBehaviour::instance->position() : transform().position();
    return points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))]->position();
}
