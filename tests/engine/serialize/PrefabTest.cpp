// Prefab instances in scenes (overrides, nesting, references inside and into instances) and at run time.
#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine::test {
namespace {

class PrefabTest : public SerializeTest {
protected:
    // Returns null for a missing object as well as for a missing component, so one check on the
    // result covers both.
    static Door* DoorOf(GameObject* object) { return object ? object->GetComponent<Door>() : nullptr; }
    // The first object with that name whose root is `root`.
    static GameObject* ChildNamed(GameObject& root, const std::string& name) {
        // Searching below one root tells apart instances whose inner objects have the same names.
        for (Transform* t : root.GetComponentsInChildren<Transform>(true))
            if (t->gameObject().name() == name) return &t->gameObject();
        return nullptr;
    }
};

TEST_F(PrefabTest, ReferencesStayInsideEachInstanceAndReachIntoInstancesFromTheScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Doors"));
    GameObject* door1 = Named("FrontDoor");
    GameObject* door2 = Named("BackDoor");
    ASSERT_NE(door1, nullptr);
    ASSERT_NE(door2, nullptr);
    Door* d1 = DoorOf(door1);
    Door* d2 = DoorOf(door2);
    ASSERT_TRUE(d1 && d2);
    ASSERT_TRUE(d1->hinge && d2->hinge);
    // If both instances were bound to one hinge, the checks on each door alone could miss it.
    EXPECT_NE(d1->hinge.get(), d2->hinge.get());
    EXPECT_EQ(&d1->hinge->gameObject().transform(), door1->transform().GetChild(0));
    EXPECT_EQ(d1->hinge->door.get(), d1);  // both directions bound within the instance
    EXPECT_EQ(d2->hinge->door.get(), d2);

    // Instance keys, component merges and overrides of the prefab's inner objects.
    EXPECT_EQ(door1->transform().localPosition(), Vector3(1, 0, 0));
    // Two instances of a door with different angles and stiffness show that an override applied to
    // one does not leak into the other.
    EXPECT_FLOAT_EQ(d1->angle, 90.f);
    EXPECT_FLOAT_EQ(d2->angle, 45.f);
    EXPECT_FLOAT_EQ(d1->hinge->stiffness, 1.f);
    EXPECT_FLOAT_EQ(d2->hinge->stiffness, 7.f);
    EXPECT_EQ(door2->GetComponents<Door>().size(), 1u);  // merged, not added

    // A prefab inside a prefab, and the scene's references into instances.
    GameObject* house = Named("House");
    ASSERT_NE(house, nullptr);
    GameObject* front = ChildNamed(*house, "Door");  // the prefab names its root
    ASSERT_NE(front, nullptr);
    ASSERT_NE(DoorOf(front), nullptr);
    EXPECT_FLOAT_EQ(DoorOf(front)->angle, 120.f);
    EXPECT_EQ(DoorOf(front)->hinge->door.get(), DoorOf(front));

    const Keeper* keeper = FindObjectOfType<Keeper>();
    ASSERT_NE(keeper, nullptr);
    // The keeper's three references lead into three different instances: BackDoor's door,
    // FrontDoor's hinge and the door nested in House.
    EXPECT_EQ(keeper->door.get(), d2);
    EXPECT_EQ(keeper->hinge.get(), d1->hinge.get());
    EXPECT_EQ(keeper->houseDoor.get(), DoorOf(front));
}

TEST_F(PrefabTest, InstantiateAtRunTimeWakesAtOnceAndStartsBeforeTheFirstUpdate) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Beta"));
    GameObject& holder = world_->CreateGameObject("Holder");
    world_->Step(1.f / 60.f);
    // The step above lets Beta's own Start calls run first, so that the log from here on belongs
    // to the two lamps.
    Events().clear();

    GameObject* first = Instantiate("Lamp", &holder.transform());
    GameObject* second = Instantiate("Lamp", &holder.transform());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "Lamp");
    EXPECT_EQ(first->transform().parent(), &holder.transform());
    EXPECT_EQ(first->scene(), holder.scene());
    // Each instance's inner reference points at its own root.
    EXPECT_EQ(ChildNamed(*first, "bulb")->GetComponent<Everything>()->target.get(), first);
    EXPECT_EQ(ChildNamed(*second, "bulb")->GetComponent<Everything>()->target.get(), second);

    // No step has run since the clear, so these events happened inside Instantiate: root before
    // child, Awake then OnEnable for each, and the first lamp complete before the second begins.
    // Start is absent.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"lamp.Awake", "lamp.OnEnable", "bulb.Awake", "bulb.OnEnable",
                                        "lamp.Awake", "lamp.OnEnable", "bulb.Awake", "bulb.OnEnable"}));
    Events().clear();
    world_->Step(1.f / 60.f);
    // Guards the two indexed reads below; the rest of that frame's events are left open.
    ASSERT_GE(Events().size(), 2u);
    EXPECT_EQ(Events()[0], "lamp.Start");
    EXPECT_EQ(Events()[1], "bulb.Start");
}

TEST_F(PrefabTest, AFailedInstantiateLogsAndLeavesNothing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Beta"));
    // Taken after Beta has loaded, so the final comparison counts only what the three failed calls
    // might leave.
    const size_t before = LiveObjects();
    // Has to exist before the calls whose messages it is asked about.
    LogCapture log;
    // Three separate ways to fail: a file that cannot be read, prefabs that contain each other,
    // and a name refused as a path.
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    EXPECT_EQ(Instantiate("CycleA"), nullptr);
    EXPECT_EQ(Instantiate("../escape"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "prefab \"Missing\" (prefabs/Missing.json): cannot read the file"));
    // The message gives the chain from the requested prefab to the point where it repeats.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefab cycle: CycleA -> CycleB -> CycleA"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a prefab name"));
    EXPECT_EQ(LiveObjects(), before);
}

}  // namespace
}  // namespace engine::test
