/*
 * Builds one running scene per test from two layers: the base fixture brings up the player map,
 * then the enemy's objects are loaded into that same active scene and a navigation mesh covering
 * both is attached. The enemy document is read twice, once to create the live objects and once as
 * input to the bake, so the mesh matches what stands in the scene. The accessors dereference
 * global instances and are usable only after SetUp has passed. A test normally calls StartZov to
 * place the enemy, then Wait to let frames run.
 */
#pragma once
// The player test map with the enemy on it: a bare enemy body (capsule, eyes, catch camera points) on
// the hard floor south of the player's start, two patrol zones (the hard floor and the grass), a
// sight-blocking wall, a closed and a locked door, and the enemy's placement. The navigation mesh is
// baked from the map and these objects once per test program.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSettings.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/bake/NavBaker.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneLoader.h"
#include "src/core/GameState.h"
#include "src/enemy/WayPoints.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/enemy/ZovSceneController.h"
#include "tests/game/player/PlayerTestScene.h"

// Waypoints are placed relative to their zone: wp_grass_b at [2, -1.5, 2] under zone_grass at [10,
// 1.5, -5] ends up at [12, 0, -3], on the floor. Tests look objects up by these names and rely on
// the waypoint states, so moving or renaming one changes their results.
inline constexpr const char* kEnemyDocument = R"({"objects": [
  {"id": "zone_hard", "layer": "Ignore Raycast", "position": [0, 1.5, -5.5],
   "collider": {"box": [10, 3, 9], "isTrigger": true},
   "components": [{"type": "WayPointsZoneBehaviour", "connectedZones": ["@zone_grass"]}]},
  {"id": "wp_hard_west", "parent": "zone_hard", "position": [-3.5, -1.5, -3],
   "components": [{"type": "WaypointBehaviour"}]},
  {"id": "wp_hard_east", "parent": "zone_hard", "position": [3.5, -1.5, -3],
   "components": [{"type": "WaypointBehaviour", "state": "LOOKING_AROUND"}]},
  {"id": "zone_grass", "layer": "Ignore Raycast", "position": [10, 1.5, -5],
   "collider": {"box": [9.5, 3, 9.5], "isTrigger": true},
   "components": [{"type": "WayPointsZoneBehaviour", "connectedZones": ["@zone_hard"]}]},
  {"id": "wp_grass_a", "parent": "zone_grass", "position": [-2, -1.5, -2], "components": [{"type": "WaypointBehaviour"}]},
  {"id": "wp_grass_b", "parent": "zone_grass", "position": [2, -1.5, 2], "components": [{"type": "WaypointBehaviour", "state": "SLEEP"}]},
  {"id": "zone_start_room", "layer": "Ignore Raycast", "position": [-10, 1.5, -6],
   "collider": {"box": [9, 3, 7], "isTrigger": true}, "components": [{"type": "WayPointsStartRoomZone"}]},
  {"id": "sight_wall", "position": [-3, 1, -6], "shape": {"box": [3, 2, 0.2], "material": "concrete"},
   "collider": {"box": [3, 2, 0.2]}},
  {"id": "zov_placement", "components": [{"type": "ZovSceneController", "startPositions": ["@zov_start"], "startZone": "@zone_hard"}]},
  {"id": "zov_start", "position": [0, 0, -8]},
  {"id": "zov", "name": "Zov", "tag": "Zov", "layer": "Zov", "position": [0, 0, -8],
   "components": [
     {"type": "ZovAI"},
     {"type": "CharacterController", "height": 1.55, "radius": 0.25, "center": [0, 0.75, 0], "stepOffset": 0.3, "skinWidth": 0.04},
     {"type": "ZovBehaviour", "eyesTrans": "@zov_eyes", "cameraPositionCatchPlayer": "@zov_cam",
      "cameraPositionCatchPlayerCrouch": "@zov_cam_crouch", "layersToCheckifSeePlayer": 2305, "layersToCheckDoors": 257}]},
  {"id": "zov_eyes", "parent": "zov", "position": [0, 1.45, 0.1]},
  {"id": "zov_cam", "parent": "zov", "position": [0, 1.45, 0.7], "euler": [0, 180, 0]},
  {"id": "zov_cam_crouch", "parent": "zov", "position": [0, 0.7, 0.7], "euler": [0, 180, 0]}
]})";

