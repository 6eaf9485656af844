#pragma once
#include <functional>
#include <memory>

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

// What a loop does at its end: start over, or play back the other way.
MORLATCH_ENUM(LoopType, int, Restart, Yoyo)

// A running tween: its timing (delay, passes, easing), its callbacks and its target. The TweenManager
// owns it while it plays; game code holds it through a Tween handle. Subclasses say what one pass does:
// PropertyTween moves a value, SequenceTween plays other tweens on a timeline.
//
// The playhead (`elapsed`) counts seconds after the delay over every pass. Any position can be rendered
// directly, which is what lets a sequence jump, rewind and yoyo its children.
class TweenCore {
public:
    virtual ~TweenCore() = default;
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings; change them before the tween begins (a sequence reads a child's timing when it is added).
    float delay = 0.f;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<const AnimationCurve> curve;  // eases instead of `ease` when set
    int loops = 1;                                // passes; -1 repeats forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;  // advances in real time, through a paused game
    bool autoKill = true;   // false keeps a completed tween, so it can be restarted
    bool paused = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // The object the tween works on: when it is destroyed the tween dies with it, silently, and
    // Tweens::Kill(object) finds it.
    void SetTarget(Object& object);
    Object* target() const { return target_.get(); }
    // `object` is the target, or a game object whose component is the target.
    bool IsTargetOf(const Object& object) const;

    virtual float passDuration() const = 0;
    float totalDuration() const;  // every pass, without the delay; infinite when looping forever
    float elapsed() const { return elapsed_; }
    bool begun() const { return begun_; }
    bool complete() const { return complete_; }
    bool killed() const { return killed_; }
    bool nested() const { return nested_; }

    // The manager's frame step: counts the delay down, then plays.
    void Advance(float deltaTime);
    // Moves the playhead and renders it; fires OnUpdate, and OnComplete on reaching the end.
    void Goto(float elapsed);
    // Jumps to the end state and completes (an endless loop ends its current pass).
    void Complete();
    void Kill(bool complete = false);
    // Back to the start state, delay included, playing.
    void Restart();
    // Kills this tween if `target` is its target and, in a sequence, every nested tween of it.
    virtual int KillTweensOf(const Object& target, bool complete);
    virtual bool IsTweening(const Object& target) const;
    // Drops the callbacks and whatever the tween captured; it is dead for good.
    virtual void Release();
    // A sequence takes over the timing of the tweens it holds.
    void MarkNested() { nested_ = true; }

protected:
    virtual void Begin() {}  // first render: capture start values
    virtual void Render(float easedProgress) = 0;
    virtual void Rewind() {}  // back to the start state before a restarted pass

private:
    bool LoseIfTargetGone();
    void RenderElapsed(float elapsed);
    void RenderPass(int pass, float local);
    void Finish();

    Ref<Object> target_;
    bool hasTarget_ = false;
    float delayElapsed_ = 0.f;
    float elapsed_ = 0.f;
    int pass_ = -1;  // the pass rendered last; -1 before the first render
    bool begun_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool nested_ = false;
};

}  // namespace engine
