// Scene loads through the build list: when they happen, the order of the lifecycle around them, and
// what survives them.
#include <algorithm>

#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1.f / 60.f;

// The loaded listener writes to the same log as the lifecycle callbacks, so a scene event and an
// object event can be ordered by comparing their positions.
class SceneManagerTest : public SerializeTest {
protected:
    SceneManagerTest() {
        SceneManager::AddSceneLoadedListener(
            [](Scene& scene) { Events().push_back("loaded " + scene.name()); });
    }

    // Position of the first occurrence only, or -1 if the event is absent. As -1 is below any real
    // position, ordering checks mean something only for events known to be present.
    static long IndexOf(const std::string& event) {
        const auto& events = Events();
        const auto it = std::find(events.begin(), events.end(), event);
        return it == events.end() ? -1 : static_cast<long>(it - events.begin());
    }
    static bool Has(const std::string& event) { return IndexOf(event) >= 0; }
};

TEST_F(SceneManagerTest, BuildListComesFromTheIndex) {
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::buildList()[0].name, "Alpha");
    EXPECT_EQ(SceneManager::buildList()[2].name, "Doors");
}

TEST_F(SceneManagerTest, ObjectsWakeInFileOrderThenTheLoadedEventThenStartBeforeUpdate) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    // A copy, because the step further down adds to the live log.
    const std::vector<std::string> loading(Events());
    const std::vector<std::string> expected = {"a1.Awake",    "a1.OnEnable", "a2.Awake",
                                               "a2.OnEnable", "a3.Awake",    "a3.OnEnable"};
    // Awake/OnEnable of the enabled components in file order (the disabled one may wake, never enable).
    std::vector<std::string> enabledOnes;
    // rfind with position 0 is a prefix test: it drops all events of a3-off, since whether that
    // component wakes is left open.
    for (const std::string& e : loading)
        if (e.rfind("a3-off", 0) != 0) enabledOnes.push_back(e);
    // Six lifecycle events plus the loaded event make seven. The size check also keeps std::equal
    // within enabledOnes.
    ASSERT_EQ(enabledOnes.size(), expected.size() + 1) << ::testing::PrintToString(loading);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), enabledOnes.begin()))
        << ::testing::PrintToString(loading);
    EXPECT_EQ(enabledOnes.back(), "loaded Alpha");
    EXPECT_FALSE(Has("a3-off.OnEnable"));
    EXPECT_FALSE(Has("a4.Awake"));  // inactive object: asleep until activated
    EXPECT_FALSE(Has("a1.Start"));  // Start waits for the next frame

    world_->Step(kFrame);
    EXPECT_LT(IndexOf("a1.Start"), IndexOf("a1.Update"));
    EXPECT_LT(IndexOf("a3.Start"), IndexOf("a1.Update"));  // every Start before the first Update
    EXPECT_FALSE(Has("a3-off.Start"));

    const Scene* active = SceneManager::GetActiveScene();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->name(), "Alpha");
    EXPECT_EQ(active->buildIndex(), 0);
}

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrameAndTearsDownBeforeBuilding) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    // Lets Alpha run its first frame before the log is cleared, so its Start calls do not mix with
    // the events of the change.
    world_->Step(kFrame);
    Events().clear();

    // Only records the request; the step below carries it out.
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Alpha");  // nothing happens before the frame ends
    EXPECT_TRUE(Events().empty());
    world_->Step(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Beta");

    // The whole old scene goes dark before anything of it is destroyed, and all of it is gone before
    // the new scene's first Awake; the loaded event follows the new objects' OnEnable.
    const long lastDisable =
        std::max({IndexOf("a1.OnDisable"), IndexOf("a2.OnDisable"), IndexOf("a3.OnDisable")});
    // The latest disable compared with the earliest destroy covers all pairs at once: disables at
    // 0, 1, 2 and destroys at 3, 4, 5 pass because 2 < 3. A missing OnDestroy makes the minimum -1
    // and fails the check.
    const long firstDestroy =
        std::min({IndexOf("a1.OnDestroy"), IndexOf("a2.OnDestroy"), IndexOf("a3.OnDestroy")});
    const long lastDestroy =
        std::max({IndexOf("a1.OnDestroy"), IndexOf("a2.OnDestroy"), IndexOf("a3.OnDestroy")});
    // Shows that the teardown was really logged, since an absent event would put lastDisable at -1
    // and satisfy the comparison below.
    ASSERT_GE(IndexOf("a1.OnDisable"), 0) << ::testing::PrintToString(Events());
    EXPECT_LT(lastDisable, firstDestroy);
    EXPECT_LT(lastDestroy, IndexOf("b1.Awake"));
    EXPECT_LT(IndexOf("b1.Awake"), IndexOf("b2.Awake"));
    EXPECT_LT(IndexOf("b2.OnEnable"), IndexOf("loaded Beta"));
    EXPECT_FALSE(Has("a4.OnDestroy"));  // never woke, so never destroyed as a woken one
    // The load came at the end of that frame, so the new objects get Start in the next one.
    EXPECT_FALSE(Has("b1.Start"));
    world_->Step(kFrame);
    EXPECT_LT(IndexOf("b1.Start"), IndexOf("b1.Update"));
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    Events().clear();
    // Two requests before a single step. Doors must leave no trace, and Beta must load exactly
    // once.
    SceneManager::LoadScene(2);
    SceneManager::LoadScene(1);
    world_->Step(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Beta");
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "loaded Beta"), 1);
    EXPECT_FALSE(Has("loaded Doors"));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveAndFindObjectsOfTypeSeesEveryLoadedScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    GameObject* a1 = Named("a1");
    ASSERT_NE(a1, nullptr);
    // Moves the root to the persistent scene, which the change of scene does not unload. a2 goes
    // along as its child, while a3 is destroyed with Alpha.
    Object::DontDestroyOnLoad(*a1);
    world_->Step(kFrame);
    Events().clear();

    SceneManager::LoadScene(1);
    world_->Step(kFrame);
    EXPECT_FALSE(Has("a1.OnDisable"));
    EXPECT_FALSE(Has("a2.OnDestroy"));  // a kept root keeps its children
    EXPECT_TRUE(Has("a3.OnDestroy"));
    // The same pointer is expected: the object is carried over, not rebuilt.
    ASSERT_EQ(Named("a1"), a1);
    EXPECT_EQ(a1->scene(), &world_->persistentScene());

    std::vector<std::string> labels;
    for (Recorder* recorder : FindObjectsOfType<Recorder>()) labels.push_back(recorder->label);
    // Sorted because the order in which objects are found is not what is tested; the labels must
    // cover the persistent scene and Beta.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
}

