/*
 * Drives coroutines and delayed calls on a component by stepping a World in fixed frames and
 * comparing the strings they append to a trace. Starting a routine runs it at once up to its first
 * wait; the later parts run only inside world.Step. Tests change Time::timeScale between steps to
 * separate game time from real time, and stop work through the component, its object or the
 * routine itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The waits in these tests mostly fall between multiples of this step, so float rounding can't
// move them to another frame: 0.25 s is over on the third frame, at 0.3 s.
constexpr float kFrame = 0.1f;

class Runner : public Component {
public:
    std::vector<std::string> trace;
    // The test holds this side and calls Set; a routine that awaits it stays suspended until then.
    Completion<bool> answer;
    int ticks = 0;

    Routine Timed() {
        trace.push_back("begin");
        co_await WaitForSeconds(0.25f);
        trace.push_back("after 0.25 game");
        co_await WaitForSecondsRealtime(0.25f);
        trace.push_back("after 0.25 real");
    }
    Routine Inner() {
        trace.push_back("inner begin");
        co_await NextFrame();
        trace.push_back("inner end");
    }
    Routine Outer() {
        trace.push_back("outer begin");
        co_await Inner();
        trace.push_back("outer end");
    }
    Routine AwaitAnswer() {
        const bool accepted = co_await answer;
        trace.push_back(accepted ? "accepted" : "declined");
    }
    // Never finishes by itself, so a tick count that stands still proves the routine was stopped
    // from outside.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        trace.push_back("before stop");
        // The routine is executing here, so the stop can't cut it off in mid-statement. The body
        // runs on to the co_await below and is not resumed from there.
        StopAllCoroutines();
        co_await NextFrame();
        trace.push_back("after stop");
    }
    void Ping() { trace.push_back("ping@" + std::to_string(Time::frameCount)); }
    void Pong() { trace.push_back("pong"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Must stay declared before runner: members are initialised in this order, and the object is
    // created in the world that exists by then.
    World world;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, GameTimeWaitFreezesAtTimeScaleZeroRealtimeDoesNot) {
    runner.StartCoroutine(runner.Timed());
    EXPECT_EQ(runner.trace, (std::vector<std::string>{"begin"})) << "runs at once up to the first wait";
    Time::timeScale = 0.f;
    Steps(10);
    EXPECT_EQ(runner.trace.size(), 1u) << "game time is frozen";
    Time::timeScale = 1.f;
    // Two frames bring game time to 0.2 s, still short of 0.25 s; the third reaches 0.3 s. Had the
    // ten frozen frames counted, the wait would already be over.
    Steps(2);
    EXPECT_EQ(runner.trace.size(), 1u);
    Steps(1);
    ASSERT_EQ(runner.trace.size(), 2u);
    Time::timeScale = 0.f;
    Steps(3);
    EXPECT_EQ(runner.trace.back(), "after 0.25 real") << "real time runs while paused";
}

TEST_F(RoutineTest, NestedRoutineRunsInsideAndContinuesTheOuterOne) {
    runner.StartCoroutine(runner.Outer());
    EXPECT_EQ(runner.trace, (std::vector<std::string>{"outer begin", "inner begin"}));
    // One frame is enough for both endings: when Inner finishes, Outer continues in the same step
    // and doesn't wait for another.
    Steps(1);
    EXPECT_EQ(runner.trace, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, CompletionResumesWithTheAnswer) {
    runner.StartCoroutine(runner.AwaitAnswer());
    Steps(3);
    EXPECT_TRUE(runner.trace.empty());
    runner.answer.Set(true);
    runner.answer.Set(false);  // one-shot: the first answer stands
    Steps(1);
    EXPECT_EQ(runner.trace, (std::vector<std::string>{"accepted"}));
}

TEST_F(RoutineTest, DeactivatingOrDisablingStopsRoutines) {
    // The second pass reuses the same runner, so each pass has to switch back on what it switched
    // off.
    for (bool useObject : {true, false}) {
        runner.ticks = 0;
        const RoutineId id = runner.StartCoroutine(runner.Forever());
        Steps(2);
        EXPECT_TRUE(runner.IsRunning(id));
        if (useObject) runner.gameObject().SetActive(false);
        else runner.SetEnabled(false);
        EXPECT_FALSE(runner.IsRunning(id));
        // Taken before switching back on, so the comparison below also catches a routine that
        // resumes when its owner becomes active again.
        const int ticks = runner.ticks;
        if (useObject) runner.gameObject().SetActive(true);
        else runner.SetEnabled(true);
        Steps(3);
        EXPECT_EQ(runner.ticks, ticks) << (useObject ? "object" : "component");
    }
}

TEST_F(RoutineTest, StartingOnInactiveObjectWarnsAndDoesNothing) {
    LogCapture log;
    runner.gameObject().SetActive(false);
    // The returned id tests false when nothing was started.
    EXPECT_FALSE(runner.StartCoroutine(runner.Forever()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Coroutine couldn't be started"));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    runner.StartCoroutine(runner.StopsItself());
    Steps(2);
    EXPECT_EQ(runner.trace, (std::vector<std::string>{"before stop"}));
    EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, StopOneRoutineLeavesTheOthers) {
    const RoutineId a = runner.StartCoroutine(runner.Forever());
    const RoutineId b = runner.StartCoroutine(runner.Forever());
    runner.StopCoroutine(a);
    EXPECT_FALSE(runner.IsRunning(a));
    EXPECT_TRUE(runner.IsRunning(b));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    runner.StartCoroutine(runner.Forever());
    Object::Destroy(&runner.gameObject());
    // The routine count is read after a step, since Destroy is only asked to have taken effect by
    // the end of the next frame.
    Steps(1);
    EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, DelayedCallsFireOnceAndCancelByName) {
    runner.Invoke(&Runner::Ping, 0.25f);
    runner.Invoke(&Runner::Pong, 0.25f);
    EXPECT_TRUE(runner.IsInvoking(&Runner::Ping));
    runner.CancelInvoke(&Runner::Pong);
    EXPECT_FALSE(runner.IsInvoking(&Runner::Pong));
    EXPECT_TRUE(runner.IsInvoking(&Runner::Ping)) << "cancelling one name leaves the other";
    Steps(5);
    // The 0.25 s delay is over on the third frame, which gives ping@3. A single entry after five
    // frames shows that the call doesn't repeat.
    EXPECT_EQ(runner.trace, (std::vector<std::string>{"ping@3"}));
    EXPECT_FALSE(runner.IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsRunWhileDisabledAndStopWithTimeScaleZero) {
    // Only time at scale 1 counts: five frozen frames add nothing, then two frames reach 0.2 s and
    // pass the 0.15 s delay, although the component is still disabled.
    runner.Invoke(&Runner::Pong, 0.15f);
    runner.SetEnabled(false);
    Time::timeScale = 0.f;
    Steps(5);
    EXPECT_TRUE(runner.trace.empty());
    Time::timeScale = 1.f;
    Steps(2);
    EXPECT_EQ(runner.trace, (std::vector<std::string>{"pong"}));
}

TEST_F(RoutineTest, RepeatingCallsAndCancelAll) {
    runner.InvokeRepeating(&Runner::Pong, 0.f, 0.2f);
    Steps(4);  // t = 0.1 .. 0.4: fires at 0.1 (due 0), then 0.2 later
    const size_t fired = runner.trace.size();
    // A lower bound, because sums of 0.1 can land on either side of a due time. The check after
    // the cancel compares with the count really seen.
    EXPECT_GE(fired, 2u);
    runner.CancelInvoke();
    Steps(5);
    EXPECT_EQ(runner.trace.size(), fired);
}

}  // namespace
