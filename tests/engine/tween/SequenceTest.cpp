/*
 * Checks sequences, which are tweens that play other tweens, pauses and callbacks on one shared
 * timeline. Each test builds a sequence, steps the fixture's world in frames of an eighth of a
 * second, and compares transforms, alphas and callback traces with the values worked out for that
 * moment. Looping, killing, destroyed targets and refused additions are covered too. Since tweens
 * advance just when the world steps, the order of the Step and Seconds calls is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

// A power of two, so the summed frame times are exact and the traces can compare times as text,
// such as "1.000000".
constexpr float kSequenceFrame = 0.125f;

class SequenceTest : public ::testing::Test {
protected:
    void Seconds(float seconds) {
        // Adding a half before the cut rounds to the nearest frame: 0.375 s gives 3.5, cut to 3
        // steps.
        for (int i = 0, n = static_cast<int>(seconds / kSequenceFrame + 0.5f); i < n; ++i) world.Step(kSequenceFrame);
    }
    World world;
};

// A window that slides in while it fades in, pauses, rings, then grows.
TEST_F(SequenceTest, AppendJoinIntervalAndCallbackPlayOnOneTimeline) {
    GameObject& window = GameObject::Create("window");
    CanvasGroup& group = window.AddComponent<CanvasGroup>();
    group.alpha = 0.f;
    std::vector<std::string> trace;
    // On the timeline, slide and fade share 0 to 1 s, the pause runs to 1.5 s, the ring falls at
    // its end, and the scale takes 1.5 to 2 s.
    Tween sequence = Tweens::Sequence()
                         .Append(Tweens::LocalMoveX(window.transform(), 10.f, 1.f)
                                     .SetEase(Ease::Linear)
                                     .OnComplete([&] { trace.push_back("slid@" + std::to_string(Time::time)); }))
                         .Join(Tweens::Fade(group, 1.f, 1.f).SetEase(Ease::Linear))
                         .AppendInterval(0.5f)
                         .AppendCallback([&] { trace.push_back("ring@" + std::to_string(Time::time)); })
                         .Append(Tweens::Scale(window.transform(), 2.f, 0.5f).SetEase(Ease::Linear))
                         .OnComplete([&] { trace.push_back("done@" + std::to_string(Time::time)); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.f);
    Seconds(0.5f);
    EXPECT_NEAR(window.transform().localPosition().x, 5.f, 1e-4f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    // Now at 1.25 s, inside the pause: the slide has reported its end, and the ring is still to
    // come.
    Seconds(0.75f);
    EXPECT_NEAR(window.transform().localPosition().x, 10.f, 1e-4f);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"slid@1.000000"}));
    // The scale reads its start when the playhead reaches it, not when the sequence was built.
    window.transform().SetLocalScale({3.f, 3.f, 3.f});
    Seconds(0.5f);
    // At 1.75 s the scale is halfway from 3 to 2. Had it kept the scale of 1 from when the
    // sequence was built, this would be 1.5.
    EXPECT_NEAR(window.transform().localScale().x, 2.5f, 1e-4f);
    Seconds(0.25f);
    EXPECT_NEAR(window.transform().localScale().x, 2.f, 1e-4f);
    EXPECT_EQ(trace, (std::vector<std::string>{"slid@1.000000", "ring@1.500000", "done@2.000000"}));
    EXPECT_FALSE(sequence.IsActive());
    ASSERT_NE(TweenManager::Existing(), nullptr);
    EXPECT_EQ(TweenManager::Existing()->activeCount(), 0);
}

TEST_F(SequenceTest, InsertAndRestartingLoopsReplayFromTheStart) {
    GameObject& icon = GameObject::Create("alert");
    int rings = 0;
    // One pass lasts 1 s: the scale goes 1 to 2 and back, the inserted move runs from 0.25 to 0.5
    // s beside the first half, and the ring falls at 0.5 s. Insertions lie within the pass and do
    // not lengthen it.
    Tween pulse = Tweens::Sequence()
                      .Append(Tweens::Scale(icon.transform(), 2.f, 0.5f).SetEase(Ease::Linear))
                      .Append(Tweens::Scale(icon.transform(), 1.f, 0.5f).SetEase(Ease::Linear))
                      .Insert(0.25f, Tweens::LocalMoveY(icon.transform(), 1.f, 0.25f).SetEase(Ease::Linear))
                      .InsertCallback(0.5f, [&] { ++rings; })
                      .SetLoops(3, LoopType::Restart);
    Seconds(0.375f);
    EXPECT_NEAR(icon.transform().localScale().x, 1.75f, 1e-4f);
    EXPECT_NEAR(icon.transform().localPosition().y, 0.5f, 1e-4f);
    // Exactly 1 s: the first pass shows its end state, and the move has not jumped back yet.
    Seconds(0.625f);
    EXPECT_NEAR(icon.transform().localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(icon.transform().localPosition().y, 1.f, 1e-4f);
    Seconds(0.375f);  // second pass: the move starts over from its first start
    EXPECT_NEAR(icon.transform().localScale().x, 1.75f, 1e-4f);
    // A second pass that took the current y of 1 as its start would move from 1 to 1 and give 1
    // here.
    EXPECT_NEAR(icon.transform().localPosition().y, 0.5f, 1e-4f);
    // Reaches 3 s, the end of the third pass; the rings came at 0.5, 1.5 and 2.5 s.
    Seconds(1.625f);
    EXPECT_EQ(rings, 3);
    EXPECT_FALSE(pulse.IsActive());
}

class SequenceWaiter : public Component {
public:
    bool resumed = false;
    // The handle is taken by value, so the coroutine keeps its own copy while it is suspended.
    Routine Await(Tween tween) {
        co_await tween;
        resumed = true;
    }
};

TEST_F(SequenceTest, KillReachesChildrenAndDestroyedTargetsDropOutAlone) {
    GameObject& door = GameObject::Create("door");
    GameObject& stone = GameObject::Create("stone");
    GameObject& host = GameObject::Create("host");
    SequenceWaiter& waiter = host.AddComponent<SequenceWaiter>();
    bool completed = false;
    // Stone and door move together during the first second, then the door alone returns from 2 to
    // 0 during the next.
    Tween sequence = Tweens::Sequence()
                         .Append(Tweens::LocalMoveX(stone.transform(), 4.f, 1.f).SetEase(Ease::Linear))
                         .Join(Tweens::LocalMoveZ(door.transform(), 2.f, 1.f).SetEase(Ease::Linear))
                         .Append(Tweens::LocalMoveZ(door.transform(), 0.f, 1.f).SetEase(Ease::Linear))
                         .OnComplete([&] { completed = true; });
    world.Step(kSequenceFrame);
    waiter.StartCoroutine(waiter.Await(sequence));
    EXPECT_TRUE(Tweens::IsTweening(stone.transform()));
    Object::Destroy(stone);
    // Brings the time to 1 s, the end of the step the destroyed stone shared with the door.
    Seconds(0.875f);
    EXPECT_NEAR(door.transform().localPosition().z, 2.f, 1e-4f);  // the door's part ran on
    Seconds(0.5f);
    EXPECT_NEAR(door.transform().localPosition().z, 1.f, 1e-4f);

    // The count includes the door's first move, although that one reached its end at 1 s.
    EXPECT_EQ(Tweens::Kill(door.transform()), 2);  // both door tweens inside the sequence
    EXPECT_FALSE(Tweens::IsTweening(door.transform()));
    Seconds(0.375f);
    EXPECT_NEAR(door.transform().localPosition().z, 1.f, 1e-4f);
    EXPECT_FALSE(completed);  // the sequence itself goes on to its end, at 2 s
    Seconds(0.125f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(waiter.resumed);  // routines ran before the tweens of that frame
    world.Step(kSequenceFrame);
    EXPECT_TRUE(waiter.resumed);

    // Killing a whole sequence, completing it, puts every child at its end.
    GameObject& lever = GameObject::Create("lever");
    Tween turn = Tweens::Sequence()
                     .Append(Tweens::LocalRotate(lever.transform(), Vector3(0, 0, 30), 0.5f))
                     .Append(Tweens::LocalMoveY(lever.transform(), -0.2f, 0.5f));
    world.Step(kSequenceFrame);
    // Just one frame has passed, so the move has not begun; completing must still carry it to
    // -0.2.
    turn.Kill(true);
    EXPECT_NEAR(lever.transform().localEulerAngles().z, 30.f, 1e-3f);
    EXPECT_NEAR(lever.transform().localPosition().y, -0.2f, 1e-4f);
    EXPECT_FALSE(Tweens::IsTweening(lever.transform()));
}

TEST_F(SequenceTest, PlayingTweensAndLateAdditionsAreRefused) {
    GameObject& box = GameObject::Create("box");
    Tween running = Tweens::LocalMoveX(box.transform(), 1.f, 1.f);
    world.Step(kSequenceFrame);
    // Captures from here on, so it has to exist before the first refused Append.
    LogCapture log;
    Tween sequence = Tweens::Sequence().Append(running);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already playing"));
    // A refused tween adds nothing, so the sequence stays empty with a length of 0.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.f);
    Tween other = Tweens::Sequence().Append(Tweens::LocalMoveY(box.transform(), 1.f, 1.f));
    world.Step(kSequenceFrame);
    other.Append(Tweens::LocalMoveZ(box.transform(), 1.f, 1.f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already begun"));
    EXPECT_FLOAT_EQ(other.Duration(), 1.f);
    // The z tween was made after the last step, so these 8 frames are exactly its 1 s; the x tween
    // has had 10 by then.
    Seconds(1.f);
    // Refused tweens play on by themselves.
    EXPECT_NEAR(box.transform().localPosition().x, 1.f, 1e-4f);
    EXPECT_NEAR(box.transform().localPosition().z, 1.f, 1e-4f);
}

}  // namespace