TEST_F(SceneManagerTest, ScenesByNameIncludingOnesOutsideTheBuildList) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Beta"));
    // Loading by name still finds the scene's place in the build list; Extra, which is not in the
    // list, gets -1 below.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    SceneManager::LoadScene("Extra");
    world_->Step(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Extra");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), -1);
    EXPECT_TRUE(Has("x1.Awake"));
}

TEST_F(SceneManagerTest, FailedLoadsAreLoggedAndLeaveNoPartialScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    // Created after Alpha has loaded, so it captures only the messages of the failing loads.
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow(9));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot load scene 9: the build list has scenes 0 to 2"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Alpha");  // a missing index changes nothing
    EXPECT_FALSE(SceneManager::LoadSceneNow("NoSuchScene"));

    Events().clear();
    EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "scenes/Broken.json: object 'bad', field 'Door.angle': expected a number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Broken' failed to load"));
    // Counts index 9, NoSuchScene and Broken: failures found before a scene is touched count like
    // those found while building one.
    EXPECT_EQ(SceneManager::failedLoads(), 3);
    // Unlike the bad index, this load has already replaced Alpha when it fails. What stays active
    // is Broken with no objects in it, which is why the live count is zero.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Broken");
    EXPECT_EQ(LiveObjects(), 0u);
    // One bad field refuses the whole document before anything wakes, so neither an Awake nor the
    // loaded event may appear.
    EXPECT_FALSE(Has("fine.Awake"));
    EXPECT_FALSE(Has("loaded Broken"));
}

}  // namespace
}  // namespace engine::test