class EnemyTestScene : public PlayerTestScene {
protected:
    void SetUp() override {
        PlayerTestScene::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp, so without this check
        // the code below would run on a scene that may not exist.
        if (HasFatalFailure()) return;
        previousState_ = GameState::current;
        // The fixture's own state steps in only when none is current; the mode is then written to
        // whichever one is in use, before the enemy's objects load.
        if (!GameState::current) GameState::current = &state_;
        GameState::current->selectedGameMode = static_cast<int>(mode);
        engine::Scene& scene = *engine::SceneManager::GetActiveScene();
        const engine::LoadResult loaded =
            engine::SceneLoader::LoadDocument(nlohmann::json::parse(kEnemyDocument), "scenes/enemy_fixture.json", scene);
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
        // Each scene receives its own NavMesh built from the shared baked data, so the costly bake
        // is not repeated for every test.
        engine::Navigation::Get().SetMesh(scene, std::make_unique<engine::NavMesh>(Mesh()));
        host->Step(2);
        ASSERT_NE(ZovBehaviour::instance, nullptr);
        ASSERT_NE(ZovSceneController::instance, nullptr);
    }

    void TearDown() override {
        // The scene goes down first, while the game state is still in place; the old pointer then
        // comes back before state_ dies with the fixture and would leave it dangling.
        PlayerTestScene::TearDown();
        GameState::current = previousState_;
    }

    // The map and the enemy's objects baked with the game's own settings.
    static const engine::NavMeshData& Mesh() {
        // The lambda returns a value, which rules out ASSERT macros, so failures are recorded with
        // EXPECT and the bake carries on. It runs on the first call only, and later tests reuse
        // its result.
        static const engine::NavMeshData data = [] {
            nlohmann::json scene, settingsJson;
            std::string error;
            EXPECT_TRUE(engine::JsonFile::Read(std::string(MORLATCH_CONTENT_DIR) + "/scenes/player_test.json", scene, error)) << error;
            EXPECT_TRUE(engine::JsonFile::Read(std::string(MORLATCH_CONTENT_DIR) + "/nav/settings.json", settingsJson, error)) << error;
            engine::NavSettings settings;
            EXPECT_TRUE(engine::NavSettings::FromJson(settingsJson, settings, error)) << error;
            const nlohmann::json enemy = nlohmann::json::parse(kEnemyDocument);
            for (const auto& object : enemy["objects"]) scene["objects"].push_back(object);
            engine::NavBakeResult baked = engine::NavBaker::Bake(scene, settings, "scenes/enemy_fixture.json");
            EXPECT_TRUE(baked.ok) << baked.error;
            return baked.data;
        }();
        return data;
    }

    ZovBehaviour& zov() { return *ZovBehaviour::instance; }
    engine::Vector3 zovPosition() { return zov().position(); }

    // Starts the enemy as a scene start does, then puts him at `at` facing `yaw` degrees.
    void StartZov(engine::Vector3 at, float yaw = 0.f) {
        // This call puts him at a start point, so the teleport has to follow it.
        ZovSceneController::instance->StartZovInNewScene();
        zov().Teleport(at);
        zov().transform().SetRotation(engine::Quaternion::Euler(0.f, yaw, 0.f));
        // Physics queries made before the next frame then find him at the new pose.
        engine::Physics::SyncTransforms();
    }

    // Lets `seconds` of game time pass.
    void Wait(float seconds) { host->Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    GameMode mode = GameMode::NORMAL;  // a fixture may change it before SetUp

private:
    GameState state_;
    GameState* previousState_ = nullptr;
};
