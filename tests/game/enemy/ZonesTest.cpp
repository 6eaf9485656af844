// Patrol zones: the player's zone as the body walks through the volumes, the waypoints a zone hands
// the enemy, and which zones are closed to it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Probes.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "src/core/GameState.h"
#include "src/items/ContainerBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "tests/game/enemy/ZonesTestScene.h"

using namespace engine;

namespace {

class Zones : public ZonesTestScene {};

// The walk runs east along z = -8, a line that crosses both trigger volumes: the yard ends at x =
// 0 and the enabling zone begins at x = 6. Entering a volume changes the player's zone; leaving
// one does not.
TEST_F(Zones, ThePlayersZoneIsTheLastOneWalkedInto) {
    Place({-3.f, 0.65f, -8.f}, 90.f);
    EXPECT_EQ(PlayerZoneName(), "zone_yard");
    Run("expect playerZone zone_yard");

    // Out of the yard into the gap: leaving a volume does not forget it.
    Run("joystick 0 1 1.2");
    // Half a unit past the yard's edge and half a unit short of the next volume, so the name read
    // here is a remembered one.
    ASSERT_GT(position().x, 0.5f);
    ASSERT_LT(position().x, 5.5f);
    EXPECT_EQ(PlayerZoneName(), "zone_yard");

    Run("joystick 0 1 1.5");
    ASSERT_GT(position().x, 6.5f);
    EXPECT_EQ(PlayerZoneName(), "zone_enable");
    Run("expect playerZone zone_enable");

    // And back west into the yard.
    look().desiredX = -90.f;
    // Walking forward follows the look, so these frames let it come round to the west before the
    // stick is pushed.
    host->Step(30);
    Run("joystick 0 1 2.5");
    ASSERT_LT(position().x, -0.5f);
    EXPECT_EQ(PlayerZoneName(), "zone_yard");
}

// The document sets seeConnectedZones to true and gives the yard a visible shape, so the false
// flag and the disabled renderer come from the zone's own start during the set-up frames.
TEST_F(Zones, AZoneHidesItsMeshAndItsEditingLinesAtStart) {
    WayPointsZoneBehaviour& yard = Zone("zone_yard");
    EXPECT_FALSE(yard.seeConnectedZones);
    ASSERT_NE(yard.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_FALSE(yard.GetComponent<MeshRenderer>()->enabled());
    ASSERT_EQ(yard.connectedZones.size(), 1u);
    // The yard's reference names an object that comes later in the document, so this also covers a
    // forward reference.
    EXPECT_EQ(yard.connectedZones[0].get(), &Zone("zone_enable"));
}

// wp_stray has no parent and must turn up in neither list. Keying by name keeps the comparison
// independent of the order in which the waypoints joined.
TEST_F(Zones, WaypointsJoinTheZoneOfTheirParentOnly) {
    WayPointsZoneBehaviour& yard = Zone("zone_yard");
    std::map<std::string, ZovState> states;
    for (const auto& wp : yard.wps) states[wp->gameObject().name()] = wp->state;
    EXPECT_EQ(states, (std::map<std::string, ZovState>{{"wp_yard_look", ZovState::LOOKING_AROUND},
                                                       {"wp_yard_sleep", ZovState::SLEEP}}));
    EXPECT_TRUE(Zone("zone_enable").wps.empty());
}

// The enabling zone switches the enemy on at the player's first entry, never during the tutorial.
struct EnableCase {
    const char* name;
    bool tutorial;
    bool enables;
};

class EnableZov : public ZonesTestScene, public ::testing::WithParamInterface<EnableCase> {};

// Both cases end with the player registered in the zone; only the switch differs. With the
// tutorial on, the entry counts for the player's zone but leaves zovEnabled false.
TEST_P(EnableZov, FirstEntryOutsideTheTutorial) {
    const EnableCase& c = GetParam();
    GameState state;
    state.tutorialEnabled = c.tutorial;
    // The state lives on this function's stack while GameState::current is shared, so the previous
    // pointer is kept and put back before the function returns.
    GameState* const previous = GameState::current;
    GameState::current = &state;
    auto& zone = Zone<WayPointsZoneEnableZov>("zone_enable");
    EXPECT_FALSE(zone.zovEnabled);
    Place({-3.f, 0.65f, -8.f}, 90.f);
    // The same 1.2 and 1.5 seconds as the two eastward walks of the first test, taken in one go:
    // enough to pass x = 6.
    Run("joystick 0 1 2.7");
    EXPECT_EQ(PlayerZoneName(), "zone_enable");
    EXPECT_EQ(zone.zovEnabled, c.enables);
    GameState::current = previous;
}

INSTANTIATE_TEST_SUITE_P(Zones, EnableZov,
                         ::testing::Values(EnableCase{"outside_the_tutorial", false, true},
                                           EnableCase{"during_the_tutorial", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// GetRandomWayPoint over seeded draws: never the enemy's last waypoint while another is left.
struct DrawCase {
    const char* name;
    int waypoints;
    int last;       // index of the enemy's last waypoint; -1 none, -2 one of another zone
    int destroyed;  // index of a waypoint destroyed before drawing, -1 none
    std::vector<int> drawn;  // indices drawn (about evenly); -1 the last waypoint itself, -3 nothing
};

class RandomWayPoint : public ZonesTestScene, public ::testing::WithParamInterface<DrawCase> {};

// Builds a zone of its own with the case's waypoints as children, then tallies many draws made
// with the same last waypoint. The last waypoint is passed in on each call, so one draw does not
// influence which waypoints the next may choose from.
TEST_P(RandomWayPoint, FollowsTheRules) {
    const DrawCase& c = GetParam();
    GameObject& zoneObject = GameObject::Create("draw_zone");
    auto& zone = zoneObject.AddComponent<WayPointsZoneBehaviour>();
    std::vector<WaypointBehaviour*> wps;
    for (int i = 0; i < c.waypoints; ++i)
        wps.push_back(&GameObject::Create("wp" + std::to_string(i), &zoneObject.transform())
                           .AddComponent<WaypointBehaviour>());
    // The waypoints must have joined as their components were added, with no frame run in between.
    ASSERT_EQ(zone.wps.size(), wps.size());
    WaypointBehaviour* foreign = Zone("zone_yard").wps.front().get();
    // The foreign waypoint is a real one that is missing from this zone's list, so it must neither
    // be drawn from a filled zone nor shrink the choice there.
    WaypointBehaviour* last = c.last >= 0 ? wps[c.last] : c.last == -2 ? foreign : nullptr;
    if (c.destroyed >= 0) {
        GameObject::Destroy(&wps[c.destroyed]->gameObject());
        // The step lets the destruction take effect before the draws. From here on wps still holds
        // the old address, which is compared but never followed.
        host->Step(1);
    }

    constexpr int kDraws = 3000;
    // A fixed seed makes the tally the same on every run, so the tolerance below cannot fail by
    // chance now and then.
    Random::InitState(1234);
    std::map<int, int> counts;
    for (int draw = 0; draw < kDraws; ++draw) {
        WaypointBehaviour* got = zone.GetRandomWayPoint(last);
        // The last waypoint is tallied as -1 even when it belongs to this zone: with one waypoint
        // that is also the last, the result is -1 and not 0.
        int index = got == nullptr ? -3 : -1;
        if (got && got != last)
            for (int i = 0; i < c.waypoints; ++i)
                if (got == wps[i]) index = i;
        if (got && got == last) index = -1;
        ++counts[index];
    }
    std::set<int> seen;
    for (const auto& [index, count] : counts) seen.insert(index);
    // Comparing whole sets catches both a waypoint that should not be drawn and one that never
    // was.
    EXPECT_EQ(seen, std::set<int>(c.drawn.begin(), c.drawn.end())) << c.name;
    // Three allowed waypoints expect 1000 draws each, two expect 1500 and a single outcome 3000,
    // with a margin of 150 in each case. For an even draw that is more than five standard
    // deviations.
    for (const auto& [index, count] : counts)
        EXPECT_NEAR(count, kDraws / static_cast<double>(c.drawn.size()), kDraws * 0.05) << c.name << " " << index;
}

// In destroyed_waypoint_skipped, waypoint 0 is the last and 1 is gone, which leaves 2 for every
// draw. An empty zone hands back whatever last waypoint it was given, even one of another zone,
// and nothing if there was none.
INSTANTIATE_TEST_SUITE_P(
    Zones, RandomWayPoint,
    ::testing::Values(DrawCase{"no_last_any_of_three", 3, -1, -1, {0, 1, 2}},
                      DrawCase{"never_the_last_one", 3, 1, -1, {0, 2}},
                      DrawCase{"last_of_another_zone_any", 2, -2, -1, {0, 1}},
                      DrawCase{"single_used_keeps_returning_it", 1, 0, -1, {-1}},
                      DrawCase{"single_unused_is_drawn", 1, -1, -1, {0}},
                      DrawCase{"empty_returns_the_last", 0, -2, -1, {-1}},
                      DrawCase{"empty_without_last_is_nothing", 0, -1, -1, {-3}},
                      DrawCase{"destroyed_waypoint_skipped", 3, 0, 1, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Passing no last waypoint keeps both of the yard's waypoints in play; naming one would leave a
// single choice and the same sequence for every seed. Each call reseeds first, so the order in
// which the two arguments are evaluated does not matter.
TEST_F(Zones, TheDrawsFollowTheSeed) {
    WayPointsZoneBehaviour& yard = Zone("zone_yard");
    auto sequence = [&](uint64_t seed) {
        Random::InitState(seed);
        std::vector<WaypointBehaviour*> out;
        for (int i = 0; i < 32; ++i) out.push_back(yard.GetRandomWayPoint(nullptr));
        return out;
    };
    EXPECT_EQ(sequence(7), sequence(7));
    EXPECT_NE(sequence(7), sequence(8));
}

// Which zones the enemy may use, as the doors, the hatch and the crane change.
struct AccessCase {
    const char* name;
    ContainerState doorA, doorB, doorC;
    bool hatchOpened;
    bool craneStarted;
    // Holds just the zones the case is about; a zone left out is not checked.
    std::map<std::string, bool> accessible;
};

class Accessibility : public ZonesTestScene, public ::testing::WithParamInterface<AccessCase> {};

// The locks are changed after the zones have started and the first answer is read with no frame in
// between, so IsAccesible must follow the current state of its locks.
TEST_P(Accessibility, FollowsTheLocks) {
    const AccessCase& c = GetParam();
    Zone<ContainerBehaviour>("door_a").state = c.doorA;
    Zone<ContainerBehaviour>("door_b").state = c.doorB;
    Zone<ContainerBehaviour>("door_c").state = c.doorC;
    // The hatch zone goes by interactionAvailable, not by the container state: the hatch starts
    // CLOSED, which would count as unlocked for a door, yet its zone is shut until the hatch can
    // no longer be interacted with.
    Zone<ContainerBehaviour>("hatch").interactionAvailable = !c.hatchOpened;
    ASSERT_NE(PuzlesManager::instance, nullptr);
    // Entry 0 is the only puzzle in the scene's manager, ACTIVAR_GRUA.
    if (c.craneStarted) PuzlesManager::instance->puzles.at(0).completed = true;
    // These three hold in every case. zone_enable names door_a as its door and is still accessible
    // while that door is locked.
    const std::map<std::string, bool> always{{"zone_yard", true}, {"zone_enable", true}, {"zone_start", false}};
    for (const auto& expected : {always, c.accessible})
        for (const auto& [zone, accessible] : expected) {
            EXPECT_EQ(Zone(zone.c_str()).IsAccesible(), accessible) << c.name << ": " << zone;
            // Asks the same question through the script probe, so the probe and the method cannot
            // drift apart.
            Run("expect zoneAccessible." + zone + (accessible ? " true" : " false"));
        }
}

constexpr ContainerState kLocked = ContainerState::CLOSED_WITH_KEY;
// Closed without a key counts as unlocked: the door need not stand open for its zone to be
// accessible.
constexpr ContainerState kClosed = ContainerState::CLOSED;
constexpr ContainerState kOpened = ContainerState::OPENED;

// The store opens by any one of its three doors, and a case tries each alone: the first and third
// merely unlocked, the second standing open. The locked and secretary zones follow door_a only, so
// they stay shut when another door gives way.
INSTANTIATE_TEST_SUITE_P(
    Zones, Accessibility,
    ::testing::Values(
        AccessCase{"everything_locked", kLocked, kLocked, kLocked, false, false,
                   {{"zone_locked", false}, {"zone_secretary", false}, {"zone_store", false},
                    {"zone_hatch", false}, {"zone_works", false}}},
        AccessCase{"first_door_unlocked", kClosed, kLocked, kLocked, false, false,
                   {{"zone_locked", true}, {"zone_secretary", true}, {"zone_store", true}}},
        AccessCase{"store_by_its_third_door", kLocked, kLocked, kClosed, false, false,
                   {{"zone_locked", false}, {"zone_secretary", false}, {"zone_store", true}}},
        AccessCase{"store_by_an_open_second_door", kLocked, kOpened, kLocked, false, false,
                   {{"zone_locked", false}, {"zone_store", true}}},
        AccessCase{"hatch_opened", kLocked, kLocked, kLocked, true, false,
                   {{"zone_hatch", true}, {"zone_works", false}, {"zone_store", false}}},
        AccessCase{"crane_started", kLocked, kLocked, kLocked, false, true,
                   {{"zone_works", true}, {"zone_hatch", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A zone with no door still loads without error; the complaint comes when it starts, and it then
// counts as accessible instead of shutting the enemy out.
TEST_F(Zones, AZoneWithoutItsDoorIsOpenAndSaysSo) {
    const LoadResult loaded = SceneLoader::LoadDocument(
        nlohmann::json::parse(R"({"objects": [{"id": "zone_bare", "components": [{"type": "WayPointsZoneLocked"}]}]})"),
        "scenes/zones_bare.json", *SceneManager::GetActiveScene());
    ASSERT_TRUE(loaded.ok);
    host->Step(1);  // the zone starts
    Run("expect-log patrol zone 'zone_bare' has no door");
    EXPECT_TRUE(Zone("zone_bare").IsAccesible());
}

}  // namespace
