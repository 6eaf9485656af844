/*
 * Pins down the order in which components receive their lifecycle calls, using recorders that
 * append "object.Call" to one shared list. A test creates objects, steps the world by a sixtieth
 * of a second, and compares the list with the exact sequence it expects. Many tests clear the list
 * midway, so that only the calls caused by the next action are compared. Other tests check weak
 * references, scene unloading and lookups by name, tag or type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Global because components are created by type, with no arguments through which a list could be
// handed in. It carries over between tests until SetUp clears it.
std::vector<std::string> events;

// Records every lifecycle call with its object's name.
class Recorder : public Component {
public:
    void Awake() override { events.push_back(name() + ".Awake"); }
    void OnEnable() override { events.push_back(name() + ".OnEnable"); }
    void Start() override { events.push_back(name() + ".Start"); }
    void FixedUpdate() override { events.push_back(name() + ".FixedUpdate"); }
    void Update() override { events.push_back(name() + ".Update"); }
    void LateUpdate() override { events.push_back(name() + ".LateUpdate"); }
    void OnDisable() override { events.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { events.push_back(name() + ".OnDestroy"); }
};

// Creates a child object during its first Update.
class Spawner : public Component {
public:
    void Update() override {
        // Without this flag each later frame would create another object, and the exact sequence
        // expected for the second frame would no longer match.
        if (spawned) return;
        spawned = true;
        events.push_back("spawn");
        // The new recorder wakes and is enabled inside this call, while the current Update is
        // still running, which is why both events directly follow "spawn".
        GameObject::Create("late").AddComponent<Recorder>();
    }
    bool spawned = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // Equal to the step the tests use, so one world step yields one FixedUpdate. A different
        // value would alter the number of FixedUpdate entries in the expected lists.
        Time::fixedDeltaTime = 1.f / 60.f;
    }
    World world;
};

TEST_F(LifecycleTest, CreationRunsAwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    events.clear();
    world.Step(1.f / 60.f);
    // Start waits for the first step and comes before FixedUpdate, not merely before Update.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject& a = GameObject::Create("a");
    a.SetActive(false);
    a.AddComponent<Recorder>();
    world.Step(1.f / 60.f);
    EXPECT_TRUE(events.empty());
    a.SetActive(true);
    a.SetActive(false);
    a.SetActive(true);
    // The second activation adds only OnEnable: Awake runs once in an object's life, however often
    // it is switched on.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndKeepsTheirOwnFlag) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent.transform());
    child.AddComponent<Recorder>();
    events.clear();
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable"}));
    events.clear();
    // The child is switched off while its parent is already off, so its effective state does not
    // change and no second OnDisable is sent.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(events.empty()) << "a child inactive by itself stays off";
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("s").AddComponent<Spawner>();
    world.Step(1.f / 60.f);
    // No Start, Update or LateUpdate for the new object in this frame, although LateUpdate was
    // still to come when it was created.
    EXPECT_EQ(events, (std::vector<std::string>{"spawn", "late.Awake", "late.OnEnable"}));
    events.clear();
    world.Step(1.f / 60.f);
    EXPECT_EQ(events, (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndClearsRefs) {
    GameObject& a = GameObject::Create("a");
    GameObject& child = GameObject::Create("b", &a.transform());
    a.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    Ref<GameObject> ref(a);
    Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    world.Step(1.f / 60.f);
    events.clear();

    // Only marks the object. It still gets a complete frame of updates in the next step and is
    // removed when that step ends.
    Object::Destroy(&a);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(a.IsDestroying());
    world.Step(1.f / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRecorder);
    // Each phase finishes for parent and child before the next begins, so both are disabled before
    // either is destroyed. Destroying the parent takes the child along.
    const std::vector<std::string> expected{"a.FixedUpdate", "b.FixedUpdate", "a.Update",  "b.Update",
                                            "a.LateUpdate",  "b.LateUpdate",  "a.OnDisable", "b.OnDisable",
                                            "a.OnDestroy",   "b.OnDestroy"};
    EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject& a = GameObject::Create("a");
    Ref<GameObject> ref(a);
    Object::Destroy(&a, 0.5f);
    // Twenty steps make about 0.33 s, short of the 0.5 s delay; the fifteen below bring it to
    // about 0.58 s, past it.
    for (int i = 0; i < 20; ++i) world.Step(1.f / 60.f);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 15; ++i) world.Step(1.f / 60.f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisablingComponentCallsOnDisableAndReenableDoesNotStartAgain) {
    GameObject& a = GameObject::Create("a");
    Recorder& r = a.AddComponent<Recorder>();
    world.Step(1.f / 60.f);
    events.clear();
    r.SetEnabled(false);
    // A step taken while the component is disabled adds nothing, so the expected list goes
    // straight from OnDisable to OnEnable.
    world.Step(1.f / 60.f);
    r.SetEnabled(true);
    world.Step(1.f / 60.f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update",
                                                "a.LateUpdate"}));
}

TEST_F(LifecycleTest, SuspendedAwakeRunsInCreationOrderOnResume) {
    world.SuspendAwake();
    GameObject& first = GameObject::Create("first");
    first.AddComponent<Recorder>();
    GameObject& second = GameObject::Create("second");
    second.AddComponent<Recorder>();
    EXPECT_TRUE(events.empty());
    world.ResumeAwake();
    // Each object gets Awake and OnEnable together before the next object's turn; it is not all
    // the Awakes first.
    EXPECT_EQ(events, (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneUnload) {
    Scene& scene = world.CreateScene("level", 3);
    world.SetActiveScene(&scene);
    GameObject& kept = GameObject::Create("kept");
    GameObject& keptChild = GameObject::Create("keptChild", &kept.transform());
    GameObject& dropped = GameObject::Create("dropped");
    // Only the child is passed, yet the whole tree is kept: the checks below find the parent alive
    // and in the persistent scene.
    Object::DontDestroyOnLoad(keptChild);  // applies to the root
    Ref<GameObject> keptRef(kept), droppedRef(dropped);
    world.UnloadScene(scene);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(kept.scene(), &world.persistentScene());
    EXPECT_FALSE(droppedRef);
}

TEST_F(LifecycleTest, FindAndTags) {
    GameObject& player = GameObject::Create("Player");
    player.SetTag("Player");
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetTag("Player");
    // Same tag as the player but inactive, so the lookups by tag and by name below must leave it
    // out.
    hidden.SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &player);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    player.AddComponent<Recorder>();
    hidden.AddComponent<Recorder>();
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
    // Passing true includes components on inactive objects, which the default leaves out.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
}

}  // namespace
