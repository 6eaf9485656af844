#pragma once
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// What game code holds of a running tween. Settings chain and apply before the tween begins:
//
//   Tweens::LocalRotate(door, rotationOpened, openTime).SetEase(openEase).OnComplete([this] { OnFinishAction(); });
//   co_await Tweens::LocalMoveY(button, yPosition - pressDistance, 0.75f);   // inside a routine
//
// A handle outlives its tween safely: once the tween is finished or killed every call does nothing
// and IsActive() is false. An empty handle (no world to run in) behaves the same.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);  // a designer's curve instead of a standard easing
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 repeats forever
    // Runs on real time, so it plays on while the time scale is 0 (a paused game, an advert).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetTarget(Object& target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // Building a sequence (Tweens::Sequence()); on any other tween these do nothing. A tween handed
    // over belongs to the sequence from then on: the sequence plays it.
    Tween& Append(const Tween& tween);
    Tween& Join(const Tween& tween);  // alongside the tween appended or inserted last
    Tween& Insert(float time, const Tween& tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> callback);
    Tween& InsertCallback(float time, std::function<void()> callback);

    // Stops the tween where it is, or first jumps it to its end (firing OnComplete) when `complete`.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart();

    // Not yet killed (a completed tween with auto-kill off is still active).
    bool IsActive() const { return core_ && !core_->killed(); }
    bool IsPlaying() const { return IsActive() && !core_->paused && !core_->complete(); }
    bool IsComplete() const { return core_ && core_->complete(); }
    float Elapsed() const { return core_ ? core_->elapsed() : 0.f; }
    float Duration() const { return core_ ? core_->totalDuration() : 0.f; }
    TweenCore* core() const { return core_.get(); }
    const std::shared_ptr<TweenCore>& shared() const { return core_; }

    // `co_await tween` inside a routine resumes once the tween has completed or was killed
    // (also when its target was destroyed), on the first routine step after that.
    bool await_ready() const { return Finished(); }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const {}

private:
    bool Finished() const { return !core_ || core_->killed() || core_->complete(); }
    std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
