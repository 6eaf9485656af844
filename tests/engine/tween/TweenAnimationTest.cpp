/*
 * Plays TweenAnimation components that come from scene data, from their start through restart and
 * destruction. The fixture registers the types, Load builds the JSON scene into its world and
 * keeps the result, and Object finds the loaded objects by name in that result, so Load has to
 * come first. Two further tests do without that scene: one for an animation with nothing to
 * animate, one for an easing name that cannot be read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/SerializeModule.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

constexpr float kAnimationFrame = 0.125f;

// An alert icon that pulses and fades in, and a rate button that slides in from the left, as the
// scene data of the HUD and the end window would set them up.
constexpr const char* kScene = R"({"objects": [
  {"id": "alert", "components": [
    {"type": "CanvasGroup", "alpha": 0},
    {"type": "TweenAnimation", "animationType": "Scale", "endValue": [1.5, 1.5, 1.5], "duration": 0.5,
     "ease": 1, "loops": 2, "loopType": "Yoyo"},
    {"type": "TweenAnimation", "animationType": "Fade", "endFloat": 1, "duration": 1, "ease": "Linear"}]},
  {"id": "rate", "position": [2, 0, 0], "components": [
    {"type": "TweenAnimation", "animationType": "LocalMove", "endValue": [-3, 0, 0], "relative": true,
     "from": true, "duration": 1, "delay": 0.5, "ease": "OutBack", "autoPlay": false}]}
]})";

class TweenAnimationTest : public ::testing::Test {
protected:
    // Registers the types before a test loads a document, since the scene text names CanvasGroup
    // and TweenAnimation.
    TweenAnimationTest() {
        RegisterSerializeModule();
        RegisterUiTypes();
        RegisterTweenTypes();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kAnimationFrame);
    }
    GameObject* Load() {
        // Kept in the fixture because Object searches it afterwards.
        result = SceneLoader::LoadDocument(nlohmann::json::parse(kScene), "scenes/end.json",
                                           world.CreateScene("end", -1));
        EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
        // Null after a failed load, so ASSERT_TRUE(Load()) stops the test before it looks for
        // objects.
        return result.ok ? result.objects.front() : nullptr;
    }
    GameObject& Object(const std::string& name) const {
        for (GameObject* o : result.objects)
            if (o->name() == name) return *o;
        // Throwing lets the method return a plain reference; googletest reports the exception as a
        // failure of the running test.
        throw std::runtime_error("no object " + name);
    }

    World world;
    LoadResult result;
};

TEST_F(TweenAnimationTest, SceneAnimationsPlayAtStartAndRestartFromTheirStartValues) {
    ASSERT_TRUE(Load());
    GameObject& alert = Object("alert");
    CanvasGroup& group = *alert.GetComponent<CanvasGroup>();
    // Two frames are half of one scale pass, from 1 to 1.5, and a quarter of the fade.
    Frames(2);  // started in the first frame: 0.25 s played
    EXPECT_NEAR(alert.transform().localScale().x, 1.25f, 1e-4f);  // linear, by its number
    EXPECT_NEAR(group.alpha, 0.25f, 1e-4f);
    // At 1 s the two yoyo passes of 0.5 s each are over, so the scale is back at 1 and not at 1.5.
    Frames(6);  // out and back, and the fade complete
    EXPECT_NEAR(alert.transform().localScale().x, 1.f, 1e-4f);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    for (TweenAnimation* a : alert.GetComponents<TweenAnimation>()) EXPECT_TRUE(a->IsComplete());

    // Returns how many animations it restarted, here the scale and the fade.
    EXPECT_EQ(TweenAnimation::RestartAll(alert), 2);
    EXPECT_FLOAT_EQ(group.alpha, 0.f);  // back at the start at once
    Frames(2);
    EXPECT_NEAR(alert.transform().localScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(group.alpha, 0.25f, 1e-4f);
}

TEST_F(TweenAnimationTest, RelativeFromAnimationWaitsToBePlayedAndComesBackToItsPlace) {
    ASSERT_TRUE(Load());
    GameObject& rate = Object("rate");
    // The end value of -3 is relative and played "from": the slide starts at 2 - 3 = -1 and ends
    // at the object's own place, 2.
    TweenAnimation& slide = *rate.GetComponent<TweenAnimation>();
    Frames(4);
    EXPECT_FALSE(slide.IsPlaying());
    EXPECT_EQ(rate.transform().localPosition(), Vector3(2, 0, 0));  // not made until played

    slide.Restart();  // shows it: jumps 3 to the left, then slides back in after its delay
    EXPECT_EQ(rate.transform().localPosition(), Vector3(-1, 0, 0));
    // Four frames use up the delay of 0.5 s, during which the object already stands at the start.
    Frames(4);
    EXPECT_EQ(rate.transform().localPosition(), Vector3(-1, 0, 0));
    Frames(4);
    // OutBack gives about 1.088 at the midpoint, so x is about 2.26 here, past its place, before
    // it settles at 2.
    EXPECT_NEAR(rate.transform().localPosition().x, -1.f + 3.f * Easing::Evaluate(Ease::OutBack, 0.5f), 1e-4f);
    Frames(4);
    EXPECT_EQ(rate.transform().localPosition(), Vector3(2, 0, 0));
    EXPECT_TRUE(slide.IsComplete());

    slide.Restart();  // again, from the same start
    EXPECT_EQ(rate.transform().localPosition(), Vector3(-1, 0, 0));
    // 4 frames of delay and 8 of sliding. The same end as before shows that the offset of -3 does
    // not add up over restarts.
    Frames(12);
    EXPECT_EQ(rate.transform().localPosition(), Vector3(2, 0, 0));
}

TEST_F(TweenAnimationTest, DestroyingTheAnimationStopsItsTween) {
    ASSERT_TRUE(Load());
    GameObject& alert = Object("alert");
    Frames(1);
    // Before a :: the compiler looks for types and namespaces and passes over functions, so this
    // is the engine's Object and not the fixture's method of that name.
    for (TweenAnimation* a : alert.GetComponents<TweenAnimation>()) Object::Destroy(a);
    Frames(1);
    // Read after the frame that follows Destroy, so the test does not depend on whether the fade
    // still moves in that frame.
    const float alpha = alert.GetComponent<CanvasGroup>()->alpha;
    // Eight frames would be enough for the whole fade if its tween were still running.
    Frames(8);
    EXPECT_FLOAT_EQ(alert.GetComponent<CanvasGroup>()->alpha, alpha);
}

TEST_F(TweenAnimationTest, AnimationWithNothingToMoveWarns) {
    GameObject& bare = GameObject::Create("bare");
    TweenAnimation& fade = bare.AddComponent<TweenAnimation>();
    // Set before the first frame, when the animation starts and looks for something to fade.
    fade.animationType = TweenAnimationType::Fade;
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TweenAnimation on 'bare': nothing to Fade"));
    EXPECT_FALSE(fade.IsPlaying());
}

TEST_F(TweenAnimationTest, EasingsAreSceneDataByNameOrNumber) {
    const char* bad = R"({"objects": [{"id": "lever", "components": [
        {"type": "TweenAnimation", "ease": "SmoothStep"}]}]})";
    LoadResult failed = SceneLoader::LoadDocument(nlohmann::json::parse(bad), "scenes/park.json",
                                                  world.CreateScene("park", -1));
    // Stops here if the load succeeded, because front() on an empty error list is undefined.
    ASSERT_FALSE(failed.ok);
    // The message has to give both the field and the rejected name, so that whoever edits the
    // scene can find it.
    EXPECT_NE(failed.errors.front().find("TweenAnimation.ease"), std::string::npos) << failed.errors.front();
    EXPECT_NE(failed.errors.front().find("SmoothStep"), std::string::npos);
}

}  // namespace
