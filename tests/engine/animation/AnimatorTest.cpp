/*
 * Drives an Animator through a small made-up controller and checks its states, events, blending
 * and warnings. Each test sets parameters or asks for a state, steps the world, then reads the
 * result from three places: the recorder's timed calls, the height of the Head bone, and the
 * animator's own state info. The idle curve raises the head by 1 m a second, so the height doubles
 * as a clock for that state. The Speed parameter has to suit the state under test, or a transition
 * leaves it.
 */
#include <gmock/gmock.h>

#include "AnimationFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::test;
using ::testing::ElementsAre;

namespace {

// A small model: an idle that raises the head, a walk with two footsteps a pass, a one-shot attack with
// its catch events, and a wake-up that hands back to idle at its end.
constexpr const char* kModel = R"({
  "parameters": {"Speed": "float", "animation": {"type": "bool", "default": true}, "hit": "trigger"},
  "defaultState": "idle",
  "states": {
    "idle": {"length": 1, "curves": {"Head": {"position": [[0, 0, 0, 0], [1, 0, 1, 0]], "interpolation": "linear"}},
             "transitions": [{"to": "walk", "duration": 0.25, "conditions": [["Speed", "greater", 0.1]]},
                             {"to": "attack", "duration": 0, "conditions": [["hit", "trigger"]]}]},
    "walk": {"length": 0.5,
             "events": [{"time": 0.125, "function": "PlayStepSound"}, {"normalizedTime": 0.75, "function": "PlayStepSound"}],
             "transitions": [{"to": "idle", "duration": 0, "conditions": [["Speed", "less", 0.1]]}]},
    "attack": {"length": 1, "loop": false,
               "events": [{"time": 0.25, "function": "StartFreezeParticles"}, {"time": 1, "function": "FinishedFreezingPlayer"}]},
    "end_sleep": {"length": 0.5, "loop": false, "transitions": [{"to": "idle", "exitTime": 1, "duration": 0}]},
    "off": {"length": 1}
  },
  "anyState": [{"to": "off", "duration": 0, "conditions": [["animation", "false"]]}]
})";

// Holds a model with one Head bone, and puts the recorder and the animator on the same object so
// that the animator's events find a handler.
class AnimatorTest : public AnimationFixture {
protected:
    AnimatorTest() {
        GameObject& head = GameObject::Create("Head", &model.transform());
        // This is the rest height that shows through in states without a Head curve, such as walk.
        head.transform().SetLocalPosition({0.f, 0.f, 0.f});
        recorder = &model.AddComponent<CallRecorder>();
        animator = &model.AddComponent<Animator>();
        animator->SetController(Controller("zov_test", kModel));
        // Speed must not be below 0.1 here, or the walk state would hand over to idle by itself.
        animator->SetFloat("Speed", 1.f);  // walking, unless a test says otherwise
    }

    float headHeight() const { return model.transform().Find("Head")->localPosition().y; }

    // Initialised after the base fixture, so the world already exists, and before the constructor
    // body that adds to it.
    GameObject& model = GameObject::Create("zov");
    CallRecorder* recorder = nullptr;
    Animator* animator = nullptr;
};

// A pass lasts 0.5 s with steps at 0.125 s and at 0.75 of the length, which is 0.375 s. One second
// gives two passes, hence four calls and a normalised time of 2, which counts whole passes instead
// of wrapping.
TEST_F(AnimatorTest, EventsFireAtTheirTimesOnEveryPassOfALoopingState) {
    animator->Play("walk");
    Seconds(1.f);
    EXPECT_THAT(recorder->calls, ElementsAre("PlayStepSound@0.125", "PlayStepSound@0.375", "PlayStepSound@0.625",
                                             "PlayStepSound@0.875"));
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "walk");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 2.f);
}

// The attack starts at 0.25 s, so its events at 0.25 and 1 land at 0.5 and 1.25. The walk still
// fires its second-pass step at 0.625, but not the one due at 0.875, because the fade is over at
// 0.75.
TEST_F(AnimatorTest, EventsOfBothStatesFireDuringACrossFadeAndAOneShotEndsOnce) {
    animator->Play("walk");
    Seconds(0.25f);
    ASSERT_TRUE(animator->CrossFade("attack", 0.5f));
    // The target is the current state at once; the walk plays on underneath until the fade ends at 0.75.
    EXPECT_EQ(animator->currentStateName(), "attack");
    EXPECT_TRUE(animator->IsInTransition());
    Seconds(0.5f);
    EXPECT_FALSE(animator->IsInTransition());
    // This runs on to 2 s, well past the attack's end, to show that the final event does not
    // repeat and the normalised time stays at 1.
    Seconds(1.25f);
    EXPECT_THAT(recorder->calls, ElementsAre("PlayStepSound@0.125", "PlayStepSound@0.375", "StartFreezeParticles@0.5",
                                             "PlayStepSound@0.625", "FinishedFreezingPlayer@1.25"));
    const AnimatorStateInfo info = animator->GetCurrentStateInfo();
    EXPECT_EQ(info.name, "attack");
    EXPECT_FLOAT_EQ(info.length, 1.f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.f);
}

