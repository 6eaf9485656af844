// The neighbourhood's navigation, checked on the map a new game opens: every place the enemy patrols,
// every place an item starts and every spot the enemy walks to when he searches a hiding place must lie
// on the baked mesh and be reachable, or the enemy stalls and the player meets an item he cannot reach.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "src/enemy/WayPoints.h"
#include "src/enemy/ZovSceneController.h"
#include "src/items/Doors.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/UseAnimationAction.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerSceneController.h"
#include "src/items/VanSceneBehaviour.h"
#include "src/core/Gameplay.h"
#include "src/flow/GamePlayController.h"

using namespace engine;

namespace {

struct Place {
    std::string what;
    Vector3 at;
    std::string zone;  // the patrol zone of a waypoint, "" for the other places
};

// The house's own zones: behind its doors, seen from the yard.
const std::set<std::string> kIndoorZones = {"zone_start", "zone_landing", "zone_house"};

class BarrioMap : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        const ScriptResult started = host->Run(
            "returning-player\nwait 12\nexpect-scene 2\nslide-age 1 30 0\nclick age_clickagree\n"
            "click playsettings_clickopen\nclick playsettings_clickplay\nwait 6.2\nexpect-scene 3");
        ASSERT_TRUE(started.passed()) << started.message;
        ASSERT_NE(Navigation::Get().ActiveMesh(), nullptr) << Navigation::Get().ActiveError();
        ASSERT_NE(PlayerSceneController::instance, nullptr);
        ASSERT_TRUE(PlayerSceneController::instance->startPosition);
    }
    void TearDown() override { host.reset(); }

    Vector3 PlayerStart() const { return PlayerSceneController::instance->startPosition->position(); }

    // Where the descent down the rope leaves the player's feet in the yard (its end point is his eyes).
    Vector3 RopeFoot() {
        const auto actions = host->world().FindObjectsOfType<UseAnimationAction>(true);
        EXPECT_EQ(actions.size(), 1u) << "one climb, from the start room's window";
        if (actions.empty() || !actions[0]->forwardAnimation.endPoint || !PlayerController::instance) return PlayerStart();
        return actions[0]->forwardAnimation.endPoint->position() -
               Vector3::up() * PlayerController::instance->distanceBetweenEyesAndFeet;
    }

    // The places the map must keep reachable: the first items' start places (as the catalogue put
    // the items there for this game), every waypoint, every hiding place's search spot and the van's
    // back, where the map is put in.
    std::vector<Place> Places() {
        std::vector<Place> places;
        for (PuzleItemName name : {PuzleItemName::ROPE, PuzleItemName::MAP, PuzleItemName::TIRACHINAS}) {
            PuzleItemData* data = InteractableItemsManager::instance->GetPuzleItemData(name);
            PuzleItemBehaviour* item = InteractableItemsManager::instance->GetPuzleItem(name);
            EXPECT_TRUE(data && data->sceneLocation && data->sceneLocation->scene == GameScene::BARRIO)
                << ToString(name) << " starts in the neighbourhood";
            if (item) places.push_back({ToString(name), item->transform().position(), ""});
        }
        for (WaypointBehaviour* waypoint : host->world().FindObjectsOfType<WaypointBehaviour>(true)) {
            const GameObject* zone = waypoint->gameObject().parentObject();
            places.push_back({waypoint->gameObject().name(), waypoint->transform().position(), zone ? zone->name() : ""});
        }
        for (HiddingPlaceBehaviour* hide : host->world().FindObjectsOfType<HiddingPlaceBehaviour>(true)) {
            EXPECT_TRUE(hide->enemiePositionToDiscover) << hide->gameObject().name();
            if (hide->enemiePositionToDiscover)
                places.push_back({hide->gameObject().name(), hide->enemiePositionToDiscover->position(), ""});
        }
        for (VanSceneBehaviour* van : host->world().FindObjectsOfType<VanSceneBehaviour>(true))
            if (van->playerStartPosition) places.push_back({"van", van->playerStartPosition->position(), ""});
        return places;
    }

    // The enemy opens whatever door stands in his way: swing every one of them open.
    void OpenEveryDoor() {
        for (Door* door : host->world().FindObjectsOfType<Door>()) door->Open();
        host->StepSeconds(1.5f);
        for (Door* door : host->world().FindObjectsOfType<Door>())
            EXPECT_EQ(door->state, ContainerState::OPENED) << door->gameObject().name();
    }

    // A complete path that ends on the place itself: within arm's reach across (an item on a table), a step up or down.
    void ExpectReachable(Vector3 from, const Place& place, const char* start) {
        const NavPath path = Navigation::Get().FindPath(from, place.at);
        EXPECT_TRUE(path.complete()) << place.what << " from the " << start << ": " << path.error;
        const float across = std::hypot(path.end.x - place.at.x, path.end.z - place.at.z);
        EXPECT_LT(across, 1.0f) << place.what << " lies off the mesh";
        EXPECT_LT(std::fabs(path.end.y - place.at.y), 0.8f) << place.what << " lies off the mesh's floor";
    }

    std::unique_ptr<HeadlessHost> host;
};

