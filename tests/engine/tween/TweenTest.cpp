/*
 * Checks single tweens: the end state of each kind, the easing formulas, delays, loops, killing,
 * unscaled time, and what happens when a target is destroyed or a routine waits. The fixture steps
 * one world in frames of an eighth of a second, so a test starts a tween, plays a known number of
 * frames and compares the state with a value worked out by hand. Creating a tween moves nothing by
 * itself; the world's steps do. Several tests also rest on the order within a frame, where
 * routines run before tweens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// An exact binary fraction, so frame sums land on round durations.
constexpr float kFrame = 0.125f;
// For values halfway through a tween; end states are mostly compared exactly, since a tween has to
// land on its target.
constexpr float kTolerance = 1e-4f;

class TweenTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    // Rounds to whole frames: 0.75 s is 6 steps. A time that is no multiple of an eighth would
    // play a little longer or shorter.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, kTolerance);
        EXPECT_NEAR(actual.y, expected.y, kTolerance);
        EXPECT_NEAR(actual.z, expected.z, kTolerance);
    }

    World world;
};

// Starts a 1 s tween towards some end state on a fresh object and checks that state.
struct EndStateCase {
    const char* name;
    // Prepares the object and returns its tween without a completion callback, because the loop of
    // the test attaches its own.
    std::function<Tween(GameObject&)> start;
    std::function<void(GameObject&)> expectEnd;
};

TEST_F(TweenTest, EveryKindReachesItsEndStateAndCompletesOnce) {
    const std::vector<EndStateCase> cases = {
        {"Move", [](GameObject& o) { return Tweens::Move(o.transform(), {1, 2, 3}, 1.f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().position(), Vector3(1, 2, 3)); }},
        {"LocalMove", [](GameObject& o) { return Tweens::LocalMove(o.transform(), {-1, 0, 4}, 1.f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition(), Vector3(-1, 0, 4)); }},
        {"LocalMoveY keeps the other axes",
         [](GameObject& o) {
             // Non-zero values on the other axes, so that a tween writing zeros there would be
             // noticed.
             o.transform().SetLocalPosition({5, 1, 7});
             return Tweens::LocalMoveY(o.transform(), -2.f, 1.f);
         },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition(), Vector3(5, -2, 7)); }},
        {"LocalMoveZ",
         [](GameObject& o) {
             o.transform().SetLocalPosition({5, 1, 7});
             return Tweens::LocalMoveZ(o.transform(), 3.f, 1.f);
         },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition(), Vector3(5, 1, 3)); }},
        {"Rotate", [](GameObject& o) { return Tweens::Rotate(o.transform(), Vector3(0, 90, 0), 1.f); },
         [](GameObject& o) {
             // Compares by angle, since rounding rules out exact equality and a quaternion and its
             // negative are the same rotation.
             EXPECT_LT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
         }},
        {"LocalRotate under a turned parent",
         [](GameObject& o) {
             GameObject& parent = GameObject::Create("parent");
             parent.transform().SetEulerAngles({0, 45, 0});
             o.transform().SetParent(&parent.transform(), false);
             return Tweens::LocalRotate(o.transform(), Vector3(-30, 0, 0), 1.f);
         },
         [](GameObject& o) {
             // The parent is turned by 45 degrees, so local and world rotation differ, and a tween
             // that wrote the world rotation would fail here.
             EXPECT_LT(Quaternion::Angle(o.transform().localRotation(), Quaternion::Euler(-30, 0, 0)), 0.01f);
             EXPECT_LT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(-30, 45, 0)), 0.01f);
         }},
        {"Scale", [](GameObject& o) { return Tweens::Scale(o.transform(), 0.3f, 1.f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localScale(), Vector3(0.3f, 0.3f, 0.3f)); }},
        {"Jump lands on the target", [](GameObject& o) { return Tweens::Jump(o.transform(), {4, 1, 0}, 2.f, 3, 1.f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().position(), Vector3(4, 1, 0)); }},
        {"Shake returns to where it started",
         [](GameObject& o) {
             // Away from the origin, so that ending at zero cannot pass for returning to the
             // start.
             o.transform().SetLocalPosition({2, 0, 0});
             return Tweens::ShakePosition(o.transform(), 1.f, Vector3(0.5f, 0.5f, 0.5f));
         },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition(), Vector3(2, 0, 0)); }},
        {"Fade a canvas group", [](GameObject& o) { return Tweens::Fade(o.AddComponent<CanvasGroup>(), 0.f, 1.f); },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<CanvasGroup>()->alpha, 0.f); }},
        {"Fade an image keeps its colour",
         [](GameObject& o) {
             Image& image = o.AddComponent<Image>();
             image.color = Color(1.f, 0.5f, 0.25f, 0.f);
             return Tweens::Fade(image, 1.f, 1.f);
         },
         [](GameObject& o) {
             const Color c = o.GetComponent<Image>()->color;
             EXPECT_FLOAT_EQ(c.a, 1.f);
             // Green tells whether the fade spilled over: red starts at 1, the very value the fade
             // writes to alpha.
             EXPECT_FLOAT_EQ(c.g, 0.5f);
         }},
        {"Fade a text", [](GameObject& o) { return Tweens::Fade(o.AddComponent<Text>(), 0.f, 1.f); },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<Text>()->color.a, 0.f); }},
        {"Fill an image",
         [](GameObject& o) {
             Image& image = o.AddComponent<Image>();
             // Starts empty, so the full image at the end can be credited to the tween.
             image.SetFillAmount(0.f);
             return Tweens::FillAmount(image, 1.f, 1.f);
         },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<Image>()->fillAmount, 1.f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run one after another in the same world, each on an object of its own.
        GameObject& object = GameObject::Create(c.name);
        int completions = 0;
        // The callback refers to a local of this iteration, so the tween has to be over before the
        // iteration ends.
        Tween tween = c.start(object).OnComplete([&] { ++completions; });
        // Half of the second, 4 of 8 frames: still playing and nothing reported yet.
        Seconds(0.5f);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(tween.IsPlaying());
        Seconds(0.5f);
        // Checked right after the eighth frame, so the end state must be there in the same frame
        // as the completion.
        c.expectEnd(object);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        // Extra frames would show a second completion or a late write.
        Frames(3);
        EXPECT_EQ(completions, 1);
        c.expectEnd(object);  // nothing moves it after the end
    }
}

TEST_F(TweenTest, AnyFloatThroughGetterAndSetter) {
    float volume = 0.2f;
    // The start value comes from the getter: 0.2 to 1 over 2 s is 0.6 after one second.
    Tween tween = Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 1.f, 2.f).SetEase(Ease::Linear);
    Seconds(1.f);
    EXPECT_NEAR(volume, 0.6f, kTolerance);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(volume, 1.f);
    EXPECT_FALSE(tween.IsActive());
}

// The numbers scene data stores for easings, and the value each formula gives at a point.
struct EaseCase {
    Ease ease;
    // Stored in scene files, so an easing must keep its number; renumbering would change the look
    // of existing scenes.
    int number;
    // The point at which the formula is checked, as a share of the duration from 0 to 1.
    float t;
    float expected;
};

TEST_F(TweenTest, EasingsByNumberAtTheirMidpoints) {
    // The sine and cosine of 45 degrees, which the sine easings reach at their midpoints.
    const float sqrtHalf = std::sqrt(0.5f);
    // An InOut easing at 0.25 is halfway through its first half and gives half of what the In form
    // gives at 0.5: InQuad has 0.25 there, so InOutQuad has 0.125. At 0.75 it mirrors this:
    // InOutCubic gives 1 - 0.125 / 2 = 0.9375.
    const std::vector<EaseCase> cases = {
        {Ease::Unset, 0, 0.5f, 0.75f},  // the default easing, OutQuad
        {Ease::Linear, 1, 0.5f, 0.5f},
        {Ease::InSine, 2, 0.5f, 1.f - sqrtHalf},
        {Ease::OutSine, 3, 0.5f, sqrtHalf},
        {Ease::InOutSine, 4, 0.25f, 0.5f * (1.f - sqrtHalf)},
        {Ease::InQuad, 5, 0.5f, 0.25f},
        {Ease::OutQuad, 6, 0.5f, 0.75f},
        {Ease::InOutQuad, 7, 0.25f, 0.125f},
        {Ease::InCubic, 8, 0.5f, 0.125f},
        {Ease::OutCubic, 9, 0.5f, 0.875f},
        {Ease::InOutCubic, 10, 0.75f, 0.9375f},
        {Ease::InQuart, 11, 0.5f, 0.0625f},
        {Ease::OutQuart, 12, 0.5f, 0.9375f},
        {Ease::InOutQuart, 13, 0.25f, 0.03125f},
        {Ease::InQuint, 14, 0.5f, 0.03125f},
        {Ease::OutQuint, 15, 0.5f, 0.96875f},
        {Ease::InOutQuint, 16, 0.25f, 0.015625f},
        {Ease::InExpo, 17, 0.5f, 0.03125f},
        {Ease::OutExpo, 18, 0.5f, 0.96875f},
        {Ease::InOutExpo, 19, 0.25f, 0.015625f},
        {Ease::InCirc, 20, 0.5f, 1.f - std::sqrt(0.75f)},
        {Ease::OutCirc, 21, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 22, 0.25f, 0.5f * (1.f - std::sqrt(0.75f))},
        {Ease::InElastic, 23, 0.5f, -0.015625f},
        {Ease::OutElastic, 24, 0.5f, 1.015625f},
        {Ease::InOutElastic, 25, 0.5f, 0.5f},
        {Ease::InBack, 26, 0.5f, -0.0876975f},  // dips below the start
        {Ease::OutBack, 27, 0.5f, 1.0876975f},  // overshoots the end
        {Ease::InOutBack, 28, 0.5f, 0.5f},
        {Ease::InBounce, 29, 0.5f, 0.234375f},
        {Ease::OutBounce, 30, 0.5f, 0.765625f},
        {Ease::InOutBounce, 31, 0.25f, 0.1171875f},
    };
    // Makes the table complete: a new easing that raises kEaseCount fails here until it gets a
    // row.
    ASSERT_EQ(static_cast<int>(cases.size()), kEaseCount);
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.ease));
        EXPECT_EQ(EaseFromValue(c.number), c.ease);
        // The start has a wider tolerance than the end, as the usual exponential formula, 2 to the
        // power 10 (t - 1), gives about 0.00098 at 0.
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.f), 0.f, 1e-3f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.f), 1.f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);

        // The same point through a running tween of a value from 10 to 20.
        float value = 10.f;
        Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 20.f, 2.f).SetEase(c.ease);
        // The tween lasts 2 s, so a point of 0.25 is reached after 0.5 s, or 4 frames.
        Seconds(2.f * c.t);
        // Values outside the range have to pass through unclamped: InBack at its midpoint gives
        // about 9.12, below the start of 10.
        EXPECT_NEAR(value, 10.f + 10.f * c.expected, 1e-3f);
        // Plays the rest, so that no tween still holds a reference to this iteration's value when
        // the next one begins.
        Seconds(2.f * (1.f - c.t));
        EXPECT_NEAR(value, 20.f, 1e-4f);
    }
    // Numbers run from 0 to kEaseCount - 1, so the count itself is the first one refused.
    EXPECT_FALSE(EaseFromValue(kEaseCount).has_value());
    EXPECT_FALSE(EaseFromValue(-1).has_value());
    Ease parsed{};
    EXPECT_TRUE(Parse("InOutBack", parsed));
    EXPECT_EQ(parsed, Ease::InOutBack);
}

TEST_F(TweenTest, DesignerCurveEasesInsteadOfTheStandardList) {
    // The curve spans 2 and has its middle key at 1, so it tells whether the tween stretches its
    // own progress over the whole span of the curve.
    AnimationCurve curve = AnimationCurve::Linear(0.f, 0.f, 2.f, 1.f);  // its own time span: 2
    curve.AddKey(1.f, 0.9f);
    GameObject& window = GameObject::Create("window");
    // The later SetEase wins. InQuad would give 2.5 at the midpoint, where the curve gives 9.
    Tweens::LocalMoveY(window.transform(), 10.f, 1.f).SetEase(Ease::InQuad).SetEase(curve);
    Seconds(0.5f);
    EXPECT_NEAR(window.transform().localPosition().y, 9.f, kTolerance);
    Seconds(0.5f);
    EXPECT_NEAR(window.transform().localPosition().y, 10.f, kTolerance);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItBegins) {
    GameObject& message = GameObject::Create("message");
    CanvasGroup& group = message.AddComponent<CanvasGroup>();
    group.alpha = 1.f;
    // Waits for 1 s and then fades for 2 s, so it ends at 3 s.
    Tween tween = Tweens::Fade(group, 0.f, 2.f).SetDelay(1.f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    group.alpha = 0.5f;  // changed during the delay: the fade starts from here
    Seconds(0.5f + 1.f);
    // Half a second ends the delay and one more second is half of the fade: from 0.5 that leaves
    // 0.25, while from the original 1 it would be 0.5.
    EXPECT_NEAR(group.alpha, 0.25f, kTolerance);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(group.alpha, 0.f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompletingJumpsToTheEnd) {
    GameObject& door = GameObject::Create("door");
    GameObject& other = GameObject::Create("other");
    int doorCompletions = 0;
    int otherCompletions = 0;
    Tween open = Tweens::LocalRotate(door.transform(), Vector3(0, 90, 0), 1.f).SetEase(Ease::Linear).OnComplete([&] {
        ++doorCompletions;
    });
    Tweens::Move(other.transform(), {0, 0, 5}, 1.f).OnComplete([&] { ++otherCompletions; });
    // Halfway through both tweens, so the kill finds the door at 45 of its 90 degrees.
    Seconds(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(door.transform()));
    EXPECT_EQ(Tweens::Kill(door.transform()), 1);
    EXPECT_FALSE(open.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(door.transform()));
    // Long enough for the killed tween to have finished had it gone on, and for the other one to
    // complete.
    Seconds(1.f);
    EXPECT_NEAR(door.transform().localEulerAngles().y, 45.f, 0.01f);  // left half open
    EXPECT_EQ(doorCompletions, 0);
    EXPECT_EQ(otherCompletions, 1);  // the other object's tween ran on

    // A press that completes the running tween first (the machine button).
    GameObject& button = GameObject::Create("button");
    int pressed = 0;
    Tweens::LocalMoveY(button.transform(), -0.1f, 0.75f).OnComplete([&] { ++pressed; });
    Frames(1);
    // The completion runs inside Kill: pressed is already 1 on the next line, with no frame in
    // between.
    EXPECT_EQ(Tweens::Kill(button.transform(), true), 1);
    EXPECT_EQ(pressed, 1);
    EXPECT_NEAR(button.transform().localPosition().y, -0.1f, kTolerance);
    // Nothing is left to kill, so the count is 0 and the callback does not run twice.
    EXPECT_EQ(Tweens::Kill(button.transform(), true), 0);
    EXPECT_EQ(pressed, 1);
}

TEST_F(TweenTest, KillByGameObjectReachesTweensOfItsComponents) {
    GameObject& overlay = GameObject::Create("overlay");
    Image& background = overlay.AddComponent<Image>();
    CanvasGroup& content = overlay.AddComponent<CanvasGroup>();
    background.color.a = 0.f;
    content.alpha = 0.f;
    // These three tweens have three different targets, the image, the canvas group and the
    // transform, joined just by the object that owns them.
    Tweens::Fade(background, 1.f, 1.f);
    Tweens::Fade(content, 1.f, 1.f);
    Tweens::Move(overlay.transform(), {1, 0, 0}, 1.f);
    // A bystander, to show that the kill stops at the given object.
    GameObject& elsewhere = GameObject::Create("elsewhere");
    Tweens::Move(elsewhere.transform(), {1, 0, 0}, 1.f);
    Frames(1);
    EXPECT_EQ(Tweens::Kill(overlay), 3);
    EXPECT_FALSE(Tweens::IsTweening(overlay));
    EXPECT_TRUE(Tweens::IsTweening(elsewhere));
}

class Waiter : public Component {
public:
    std::vector<std::string> trace;
    // Writes the frame number before, between and after two awaited moves, so a test can read when
    // each wait ended. The button is held by reference and has to outlive the routine.
    Routine Press(Transform& button) {
        trace.push_back("down@" + std::to_string(Time::frameCount));
        co_await Tweens::LocalMoveZ(button, -0.2f, 0.5f);
        trace.push_back("pressed@" + std::to_string(Time::frameCount));
        co_await Tweens::LocalMoveZ(button, 0.f, 0.25f);
        trace.push_back("released@" + std::to_string(Time::frameCount));
    }
    // Works with a handle made elsewhere, which lets a test kill the tween or destroy its target
    // during the wait.
    Routine Await(Tween tween) {
        co_await tween;
        trace.push_back("resumed@" + std::to_string(Time::frameCount));
    }
};

TEST_F(TweenTest, RoutineAwaitsATweenAndResumesTheFrameAfterItEnds) {
    GameObject& host = GameObject::Create("host");
    GameObject& button = GameObject::Create("button");
    Waiter& waiter = host.AddComponent<Waiter>();
    world.Step(kFrame);  // frame 1
    waiter.StartCoroutine(waiter.Press(button.transform()));
    // 0.5 s = 4 frames: the tween ends in frame 5; routines run before tweens, so the routine sees it in frame 6.
    Frames(4);
    EXPECT_NEAR(button.transform().localPosition().z, -0.2f, kTolerance);
    // The button has arrived, but the routine has not run since, so "down" is still the one entry.
    ASSERT_EQ(waiter.trace.size(), 1u);
    Frames(1);
    ASSERT_EQ(waiter.trace.size(), 2u);
    EXPECT_EQ(waiter.trace[1], "pressed@6");
    // Started by the routine in frame 6, the second tween already moves in frame 6: it ends in 7.
    Frames(2);
    // The second move takes 0.25 s, frames 6 and 7, and the routine notices its end in frame 8.
    ASSERT_EQ(waiter.trace.size(), 3u);
    EXPECT_EQ(waiter.trace[2], "released@8");
    EXPECT_NEAR(button.transform().localPosition().z, 0.f, kTolerance);
}

TEST_F(TweenTest, AwaitingAKilledTweenResumesWithoutItsCompletion) {
    GameObject& host = GameObject::Create("host");
    Waiter& waiter = host.AddComponent<Waiter>();
    GameObject& target = GameObject::Create("target");
    bool completed = false;
    // Ten seconds, far more than the test plays, so it cannot finish by itself.
    Tween tween = Tweens::Scale(target.transform(), 2.f, 10.f).OnComplete([&] { completed = true; });
    world.Step(kFrame);
    waiter.StartCoroutine(waiter.Await(tween));
    Frames(2);
    EXPECT_TRUE(waiter.trace.empty());
    // Without the argument true this neither jumps to the end nor reports completion, yet a
    // waiting routine must still be let go.
    tween.Kill();
    Frames(1);
    // The routine wakes in the frame after the kill, as it would after a normal end.
    ASSERT_EQ(waiter.trace.size(), 1u);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensSilently) {
    GameObject& host = GameObject::Create("host");
    Waiter& waiter = host.AddComponent<Waiter>();
    GameObject& stone = GameObject::Create("stone");
    GameObject& label = GameObject::Create("label");
    Text& text = label.AddComponent<Text>();
    int completions = 0;
    // Three ways to depend on a target: a transform, a single component, and an object bound by
    // hand.
    Tween shrink = Tweens::Scale(stone.transform(), 0.3f, 2.f).OnComplete([&] { ++completions; });
    Tween fade = Tweens::Fade(text, 0.f, 2.f).OnComplete([&] { ++completions; });
    float follower = 0.f;
    // A getter and setter alone tie the tween to no object; SetTarget makes it end together with
    // the stone.
    Tween bound = Tweens::To([&] { return follower; }, [&](float v) { follower = v; }, 1.f, 2.f)
                      .SetTarget(stone)
                      .OnComplete([&] { ++completions; });
    world.Step(kFrame);
    waiter.StartCoroutine(waiter.Await(shrink));
    Frames(2);
    Object::Destroy(stone);
    Object::Destroy(text);  // a component alone
    Frames(1);              // destroyed at the end of this frame
    // Read once the stone is gone, as the value from which the bound tween may no longer move.
    const float followerAtDestroy = follower;
    // Longer than the 2 s of each tween, so one that survived would have completed by now.
    Seconds(3.f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(shrink.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_FLOAT_EQ(follower, followerAtDestroy);
    ASSERT_EQ(waiter.trace.size(), 1u);  // the routine waiting on the stone's tween went on
    ASSERT_NE(TweenManager::Existing(), nullptr);
    // Ended tweens also have to leave the manager, not just stop moving.
    EXPECT_EQ(TweenManager::Existing()->activeCount(), 0);
    shrink.Kill(true);  // a handle outliving its target does nothing
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    GameObject& overlay = GameObject::Create("overlay");
    CanvasGroup& fade = overlay.AddComponent<CanvasGroup>();
    fade.alpha = 0.f;
    GameObject& door = GameObject::Create("door");
    Time::timeScale = 0.f;
    // The delay ignores the time scale too: 0.5 s of waiting and 1 s of fading end exactly at 1.5
    // s.
    Tween realTime = Tweens::Fade(fade, 1.f, 1.f).SetUnscaled().SetDelay(0.5f);
    Tween gameTime = Tweens::Move(door.transform(), {0, 0, 3}, 1.f);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(fade.alpha, 1.f);
    EXPECT_FALSE(realTime.IsActive());
    EXPECT_EQ(door.transform().position(), Vector3::zero());
    // At a time scale of 0 a tween stands still but stays alive, ready to go on.
    EXPECT_TRUE(gameTime.IsActive());
    Time::timeScale = 0.5f;  // half speed: 1 s of tween takes 2 s
    Seconds(1.f);
    // Half of the tween has played, and the default easing gives 0.75 there, so the door is at
    // 2.25 of 3.
    EXPECT_NEAR(door.transform().position().z, 3.f * Easing::Evaluate(Ease::OutQuad, 0.5f), kTolerance);
    Seconds(1.f);
    EXPECT_EQ(door.transform().position(), Vector3(0, 0, 3));
}

TEST_F(TweenTest, JumpArcRisesByItsHeightOnEachHop) {
    GameObject& player = GameObject::Create("player");
    // Starts at a height of 1, so the arc is seen to add to the ground level and not to replace
    // it.
    player.transform().SetPosition({0, 1, 0});
    Tweens::Jump(player.transform(), {4, 1, 0}, 2.f, 2, 1.f).SetEase(Ease::Linear);
    Seconds(0.25f);  // top of the first hop
    // Each of the two hops takes half a second and covers 2 in x, so its top is at x = 1, with y =
    // 1 + 2.
    ExpectNear(player.transform().position(), {1, 3, 0});
    Seconds(0.25f);  // landing between the hops
    ExpectNear(player.transform().position(), {2, 1, 0});
    // At 0.625 s a quarter of the second hop is done, and 4 * 0.25 * 0.75 = 0.75 of the height of
    // 2 is added.
    Seconds(0.125f);  // halfway up the second: 4 p (1 - p) at p = 1/4
    ExpectNear(player.transform().position(), {2.5f, 1.f + 2.f * 0.75f, 0});
    Seconds(0.375f);
    ExpectNear(player.transform().position(), {4, 1, 0});
}

std::vector<Vector3> ShakeTrack(World& world, uint64_t seed, bool fadeOut) {
    // Seeded before the shake is made, since its random values have to come from this seed.
    Random::InitState(seed);
    GameObject& door = GameObject::Create("garage");
    door.transform().SetLocalPosition({0, 2, 0});
    Tweens::ShakePosition(door.transform(), 0.5f, Vector3(0.2f, 0.f, 0.1f), 10, 90.f, fadeOut);
    std::vector<Vector3> track;
    // 32 steps of 1/64 s make up exactly the 0.5 s of the shake, so the last sample is its end.
    for (int i = 0; i < 32; ++i) {
        world.Step(1.f / 64.f);
        // Stored as the offset from the resting place, so runs can be compared with each other and
        // with the strength.
        track.push_back(door.transform().localPosition() - Vector3(0, 2, 0));
    }
    // Gone at once, so that the next run does not share the world with this object.
    Object::DestroyImmediate(&door);
    return track;
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesAndReplaysFromTheSeed) {
    const std::vector<Vector3> track = ShakeTrack(world, 7, true);
    // The largest offset within the first 16 samples and within the last 16.
    float early = 0.f;
    float late = 0.f;
    for (size_t i = 0; i < track.size(); ++i) {
        const Vector3 offset = track[i];
        EXPECT_LE(std::fabs(offset.x), 0.2f + 1e-5f);
        EXPECT_FLOAT_EQ(offset.y, 0.f);  // no strength on that axis
        EXPECT_LE(std::fabs(offset.z), 0.1f + 1e-5f);
        (i < track.size() / 2 ? early : late) = std::max(i < track.size() / 2 ? early : late, offset.magnitude());
    }
    EXPECT_GT(early, 0.05f);  // it really shakes
    EXPECT_LT(late, early);   // and dies down
    // Exact on purpose: the shake has to put the object back, not merely fade to something small.
    EXPECT_EQ(track.back(), Vector3::zero());

    // The seed of the first run again, which must give the same offsets bit for bit.
    const std::vector<Vector3> again = ShakeTrack(world, 7, true);
    const std::vector<Vector3> otherSeed = ShakeTrack(world, 8, true);
    bool differs = false;
    for (size_t i = 0; i < track.size(); ++i) {
        EXPECT_EQ(again[i], track[i]);
        // One differing sample is enough; single ones may agree by chance, and the last is the
        // resting place in each run.
        differs = differs || !(otherSeed[i] == track[i]);
    }
    EXPECT_TRUE(differs);
}

TEST_F(TweenTest, YoyoLoopsPlayBackAndCompleteOnceAtTheEnd) {
    GameObject& icon = GameObject::Create("alert");
    int completions = 0;
    // Four passes of 0.5 s, there and back twice, take 2 s in total.
    Tweens::Scale(icon.transform(), 2.f, 0.5f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    Seconds(0.5f);
    EXPECT_NEAR(icon.transform().localScale().x, 2.f, kTolerance);
    Seconds(0.25f);
    // 0.75 s is halfway through the second pass, which runs from 2 back to 1.
    EXPECT_NEAR(icon.transform().localScale().x, 1.5f, kTolerance);
    Seconds(1.25f);
    // An even number of passes ends where it began, at 1 and not at 2.
    EXPECT_NEAR(icon.transform().localScale().x, 1.f, kTolerance);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenStartedFromACompletionBeginsOnTheNextFrame) {
    GameObject& message = GameObject::Create("message");
    CanvasGroup& group = message.AddComponent<CanvasGroup>();
    group.alpha = 0.f;
    // Declared outside the callback, so that the test can look at the tween made there.
    Tween fadeOut;
    Tweens::Fade(group, 1.f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        fadeOut = Tweens::Fade(group, 0.f, 0.25f).SetEase(Ease::Linear);
    });
    Seconds(0.25f);
    // Had the new fade taken part in the frame that created it, alpha would already have dropped
    // below 1.
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    EXPECT_TRUE(fadeOut.IsActive());
    Frames(1);
    // One of its two frames has played, so the fade is halfway down.
    EXPECT_NEAR(group.alpha, 0.5f, kTolerance);
    Frames(1);
    EXPECT_FLOAT_EQ(group.alpha, 0.f);
}

// Engine modules that come after the UI in the world's list of subsystems (physics, rendering...).
struct LaterSubsystemA : WorldSubsystem {
    int frames = 0;
    // Counts frame starts, so a frame in which this subsystem was passed over leaves the number
    // short.
    void FrameStart() override { ++frames; }
};
// Adds one more entry behind the first, so the list goes on past the subsystem that counts.
struct LaterSubsystemB : WorldSubsystem {};

TEST_F(TweenTest, FirstTweenOfTheWorldStartedByAButtonClick) {
    // The click arrives while the world runs its subsystems' frame start, and the tween manager is
    // made then: the subsystems after the event system must still run that frame.
    Screen::SetSize(1280, 720);
    GameObject& canvasObject = GameObject::Create("canvas");
    RectTransform::Of(canvasObject);
    canvasObject.AddComponent<Canvas>();
    GameObject& buttonObject = GameObject::Create("button", &canvasObject.transform());
    RectTransform& rect = RectTransform::Of(buttonObject);
    // Anchored to the middle of its parent and 200 by 100 in size, the button lies under the
    // touches at (640, 360), the centre of the 1280 by 720 screen.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {200.f, 100.f};
    buttonObject.AddComponent<Image>();
    Button& button = buttonObject.AddComponent<Button>();
    GameObject& panel = GameObject::Create("panel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.f;
    // The first tween of this world, so the tween manager comes into being inside the click.
    button.onClick.AddListener([&] { Tweens::Fade(group, 1.f, 0.25f); });
    // One frame with the UI in place comes before the counting subsystem is added, so its count
    // starts after this one.
    Frames(1);
    LaterSubsystemA& later = world.Subsystem<LaterSubsystemA>();
    world.Subsystem<LaterSubsystemB>();
    // Confirms the setup: a manager that already existed would leave nothing to test.
    ASSERT_EQ(TweenManager::Existing(), nullptr);
    Input::FeedTouch(0, TouchPhase::Began, {640.f, 360.f});
    Frames(1);
    // Press and release go in separate frames, and the click follows from the release.
    Input::FeedTouch(0, TouchPhase::Ended, {640.f, 360.f});
    Frames(1);
    ASSERT_NE(TweenManager::Existing(), nullptr);
    // One frame start for the press and one for the release; the second is the frame in which the
    // manager was added.
    EXPECT_EQ(later.frames, 2);
    // Two frames, the whole length of the fade, show that the new manager also runs its tweens.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
}

}  // namespace
