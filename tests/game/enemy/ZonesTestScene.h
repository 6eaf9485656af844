/*
 * Adds a fixed JSON scene to the running player test scene and lets tests look its objects up by
 * name. Set-up runs the player scene's own first, loads the document into the active scene and
 * steps two frames, so the zones have started before a test body reads them. Tests then change
 * doors and puzzles directly or walk the player, and ask the zones or PlayerZones for the outcome.
 */
#pragma once
// The player test map with a set of patrol zones laid over it (see kZonesDocument): a yard zone
// around the player's start, an enabling zone on the grass to the east with a gap between the two,
// and one zone of each locking kind (off the walking lanes) with three locked doors, a hatch and the
// crane puzzle to open them.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/serialize/SceneLoader.h"
#include "src/enemy/WayPoints.h"
#include "tests/game/player/PlayerTestScene.h"

// The yard's trigger spans x -6 to 0 and z -9 to -3, the enabling zone's x 6 to 14 and z -9 to -1,
// which leaves a gap six units wide. Tests rely on these edges for their walking times, so moving
// a box means adjusting them. The locking zones have no collider and cannot become the player's
// zone by walking.
inline constexpr const char* kZonesDocument = R"({"objects": [
  {"id": "zone_yard", "layer": "Ignore Raycast", "position": [-3, 1.5, -6],
   "shape": {"box": [6, 3, 6], "material": "wood_dark"},
   "collider": {"box": [6, 3, 6], "isTrigger": true},
   "components": [{"type": "WayPointsZoneBehaviour", "connectedZones": ["@zone_enable"], "seeConnectedZones": true}]},
  {"id": "wp_yard_look", "parent": "zone_yard", "position": [1, -1, 0],
   "components": [{"type": "WaypointBehaviour", "state": "LOOKING_AROUND"}]},
  {"id": "wp_yard_sleep", "parent": "zone_yard", "position": [-1, -1, 0],
   "components": [{"type": "WaypointBehaviour", "state": "SLEEP"}]},
  {"id": "wp_stray", "position": [0, 0, 0], "components": [{"type": "WaypointBehaviour"}]},
  {"id": "zone_enable", "layer": "Ignore Raycast", "position": [10, 1.5, -5],
   "collider": {"box": [8, 3, 8], "isTrigger": true},
   "components": [{"type": "WayPointsZoneEnableZov", "door": "@door_a", "connectedZones": ["@zone_yard"]}]},
  {"id": "door_a", "position": [-20, 0, 20], "components": [{"type": "Door", "startingState": "CLOSED_WITH_KEY"}]},
  {"id": "door_b", "position": [-21, 0, 20], "components": [{"type": "Door", "startingState": "CLOSED_WITH_KEY"}]},
  {"id": "door_c", "position": [-22, 0, 20], "components": [{"type": "Door", "startingState": "CLOSED_WITH_KEY"}]},
  {"id": "hatch", "position": [-23, 0, 20], "components": [{"type": "Door", "startingState": "CLOSED"}]},
  {"id": "puzzles", "components": [{"type": "PuzlesManager", "puzles": [{"puzleName": "ACTIVAR_GRUA"}]}]},
  {"id": "zone_start", "position": [-20, 0, 30], "components": [{"type": "WayPointsStartRoomZone"}]},
  {"id": "zone_locked", "position": [-21, 0, 30], "components": [{"type": "WayPointsZoneLocked", "door": "@door_a"}]},
  {"id": "zone_secretary", "position": [-22, 0, 30],
   "components": [{"type": "WayPointsZoneSecretary", "door": "@door_a"}]},
  {"id": "zone_store", "position": [-23, 0, 30],
   "components": [{"type": "WayPointsZoneStore", "door": "@door_a", "door2": "@door_b", "door3": "@door_c"}]},
  {"id": "zone_hatch", "position": [-24, 0, 30],
   "components": [{"type": "WayPointsZoneLockedByCompuerta", "door": "@hatch"}]},
  {"id": "zone_works", "position": [-25, 0, 30], "components": [{"type": "WayPointsZoneLockedByObras"}]}
]})";

class ZonesTestScene : public PlayerTestScene {
protected:
    void SetUp() override {
        PlayerTestScene::SetUp();
        // A fatal failure in the base set-up only returns from that function; without this check
        // the loading would go on over a half-built scene.
        if (HasFatalFailure()) return;
        const engine::LoadResult loaded = engine::SceneLoader::LoadDocument(
            nlohmann::json::parse(kZonesDocument), "scenes/zones_test.json", *engine::SceneManager::GetActiveScene());
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
        // Lets the loaded components start; the tests on hidden meshes and joined waypoints read
        // what that start leaves behind.
        host->Step(2);
    }

    // Finds any component by its object's name, doors and hatch included, when T is given. The
    // object must be loaded and carry a T, because the result is a reference.
    template <class T = WayPointsZoneBehaviour>
    T& Zone(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        T* zone = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(zone, nullptr) << name;
        return *zone;
    }
    // No current zone gives an empty string, so a comparison with a name fails with a readable
    // message.
    std::string PlayerZoneName() {
        WayPointsZoneBehaviour* zone = PlayerZones::currentZone();
        return zone ? zone->gameObject().name() : std::string();
    }
};