// The enemy's view: with the doors opened, the start room, the house, the yard and the street are one
// walkable whole.
TEST_F(BarrioMap, EveryPlaceIsReachableFromThePlayersStartThroughTheHouse) {
    OpenEveryDoor();
    const std::vector<Place> places = Places();
    std::set<std::string> zones;
    for (const Place& place : places) {
        ExpectReachable(PlayerStart(), place, "player's start");
        if (!place.zone.empty()) zones.insert(place.zone);
    }
    for (const char* zone : {"zone_start", "zone_yard", "zone_street", "zone_van"})
        EXPECT_TRUE(zones.count(zone)) << "no waypoint of " << zone;
}

// The player's way: down the rope and out to the van and round the yard without opening a door.
TEST_F(BarrioMap, TheYardTheStreetAndTheVanAreReachableFromTheRopesFootWithTheDoorsShut) {
    const Vector3 foot = RopeFoot();
    EXPECT_LT(foot.y, 1.f) << "the rope ends on the ground";
    int outdoor = 0;
    for (const Place& place : Places()) {
        if (kIndoorZones.count(place.zone) || place.what == "ROPE") continue;
        ExpectReachable(foot, place, "rope's foot");
        ++outdoor;
    }
    EXPECT_GT(outdoor, 0);
}

// The slingshot left lying in the neighbourhood at the first departure waits on the warehouse yard's
// workbench, where the player can walk up to it (its second catalogue place).
TEST_F(BarrioMap, AnUnheldSlingshotWaitsOnTheWarehouseWorkbench) {
    auto* gameplay = dynamic_cast<GamePlayController*>(Gameplay::instance);
    ASSERT_NE(gameplay, nullptr);
    gameplay->OnNewLocationSelected(GameScene::ALMACEN);
    host->StepSeconds(8.f);
    ASSERT_NE(host->world().activeScene(), nullptr);
    ASSERT_EQ(host->world().activeScene()->name(), "ALMACEN");
    PuzleItemBehaviour* slingshot = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::TIRACHINAS);
    ASSERT_NE(slingshot, nullptr);
    EXPECT_TRUE(slingshot->gameObject().activeInHierarchy());
    GameObject* bench = GameObject::Find("holder_slingshot_workbench");
    ASSERT_NE(bench, nullptr);
    EXPECT_LT((slingshot->transform().position() - bench->transform().position()).magnitude(), 0.3f);
    ASSERT_NE(Navigation::Get().ActiveMesh(), nullptr) << Navigation::Get().ActiveError();
    ASSERT_NE(PlayerSceneController::instance, nullptr);
    ExpectReachable(PlayerSceneController::instance->startPosition->position(),
                    {"TIRACHINAS", slingshot->transform().position(), ""}, "warehouse start");
}

// The start room is locked: while its door is shut no path leads out of it, so the enemy cannot walk
// through the closed door and the player's only way out is the window.
TEST_F(BarrioMap, TheShutStartRoomDoorClosesTheRoomOnTheMesh) {
    const NavPath out = Navigation::Get().FindPath(PlayerStart(), RopeFoot());
    EXPECT_FALSE(out.complete()) << "a way out of the locked room past its shut door";
    const NavPath within = Navigation::Get().FindPath(PlayerStart(), GameObject::Find("zone_start_wp0")->transform().position());
    EXPECT_TRUE(within.complete()) << within.error;
}

