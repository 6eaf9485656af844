/*
 * Forwards the calls made on a handle to the TweenCore it shares. Copies of a handle steer the
 * same tween, since the settings and progress live in the core. Calls on an empty handle do
 * nothing, and the chaining ones still return the handle. The sequence-building calls also need
 * the core to be a SequenceTween and are otherwise ignored.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/SequenceTween.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
        // A curve takes precedence over the enum when rendering, so it has to go for the new
        // easing to show.
        core_->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    // The tween keeps its own copy, so the caller's curve need not outlive it.
    if (core_) core_->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        core_->loops = loops;
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (core_) core_->SetTarget(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) core_->onUpdate = std::move(callback);
    return *this;
}

namespace {
// Null for an empty handle as well as for another kind of tween, so callers need one check.
SequenceTween* AsSequence(const std::shared_ptr<TweenCore>& core) { return dynamic_cast<SequenceTween*>(core.get()); }
}  // namespace

Tween& Tween::Append(const Tween& tween) {
    // The sequence shares the core, so the caller's handle still refers to the child. An empty
    // handle passes null, which the sequence refuses.
    if (SequenceTween* sequence = AsSequence(core_)) sequence->Append(tween.core_);
    return *this;
}

Tween& Tween::Join(const Tween& tween) {
    if (SequenceTween* sequence = AsSequence(core_)) sequence->Join(tween.core_);
    return *this;
}

Tween& Tween::Insert(float time, const Tween& tween) {
    if (SequenceTween* sequence = AsSequence(core_)) sequence->Insert(time, tween.core_);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (SequenceTween* sequence = AsSequence(core_)) sequence->AppendInterval(seconds);
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    if (SequenceTween* sequence = AsSequence(core_)) sequence->AppendCallback(std::move(callback));
    return *this;
}

Tween& Tween::InsertCallback(float time, std::function<void()> callback) {
    if (SequenceTween* sequence = AsSequence(core_)) sequence->InsertCallback(time, std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

void Tween::Complete() {
    if (core_) core_->Complete();
}

void Tween::Pause() {
    // Both the delay and the playing time stand still while this is set.
    if (core_) core_->paused = true;
}

void Tween::Play() {
    if (core_) core_->paused = false;
}

void Tween::Restart() {
    // Has no effect on a killed tween, which includes one that finished with auto-kill on.
    if (core_) core_->Restart();
}

void Tween::await_suspend(Routine::Handle handle) const {
    std::shared_ptr<TweenCore> core = core_;
    // Captures the core by value, because the awaited handle is often a temporary. Both flags are
    // tested: a tween with auto-kill off or inside a sequence completes without being killed, and
    // a lost target kills without completing.
    handle.promise().ready = [core] { return !core || core->killed() || core->complete(); };
}

}  // namespace engine