TEST_F(AnimatorTest, AnEventAtTheStartFiresWhenTheStateIsEntered) {
    auto controller = Controller("start_event", R"({"defaultState": "a", "states": {
        "a": {"length": 1, "events": [{"time": 0, "function": "PlayStepSound"}]}}})");
    animator->SetController(controller);
    animator->Play("a", 0.f);
    Seconds(1.5f);  // the start of the second pass fires it again
    // The entry event is delivered by the first step, so it carries that frame's time, 0.0625, and
    // not 0.
    EXPECT_THAT(recorder->calls, ElementsAre("PlayStepSound@0.0625", "PlayStepSound@1"));
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheStillPlayingStateToTheTarget) {
    // With Speed at 0 the idle state does not leave for walk, so the fade below is the first
    // change of state.
    animator->SetFloat("Speed", 0.f);
    Seconds(0.5f);  // idle raises the head linearly, 1 m a second
    EXPECT_FLOAT_EQ(headHeight(), 0.5f);
    animator->CrossFade("walk", 0.25f);
    Frames(2);  // halfway: idle is at 0.625, walk leaves the head at rest (0)
    EXPECT_FLOAT_EQ(headHeight(), 0.3125f);
    Frames(2);
    EXPECT_FLOAT_EQ(headHeight(), 0.f);
}

// Each row starts in a given state, changes one parameter and names the state expected a second
// later.
TEST_F(AnimatorTest, ParametersDriveTransitions) {
    struct Case {
        const char* name;
        const char* start;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // The trigger row is last, so the check after the loop sees what the transition did to "hit"
    // without a Rebind in between.
    const std::vector<Case> cases = {
        {"speed above threshold", "idle", [](Animator& a) { a.SetFloat("Speed", 1.f); }, "walk"},
        {"speed below threshold", "walk", [](Animator& a) { a.SetFloat("Speed", 0.f); }, "idle"},
        {"bool off from any state", "walk", [](Animator& a) { a.SetBool("animation", false); }, "off"},
        {"exit time hands back", "end_sleep", [](Animator&) {}, "idle"},
        {"trigger", "idle", [](Animator& a) { a.SetTrigger("hit"); }, "attack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the parameters back to their defaults. The row that turns "animation" off would
        // otherwise send the following rows to "off" as well.
        animator->Rebind();
        // Chosen so that the start state holds until the row makes its change: walk needs a speed
        // above the threshold, idle one below it.
        animator->SetFloat("Speed", std::string(c.start) == "walk" ? 1.f : 0.f);
        animator->Play(c.start, 0.f);
        Frames(1);
        c.set(*animator);
        Seconds(1.f);
        EXPECT_EQ(animator->currentStateName(), c.expected);
    }
    EXPECT_FALSE(animator->GetBool("hit"));  // used up by the transition it fired
}

// Starting at 0.5, one frame gives 0.5625. The second Play names no time and must not restart the
// state, so the next frame gives 0.625 rather than 0.0625.
TEST_F(AnimatorTest, PlayAtANormalisedTimeJumpsThereAndPlayingTheCurrentStateAgainChangesNothing) {
    animator->SetFloat("Speed", 0.f);
    animator->Play("idle", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(headHeight(), 0.5625f);
    animator->Play("idle");
    Frames(1);
    EXPECT_FLOAT_EQ(headHeight(), 0.625f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.625f);
}

// Three failed requests through two different methods share one warning. The walk is not
// disturbed: its step at 0.375 still arrives on time.
TEST_F(AnimatorTest, AMissingStateLogsOneWarningNamingItAndPlaysNothing) {
    animator->Play("walk");
    Seconds(0.25f);
    LogCapture log;
    EXPECT_FALSE(animator->CrossFade("walk_crawl", 0.2f));
    EXPECT_FALSE(animator->Play("walk_crawl"));
    EXPECT_FALSE(animator->CrossFade("walk_crawl", 0.2f));
    EXPECT_EQ(log.Count("'walk_crawl'"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'zov' (zov_test): no state named 'walk_crawl'"));
    EXPECT_EQ(animator->currentStateName(), "walk");
    EXPECT_FALSE(animator->IsInTransition());
    Seconds(0.25f);
    EXPECT_THAT(recorder->calls, ElementsAre("PlayStepSound@0.125", "PlayStepSound@0.375"));
}

// The event comes round four times in the second, at 0.125, 0.375, 0.625 and 0.875, yet is
// reported once. This controller declares no parameters, so both SetFloat calls miss and they too
// share one warning.
TEST_F(AnimatorTest, AnEventNobodyHandlesWarnsOnceAndAMissingParameterToo) {
    auto controller = Controller("unhandled", R"({"defaultState": "a", "states": {
        "a": {"length": 0.25, "events": [{"time": 0.125, "function": "Roar"}]}}})");
    animator->SetController(controller);
    LogCapture log;
    Seconds(1.f);
    animator->SetFloat("Speed", 2.f);
    animator->SetFloat("Speed", 3.f);
    EXPECT_EQ(log.Count("no component handles the event 'Roar'"), 1);
    EXPECT_EQ(log.Count("no parameter named 'Speed'"), 1);
}

// While disabled, the animator must not write over the height of 5 set by hand. Once enabled it
// begins idle again from 0, so one frame gives 0.0625 and not a value carried on from 0.5.
TEST_F(AnimatorTest, ADisabledAnimatorLeavesItsBonesAloneAndStartsOverWhenEnabled) {
    animator->SetFloat("Speed", 0.f);
    Seconds(0.5f);
    animator->SetEnabled(false);
    model.transform().Find("Head")->SetLocalPosition({0.f, 5.f, 0.f});  // a ragdoll moves the bone
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(headHeight(), 5.f);
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_FLOAT_EQ(headHeight(), 0.0625f);
}

}  // namespace