// The enemy appears where the player cannot see it happen: outside the locked room, out of sight of
// the van's back (where the player arrives and leaves) and of the rope's foot (where he lands).
TEST_F(BarrioMap, TheEnemyStartsOutsideTheStartRoomAndOutOfSight) {
    ASSERT_NE(ZovSceneController::instance, nullptr);
    const auto vans = host->world().FindObjectsOfType<VanSceneBehaviour>(true);
    ASSERT_EQ(vans.size(), 1u);
    ASSERT_TRUE(vans[0]->playerStartPosition);
    const Vector3 eye{0, 1.6f, 0};
    const struct {
        const char* name;
        Vector3 at;
    } viewpoints[] = {{"van", vans[0]->playerStartPosition->position()}, {"rope's foot", RopeFoot()}};
    ASSERT_FALSE(ZovSceneController::instance->startPositions.empty());
    for (const Ref<Transform>& start : ZovSceneController::instance->startPositions) {
        ASSERT_TRUE(start);
        const std::string name = start->gameObject().name();
        EXPECT_FALSE(Navigation::Get().FindPath(PlayerStart(), start->position()).complete())
            << name << " lies in the locked start room";
        ExpectReachable(RopeFoot(), {name, start->position(), ""}, "rope's foot");
        for (const auto& view : viewpoints) {
            const Vector3 from = view.at + eye;
            const Vector3 toStart = start->position() + eye - from;
            RaycastHit hit;
            const bool blocked = Physics::Raycast(from, toStart.normalized(), hit, toStart.magnitude(),
                                                  Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
            EXPECT_TRUE(blocked && hit.distance < toStart.magnitude() - 1.f) << name << " is in sight of the " << view.name;
        }
    }
}

// A player's first minutes, through the on-screen controls: the window is in reach from where he
// wakes, the room's door is locked, and the rope lies under the bed's edge where a crouching player
// reaches it.
TEST_F(BarrioMap, TheStartRoomGivesTheRopeAndTheWindowButNotTheDoor) {
    const ScriptResult played = host->Run(
        "lookat room_window 2\n"
        "expect interactableText Window\n"
        "click interact_clickbutton\n"
        "wait 0.5\n"
        "expect completed.OPEN_START_ROOM_WINDOW true\n"
        "wait 7\n"
        "goto door_start_room\n"
        "lookat door_start_room\n"
        "click interact_clickbutton\n"
        "wait 0.3\n"
        "expect message \"It's locked. I need the key.\"\n"
        "wait 1\n"
        "expect playerX < 3\n"
        "click crawl_clickbutton\n"
        "wait 0.6\n"
        "goto holder_rope\n"
        "lookat PuzleItem_Rope\n"
        "click interact_clickbutton\n"
        "wait 0.5\n"
        "expect heldItem ROPE");
    EXPECT_TRUE(played.passed()) << played.message;
}

// The neighbourhood's part of the game, played through the on-screen controls by a returning player:
// the window's cut scene, the rope under the bed, down the rope into the yard, the map by the dog
// house, the map put in the van and read there, and the van away to the cafeteria.
TEST_F(BarrioMap, FromTheWindowDownTheRopeToTheVansMap) {
    const ScriptResult played = host->Run(
        "lookat room_window 2\n"
        "click interact_clickbutton\n"
        "wait 9\n"
        "expect completed.OPEN_START_ROOM_WINDOW true\n"
        "expect active.rope_puzle_action true\n"
        "expect canMove true\n"
        "click crawl_clickbutton\n"
        "wait 0.6\n"
        "goto holder_rope\n"
        "lookat PuzleItem_Rope\n"
        "click interact_clickbutton\n"
        "wait 0.5\n"
        "expect heldItem ROPE\n"
        "click crawl_clickbutton\n"
        "wait 0.6\n"
        "goto rope_in_eyes\n"
        "lookat rope_puzle_action\n"
        "click interact_clickbutton\n"
        "wait 1\n"
        "expect completed.PLACE_ROPE true\n"
        "expect active.rope_used true\n"
        "lookat jump_window_action\n"
        "click interact_clickbutton\n"
        "wait 5\n"
        "expect playerY < 1\n"
        "expect playerX < -1.2\n"
        "expect canMove true\n"
        "goto holder_map\n"
        "click crawl_clickbutton\n"
        "wait 0.6\n"
        "lookat PuzleItem_Map\n"
        "click interact_clickbutton\n"
        "wait 0.5\n"
        "expect heldItem MAP\n"
        "click crawl_clickbutton\n"
        "wait 0.6\n"
        "goto use_map_action\n"
        "lookat use_map_action\n"
        "click interact_clickbutton\n"
        "wait 1\n"
        "expect completed.PLACE_MAP true\n"
        "goto van_map\n"
        "lookat van_map\n"
        "click interact_clickbutton\n"
        "wait 1\n"
        "expect mapWindowOpen true\n"
        "drag-maps -400 0.5\n"
        "wait 0.5\n"
        "click mapselection_clickitem_cafeteria\n"
        "expect-log Map selected: CAFETERIA\n"
        "wait 7.5\n"
        "expect-scene 5");
    EXPECT_TRUE(played.passed()) << played.message;
}

}  // namespace
