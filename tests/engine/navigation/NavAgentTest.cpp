/*
 * Runs NavAgent, NavmeshCut and the path queries in a small world that the tests step by hand at a
 * fixed frame time. Each test puts a navmesh under a scene, creates an agent, sets its destination
 * and steps until a condition holds or the simulated time runs out. Planning, walking and link
 * crossing happen inside those steps, so a change to a destination, cut or object is judged after
 * stepping again. RecordingAgent stores the agent's callbacks, which lets tests count plans and
 * arrivals. The later tests add a loaded scene with a CharacterController and cuts in different
 * poses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NavFixtures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/core/Probes.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/serialize/SceneLoader.h"

using namespace engine;
using navtest::BakeFixture;

namespace {

constexpr float kFrame = 1.f / 60.f;

// An agent that keeps what it was told.
class RecordingAgent : public NavAgent {
public:
    // One entry per finished plan, failed or not, so its size counts plans and its last entry is
    // the current state.
    std::vector<NavPathStatus> paths;
    // Where the agent stood at the moment of each arrival; the size is the number of arrivals.
    std::vector<Vector3> reachedAt;
    // Grows only with invalid paths, so its indices do not line up with those of paths.
    std::vector<std::string> errors;

protected:
    void OnPathComplete(const NavPath& path) override {
        paths.push_back(path.status);
        if (!path.valid()) errors.push_back(path.error);
    }
    void OnTargetReached() override { reachedAt.push_back(position()); }
};

// Climbs by itself: stands still for a few frames, then is at the far end.
class ClimbingAgent : public RecordingAgent {
public:
    int climbs = 0;
    Vector3 climbedFrom, climbedTo;

protected:
    // Runs as a coroutine in place of the built-in crossing. The agent counts as crossing until it
    // finishes, and the override has to move the object to the far end itself.
    Routine TraverseOffMeshLink(NavLinkTraversal link) override {
        ++climbs;
        climbedFrom = link.start;
        climbedTo = link.end;
        // Each pass gives control back to the world for one frame, so the crossing lasts ten
        // frames without blocking the step loop.
        for (int i = 0; i < 10; ++i) co_await NextFrame();
        transform().SetPosition(link.end);
    }
};

class NavAgentTest : public ::testing::Test {
protected:
    // The clock is reached through static calls and not through world_, so it is reset for each
    // test. The scene must be active before objects are made, because GameObject::Create takes no
    // scene.
    void SetUp() override {
        Time::Reset();
        scene_ = &world_.CreateScene("fixture", -1);
        world_.SetActiveScene(scene_);
    }
    // Attaches the mesh to the fixture's scene. A test that activates another scene has to provide
    // a mesh for that one itself.
    NavMesh& UseFixture(const std::string& name) { return Navigation::Get().SetMesh(*scene_, BakeFixture(name)); }
    template <class T = RecordingAgent>
    T& MakeAgent(Vector3 at, float speed = 3.f) {
        // The name matters: probes look the agent up as "navPath.agent" and "navReached.agent".
        // The position is set before the component is added, so the agent starts out where the
        // test wants it.
        GameObject& body = GameObject::Create("agent");
        body.transform().SetPosition(at);
        T& agent = body.AddComponent<T>();
        agent.maxSpeed = speed;
        return agent;
    }
    // Steps until `done` or `seconds` have passed; true when done.
    template <class F>
    bool StepUntil(F done, float seconds) {
        // The duration is cut down to whole frames, so anything shorter than one frame steps
        // nothing and returns false. The condition is tested after each step and not before the
        // first, so even a condition that already holds costs one frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world_.Step(kFrame);
            if (done()) return true;
        }
        return false;
    }
    // The condition never holds, so the full time is stepped.
    void Step(float seconds) { StepUntil([] { return false; }, seconds); }

    World world_;
    Scene* scene_ = nullptr;
};


TEST_F(NavAgentTest, WalksAroundTheWallAndReportsArrivalOncePerDestination) {
    UseFixture("walls");
    RecordingAgent& agent = MakeAgent({-5.f, 0.f, -4.f});
    agent.destination = {-5.f, 0.f, 4.f};
    // Latched inside the step condition, so a single frame inside the wall is remembered even if
    // the agent comes out again.
    bool enteredWall = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const Vector3 p = agent.position();
            // The wall is a band 0.3 thick around z = 0 that ends at x = 6. Going from z = -4 to z
            // = 4 therefore means walking round that end.
            enteredWall = enteredWall || (p.x < 6.f && p.z > -0.15f && p.z < 0.15f);
            return !agent.reachedAt.empty();
        },
        20.f));
    EXPECT_FALSE(enteredWall);
    // The agent's own height is put into the target, so only the horizontal distance counts.
    EXPECT_LE(Vector3::Distance(agent.reachedAt[0], {-5.f, agent.reachedAt[0].y, 4.f}), agent.endReachedDistance + 0.01f);
    EXPECT_EQ(agent.paths.front(), NavPathStatus::Complete);

    // Standing there, the agent re-plans every repathRate but has arrived only once.
    Step(3.f);
    EXPECT_GT(agent.paths.size(), 3u);
    EXPECT_EQ(agent.reachedAt.size(), 1u);
    EXPECT_LT(agent.velocity().magnitude(), 1e-4f);

    // A new destination is a new arrival.
    agent.destination = {-8.f, 0.f, 8.f};
    // The count must go from one to two: the new destination re-arms the arrival report, which the
    // re-planning above did not.
    ASSERT_TRUE(StepUntil([&] { return agent.reachedAt.size() == 2; }, 10.f));
    Step(1.f);
    EXPECT_EQ(agent.reachedAt.size(), 2u);
}

TEST_F(NavAgentTest, StoppedOrUnableToMoveItKeepsItsPathAndStandsStill) {
    UseFixture("walls");
    RecordingAgent& agent = MakeAgent({-8.f, 0.f, -8.f});
    agent.destination = {8.f, 0.f, -8.f};
    // The first pass sets isStopped to true, the second sets canMove to false. The assignment at
    // the end of the pass restores the flag, so the passes do not mix and the agent is free to
    // walk afterwards.
    for (int mode = 0; mode < 2; ++mode) {
        (mode == 0 ? agent.isStopped : agent.canMove) = mode == 0;
        const Vector3 before = agent.position();
        Step(0.5f);
        // Both flags hold back movement but not planning, so the path is ready when the agent is
        // released.
        EXPECT_TRUE(agent.hasPath());
        EXPECT_EQ(agent.position(), before) << (mode == 0 ? "stopped" : "cannot move");
        (mode == 0 ? agent.isStopped : agent.canMove) = mode != 0;
    }
    Step(0.5f);
    // Half a second at 3 units/s covers up to 1.5 units from x = -8, so passing -7 shows that it
    // set off promptly.
    EXPECT_GT(agent.position().x, -7.f);
}

TEST_F(NavAgentTest, CutOnTheDoorFailsThePathUntilItIsSwitchedOff) {
    UseFixture("door");
    GameObject& door = GameObject::Create("door");
    // The pose at which the cut closes the doorway; in other poses it can leave the doorway open,
    // as a later test shows.
    door.transform().SetPosition({0.f, 1.f, 0.f});
    // The cut is on as soon as it is added, since the first plan below already fails without a
    // call to SetEnabled.
    NavmeshCut& cut = door.AddComponent<NavmeshCut>();
    RecordingAgent& agent = MakeAgent({0.f, 0.f, -5.f});
    agent.destination = {0.f, 0.f, 5.f};
    Step(0.2f);
    ASSERT_FALSE(agent.paths.empty());
    EXPECT_EQ(agent.paths.back(), NavPathStatus::Failed);
    EXPECT_EQ(agent.errors.back(), "the destination cannot be reached");
    EXPECT_FALSE(agent.hasPath());
    Step(1.f);
    EXPECT_NEAR(agent.position().z, -5.f, 1e-4f) << "a failed path walks nowhere";
    // What a scenario script sees of it.
    RegisterNavigationTypes();
    // Read's result is dereferenced unchecked, so the navigation types have to be registered
    // first.
    EXPECT_EQ(Probes::Read("navPath.agent")->ToString(), "Failed");
    EXPECT_EQ(Probes::Read("navCut.door")->ToString(), "true");

    cut.SetEnabled(false);  // the door closed: walk up to it and through
    // The destination was not set again. The agent keeps re-planning after a failure and picks up
    // the opened doorway by itself.
    ASSERT_TRUE(StepUntil([&] { return !agent.reachedAt.empty(); }, 10.f));
    EXPECT_EQ(agent.paths.back(), NavPathStatus::Complete);
    EXPECT_GT(agent.position().z, 4.f);
    EXPECT_EQ(Probes::Read("navPath.agent")->ToString(), "Complete");
    EXPECT_EQ(Probes::Read("navReached.agent")->ToString(), "true");
    EXPECT_EQ(Probes::Read("navCut.door")->ToString(), "false");
}

TEST_F(NavAgentTest, ClimbsTheLadderAsALinkAndOnlyWhileItsObjectIsActive) {
    UseFixture("ladder");
    // The other ladder tests make no such object and still cross the link, so a missing object
    // leaves the link open, while an inactive one closes it, as the end of this test shows.
    GameObject& ladder = GameObject::Create("ladder");
    ladder.transform().SetPosition({4.6f, 1.6f, 0.f});
    RecordingAgent& agent = MakeAgent({0.f, 0.f, 2.f}, 2.f);
    agent.destination = {8.f, 3.f, 1.f};

    EXPECT_TRUE(StepUntil([&] { return agent.hasPath(); }, 0.1f));
    EXPECT_FALSE(agent.isLastPartOfPath()) << "the ladder lies ahead";
    ASSERT_TRUE(StepUntil([&] { return agent.isTraversingOffMeshLink(); }, 10.f));
    // The path comes in parts: part 0 walks to the ladder, part 1 is the link and the rest
    // continues on the platform. The last corner of the link is its far end.
    const Vector3 top = agent.path().parts[1].corners.back();
    EXPECT_EQ(agent.steeringTarget(), top);
    // Checked as the crossing begins, when the agent is still at the foot, so the target must be
    // well above it.
    EXPECT_GT(agent.steeringTarget().y, agent.position().y + 2.f);
    ASSERT_TRUE(StepUntil([&] { return !agent.isTraversingOffMeshLink(); }, 10.f));
    EXPECT_TRUE(agent.isLastPartOfPath());
    ASSERT_TRUE(StepUntil([&] { return !agent.reachedAt.empty(); }, 10.f));
    EXPECT_NEAR(agent.position().y, 3.f, 0.25f);

    // With the ladder object put away the platform cannot be left.
    ladder.SetActive(false);
    agent.destination = {0.f, 0.f, 2.f};
    Step(0.2f);
    // The ladder is the way down as well as up, so without it no route back to the floor remains.
    EXPECT_EQ(agent.paths.back(), NavPathStatus::Failed);
}

TEST_F(NavAgentTest, CrossingStoppedFromOutsideLeavesTheAgentFreeToPlanAgain) {
    UseFixture("ladder");
    RecordingAgent& agent = MakeAgent({0.f, 0.f, 2.f}, 1.f);
    agent.destination = {8.f, 3.f, 1.f};
    ASSERT_TRUE(StepUntil([&] { return agent.isTraversingOffMeshLink(); }, 10.f));
    Step(0.5f);
    // Taken just before the interruption, so the comparison below counts only plans made after it.
    const size_t plans = agent.paths.size();
    agent.StopAllCoroutines();  // what the enemy does when it attacks or is blocked
    // The stopped coroutine cannot finish its own clean-up, so the agent has to notice within this
    // one step that the crossing is gone, leave the crossing state and plan again.
    world_.Step(kFrame);
    EXPECT_FALSE(agent.isTraversingOffMeshLink());
    EXPECT_GT(agent.paths.size(), plans) << "planned again from halfway up";
    // Back on the floor with the same destination, the agent must climb the whole ladder again,
    // which shows that nothing of the broken crossing is left behind.
    agent.Teleport({0.f, 0.f, 2.f});
    ASSERT_TRUE(StepUntil([&] { return !agent.reachedAt.empty(); }, 20.f));
    EXPECT_NEAR(agent.position().y, 3.f, 0.25f);
}

TEST_F(NavAgentTest, SubclassCrossesTheLinkItself) {
    UseFixture("ladder");
    ClimbingAgent& agent = MakeAgent<ClimbingAgent>({0.f, 0.f, 2.f}, 2.f);
    agent.destination = {8.f, 3.f, 1.f};
    ASSERT_TRUE(StepUntil([&] { return !agent.reachedAt.empty(); }, 20.f));
    // Exactly one call: the link must not be started again while the coroutine waits, nor after it
    // ends.
    EXPECT_EQ(agent.climbs, 1);
    // Start and end follow the direction of travel, so for this agent the start is at the bottom
    // and the end at the top.
    EXPECT_LT(agent.climbedFrom.y, 0.5f);
    EXPECT_GT(agent.climbedTo.y, 2.5f);
    EXPECT_GT(agent.position().x, 7.f);
}

TEST_F(NavAgentTest, SceneWithoutBakeFailsEveryPathAndSaysWhyOnce) {
    // Created before the scene and the agent, so that messages from the first plan onwards are
    // counted.
    LogCapture log;
    navtest::TempFolder folder;
    // Writes the scene without a bake beside it. The expected file name in the error,
    // Nowhere.nav.json, follows from this scene's name.
    const std::string scenePath = folder.Write("Nowhere.json", R"({"objects": []})");
    Scene& bare = world_.CreateScene("Nowhere", -1, scenePath);
    // Switched before the agent is made, so that the agent belongs to the scene without a mesh and
    // not to the fixture's.
    world_.SetActiveScene(&bare);
    RecordingAgent& agent = MakeAgent({0.f, 0.f, 0.f});
    agent.destination = {1.f, 0.f, 1.f};
    Step(1.2f);
    ASSERT_GE(agent.paths.size(), 2u);
    for (NavPathStatus s : agent.paths) EXPECT_EQ(s, NavPathStatus::Failed);
    EXPECT_NE(agent.errors.front().find("Nowhere.nav.json is missing"), std::string::npos) << agent.errors.front();
    // At least two plans have failed by now, yet the log holds the message once; repeating it for
    // each plan would flood the log.
    EXPECT_EQ(log.Count("Nowhere.nav.json is missing"), 1);
    EXPECT_EQ(agent.position(), Vector3::zero());
}

// The whole chain on one scene file: its colliders loaded into the physics world, its bake under the
// agent, and the agent walking a real CharacterController around the wall.
TEST_F(NavAgentTest, DrivesItsCharacterControllerAroundTheWallOfTheLoadedScene) {
    // Registered before the scene file is loaded, because the file's colliders go into the physics
    // world.
    RegisterPhysicsModule();
    const std::string file = navtest::FixturePath("walls");
    Scene& loaded = world_.CreateScene("walls", -1, file);
    world_.SetActiveScene(&loaded);
    const LoadResult load = SceneLoader::LoadFile(file, loaded);
    ASSERT_TRUE(load.ok) << (load.errors.empty() ? "" : load.errors.front());
    Navigation::Get().SetMesh(loaded, BakeFixture("walls"));

    GameObject& body = GameObject::Create("enemy");
    body.transform().SetPosition({-5.f, 0.05f, -4.f});
    CharacterController& controller = body.AddComponent<CharacterController>();
    controller.height = 1.55f;
    controller.radius = 0.3f;
    controller.center = {0.f, 0.8f, 0.f};
    RecordingAgent& agent = body.AddComponent<RecordingAgent>();
    agent.maxSpeed = 2.8f;
    agent.destination = {-5.f, 0.f, 4.f};
    // The extremes start reversed, so the first frame replaces both.
    float lowest = 1e9f, highest = -1e9f;
    ASSERT_TRUE(StepUntil(
        [&] {
            lowest = std::min(lowest, agent.position().y);
            highest = std::max(highest, agent.position().y);
            return !agent.reachedAt.empty();
        },
        20.f))
        << "stuck at " << agent.position().x << ", " << agent.position().z;
    EXPECT_TRUE(controller.isGrounded());
    EXPECT_GT(lowest, -0.1f) << "stands on the floor";
    EXPECT_LT(highest, 0.2f);
    // Allows more slack than the test without a controller, 0.05 instead of 0.01.
    EXPECT_LT(Vector3::Distance(agent.position(), {-5.f, agent.position().y, 4.f}), agent.endReachedDistance + 0.05f);
}

// A door's cut closes the doorway only in the pose it was baked in: swung open, its leaf has left the
// doorway; off, the doorway is open for the enemy to walk up and open the door.
TEST_F(NavAgentTest, CutClosesItsAreaOnlyWhileOnAndStandingAsBaked) {
    UseFixture("door");
    GameObject& door = GameObject::Create("door");
    door.transform().SetPosition({0.f, 1.f, 0.f});
    NavmeshCut& cut = door.AddComponent<NavmeshCut>();
    // The yaw, in degrees, and the slide are offsets from the baked pose. A leaf turned by 2
    // degrees still closes the doorway, while a turn of 90 or a lift of 2 units opens it.
    struct Case {
        const char* what;
        bool on;
        float yaw;
        Vector3 slide;
        bool passable;
    } cases[] = {
        {"locked: on and closed", true, 0.f, {}, false},
        {"closed, cut off", false, 0.f, {}, true},
        {"swung open", true, 90.f, {}, true},
        {"slid up open", true, 0.f, {0.f, 2.f, 0.f}, true},
        {"barely ajar", true, 2.f, {}, false},
    };
    for (const Case& c : cases) {
        cut.SetEnabled(c.on);
        // The pose is set from fixed values and not added to the last one, so each row stands
        // alone.
        door.transform().SetPositionAndRotation(Vector3{0.f, 1.f, 0.f} + c.slide, Quaternion::Euler(0.f, c.yaw, 0.f));
        // One step lets the navigation take in the new state of the cut before the query.
        world_.Step(kFrame);
        EXPECT_EQ(Navigation::Get().FindPath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}).complete(), c.passable) << c.what;
    }
}

TEST_F(NavAgentTest, ReplansAtOnceWhenACutCloses) {
    UseFixture("door");
    GameObject& door = GameObject::Create("door");
    door.transform().SetPosition({0.f, 1.f, 0.f});
    NavmeshCut& cut = door.AddComponent<NavmeshCut>();
    cut.SetEnabled(false);
    RecordingAgent& agent = MakeAgent({0.f, 0.f, -5.f}, 1.f);
    agent.repathRate = 1000.f;  // only a change can make it plan again
    agent.destination = {0.f, 0.f, 5.f};
    Step(0.5f);
    // Comparing the whole list also proves that exactly one plan was made in this half second, so
    // the next entry must come from the cut.
    ASSERT_EQ(agent.paths, (std::vector<NavPathStatus>{NavPathStatus::Complete}));
    cut.SetEnabled(true);  // locked in front of it
    world_.Step(kFrame);
    EXPECT_EQ(agent.paths.back(), NavPathStatus::Failed);
    // At 1 unit/s the agent has covered about half a unit from z = -5, so the doorway at z = 0 is
    // still well ahead when its path fails and it has to stand still.
    const Vector3 stoppedAt = agent.position();
    Step(0.5f);
    EXPECT_EQ(agent.position(), stoppedAt);
}

}  // namespace
