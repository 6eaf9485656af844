/*
 * Checks the game's real animation content rather than made-up controllers. Some tests read the
 * content files through the library and look for states by name; others build a model with the
 * expected bones, play the real controllers on it and watch the recorded events, the current state
 * and the warnings. Expected times and lengths here mirror the content, so a change to those files
 * can call for a change here.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "AnimationFixture.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Probes.h"
#include "engine/core/Transform.h"
#include "engine/serialize/ContentFolder.h"

using namespace engine;
using namespace engine::test;
using ::testing::ElementsAre;

namespace {

// Looks in the folder itself, not in subfolders, and returns names without their extension, in
// whatever order the file system gives. A folder that does not exist throws.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder::Path(folder)))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    return names;
}

TEST(ContentAnimation, EveryAnimatorAndClipReads) {
    AnimationLibrary::Clear();
    const auto animators = NamesIn("animation/animators");
    const auto clips = NamesIn("animation/clips");
    // With an empty list the loop below would pass without reading a single controller.
    EXPECT_FALSE(animators.empty());
    for (const std::string& name : animators) {
        std::string error;
        EXPECT_NE(AnimationLibrary::Controller(name, &error), nullptr) << error;
    }
    for (const std::string& name : clips) {
        std::string error;
        EXPECT_NE(AnimationLibrary::Clip(name, &error), nullptr) << error;
    }
}

// The enemy's states, as its SetAnimation names them, all exist.
TEST(ContentAnimation, TheEnemyHasEveryStateItCrossFadesTo) {
    const auto zov = AnimationLibrary::Controller("zov");
    ASSERT_NE(zov, nullptr);
    // FindState returns an index, so zero or more counts as found.
    for (const char* state : {"idle_normal", "idle_crouch", "run", "walk_crouch", "walk_slow", "attack", "attack_crouch",
                              "open_doubledoor", "open_single_door", "idle_look", "zov_look", "walk_fast", "start_sleep",
                              "end_sleep", "start_hit", "end_hit", "stairs_up", "stairs_down"})
        EXPECT_GE(zov->FindState(state), 0) << state;
}

TEST_F(AnimationFixture, SceneAnimatorsNameTheirControllerAndAMissingOneIsALoadError) {
    LogCapture log;
    LoadScene(R"({"objects": [{"id": "zov", "components": [{"type": "Animator", "controller": "zov"}]},
        {"id": "model", "name": "Model", "parent": "zov"}, {"id": "hips", "name": "Hips", "parent": "model"},
        {"id": "spine", "name": "Spine", "parent": "hips"}, {"id": "chest", "name": "Chest", "parent": "spine"},
        {"id": "head", "name": "Head", "parent": "chest"},
        {"id": "upper_arm_l", "name": "UpperArmL", "parent": "chest"}, {"id": "lower_arm_l", "name": "LowerArmL", "parent": "upper_arm_l"},
        {"id": "upper_arm_r", "name": "UpperArmR", "parent": "chest"}, {"id": "lower_arm_r", "name": "LowerArmR", "parent": "upper_arm_r"},
        {"id": "upper_leg_l", "name": "UpperLegL", "parent": "hips"}, {"id": "lower_leg_l", "name": "LowerLegL", "parent": "upper_leg_l"},
        {"id": "upper_leg_r", "name": "UpperLegR", "parent": "hips"}, {"id": "lower_leg_r", "name": "LowerLegR", "parent": "upper_leg_r"}]})");
    // The scene spells out the full skeleton, so loading the controller onto it must not log a
    // warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    Animator* zov = Find("zov").GetComponent<Animator>();
    ASSERT_NE(zov, nullptr);
    // No frame has been stepped yet: loading alone must leave the animator in its default state.
    EXPECT_EQ(zov->currentStateName(), "idle_normal");
    // The faulty document goes into a scene of its own, apart from the enemy loaded above.
    Scene& scene = world.CreateScene("bad", -1);
    const auto result = SceneLoader::LoadDocument(
        nlohmann::json::parse(R"({"objects": [{"id": "ghost", "components": [{"type": "Animator", "controller": "ghoul"}]}]})"),
        "haunt.json", scene);
    ASSERT_FALSE(result.ok);
    EXPECT_THAT(result.errors.front(), ::testing::HasSubstr("haunt.json: object 'ghost', field 'Animator.controller'"));
    EXPECT_THAT(result.errors.front(), ::testing::HasSubstr("no animator 'ghoul'"));
}

// An enemy-shaped model with the bones the content animates.
class ContentModelTest : public AnimationFixture {
protected:
    // Builds the bones and the recorder first and sets the controller last, when everything it
    // animates or calls is in place. The root is "model" and its child "Model"; the names differ
    // only in case, and the tests rely on both.
    Animator& Model(const std::string& controller) {
        GameObject& root = GameObject::Create("model");
        GameObject& visual = GameObject::Create("Model", &root.transform());
        Transform& hips = GameObject::Create("Hips", &visual.transform()).transform();
        // The inner call makes Spine under the hips, and Chest is then made under Spine.
        Transform& chest = GameObject::Create("Chest", &GameObject::Create("Spine", &hips).transform()).transform();
        GameObject::Create("Head", &chest);
        for (const char* side : {"L", "R"}) {
            Transform& arm = GameObject::Create(std::string("UpperArm") + side, &chest).transform();
            GameObject::Create(std::string("LowerArm") + side, &arm);
            Transform& leg = GameObject::Create(std::string("UpperLeg") + side, &hips).transform();
            GameObject::Create(std::string("LowerLeg") + side, &leg);
        }
        // Replaced on each call, so it belongs to the model built last.
        recorder = &root.AddComponent<CallRecorder>();
        Animator& animator = root.AddComponent<Animator>();
        animator.SetController(AnimationLibrary::Controller(controller));
        return animator;
    }
    CallRecorder* recorder = nullptr;
};

// The times are those of the frames that delivered the calls, 0.4375 being the 7th and 2.5 the
// 40th, so an event in the content may lie up to a frame earlier.
TEST_F(ContentModelTest, TheEnemysAttackFreezesThePlayerThenReportsTheCatchAtItsEnd) {
    LogCapture log;
    Animator& zov = Model("zov");
    zov.CrossFade("attack", 0.2f);
    Seconds(4.f);
    EXPECT_THAT(recorder->calls, ElementsAre("StartFreezeParticles@0.4375", "FinishedFreezingPlayer@2.5"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

// His footsteps are heard in every gait, two a cycle, and never while he stands, sleeps or reels.
TEST_F(ContentModelTest, TheEnemyStepsTwiceACycleWhenHeMovesAndNeverOtherwise) {
    const struct {
        const char* state;
        int stepsPerCycle;
    } cases[] = {{"walk_slow", 2}, {"walk_fast", 2}, {"run", 2},    {"walk_crouch", 2}, {"stairs_up", 2},
                 {"stairs_down", 2}, {"idle_normal", 0}, {"idle_crouch", 0}, {"idle_look", 0}, {"sleep", 0}, {"hit", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        LogCapture log;
        // Models from earlier rows stay in the world and go on playing, but their calls go to
        // their own recorders and do not affect this count.
        Animator& zov = Model("zov");
        ASSERT_TRUE(zov.Play(c.state));
        const AnimatorStateInfo info = zov.GetCurrentStateInfo();
        EXPECT_TRUE(info.loop);
        // Three full cycles, so a gait with two steps a cycle must give six calls and a resting
        // state none.
        Seconds(3.f * info.length);
        int steps = 0;
        // rfind with position 0 tests for a prefix, and the comparison adds 1 for a match and 0
        // otherwise.
        for (const std::string& call : recorder->calls) steps += call.rfind("PlayStepSound@", 0) == 0;
        EXPECT_EQ(steps, 3 * c.stepsPerCycle);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    }
}

// Covers the full round: start_sleep passes into sleep by itself within 3 s, and end_sleep returns
// to idle once its 2 s are over.
TEST_F(ContentModelTest, TheEnemyWakesUpOverTheEndSleepLengthAndFallsBackToIdle) {
    Animator& zov = Model("zov");
    zov.CrossFade("start_sleep", 0.2f);
    Seconds(3.f);
    EXPECT_EQ(zov.currentStateName(), "sleep");
    zov.CrossFade("end_sleep", 0.2f);
    // Read straight after the cross-fade, which already makes end_sleep the current state, so this
    // is its length and not that of sleep.
    const float wake = zov.GetCurrentStateInfo().length;  // what the enemy waits before moving on
    EXPECT_FLOAT_EQ(wake, 2.f);
    Seconds(wake + 0.25f);
    EXPECT_EQ(zov.currentStateName(), "idle_normal");
    // The probe is looked up by the object's name, here the "model" root.
    EXPECT_TRUE(Probes::Read("animatorState.model")->Equals("idle_normal"));
}

TEST_F(ContentModelTest, TheHeadBobStepsWithTheSpeedParameterAndStopsWhenSwitchedOff) {
    // Uses a bare camera instead of the enemy model, and points the shared recorder at it.
    GameObject& camera = GameObject::Create("PlayerCam");
    recorder = &camera.AddComponent<CallRecorder>();
    Animator& bob = camera.AddComponent<Animator>();
    bob.SetController(AnimationLibrary::Controller("camera_move"));
    bob.SetFloat("Speed", -1.f);  // walking backwards steps too
    Seconds(1.5f);
    EXPECT_EQ(bob.currentStateName(), "walk");
    const size_t fullPace = recorder->calls.size();
    EXPECT_GE(fullPace, 3u);
    bob.SetBool("animation", false);
    // Allows time for the change to "off". The calls are cleared only afterwards, so steps made on
    // the way there do not count against the silent second that follows.
    Seconds(0.5f);
    EXPECT_EQ(bob.currentStateName(), "off");
    recorder->calls.clear();
    Seconds(1.f);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_NEAR(camera.transform().localPosition().y, 0.f, 1e-5f);
}

}  // namespace
