/*
 * Keeps the clock that the tween kinds share. Advance uses up the delay and hands the rest to
 * Goto, which begins the tween on first use, renders and detects the end. RenderElapsed splits the
 * time into loop passes, and RenderPass applies yoyo and easing before calling the subclass's
 * Render. A sequence skips Advance and calls Goto on its children. Completion can be undone by
 * Goto or Restart, while nothing here revives a killed tween.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"

namespace engine {

namespace {
// Frame times summed in floats fall a hair short of a round duration; that close counts as the end.
constexpr float kEndTolerance = 1e-4f;
}  // namespace

void TweenCore::SetTarget(Object& object) {
    target_ = Ref<Object>(object);
    // An empty reference alone could mean no target was set or that it was destroyed; this flag
    // tells them apart.
    hasTarget_ = true;
}

// A component target also matches its game object, so a tween on a Transform is found through the
// object that owns it.
bool TweenCore::IsTargetOf(const Object& object) const {
    if (!hasTarget_) return false;
    const Object* target = target_.get();
    if (!target) return false;
    if (target == &object) return true;
    const auto* component = dynamic_cast<const Component*>(target);
    return component && &component->gameObject() == &object;
}

float TweenCore::totalDuration() const {
    const float pass = passDuration();
    // Tested before the loops: a pass without length completes at once, even when set to repeat
    // forever.
    if (pass <= 0.f) return 0.f;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return pass * static_cast<float>(std::max(loops, 1));
}

bool TweenCore::LoseIfTargetGone() {
    if (!hasTarget_ || target_) return false;
    killed_ = true;  // silently: the object it moved is gone
    return true;
}

void TweenCore::Advance(float deltaTime) {
    if (killed_ || paused || complete_ || LoseIfTargetGone()) return;
    if (delayElapsed_ < delay) {
        delayElapsed_ += deltaTime;
        if (delayElapsed_ < delay) return;
        // Time beyond the delay is not lost: delay 0.5 with 0.48 elapsed and a 0.05 frame leaves
        // 0.03 to play.
        deltaTime = delayElapsed_ - delay;
    }
    Goto(elapsed_ + deltaTime);
}

void TweenCore::Goto(float elapsed) {
    if (killed_ || LoseIfTargetGone()) return;
    const float total = totalDuration();
    elapsed = std::clamp(elapsed, 0.f, total);
    // With a total of 1, 0.99995 becomes 1. An endless tween has an infinite total and never
    // snaps.
    if (total - elapsed < kEndTolerance) elapsed = total;
    if (!begun_) {
        begun_ = true;
        // Has to precede the first render, which needs the start values read here.
        Begin();
    }
    RenderElapsed(elapsed);
    elapsed_ = elapsed;
    if (onUpdate) onUpdate();
    // The update callback may have killed the tween, and then it must not complete.
    if (killed_) return;
    if (elapsed < total)
        complete_ = false;  // a sequence played it back
    else if (!complete_)
        Finish();
}

void TweenCore::RenderElapsed(float elapsed) {
    const float pass = passDuration();
    if (pass <= 0.f) {
        RenderPass(0, 0.f);
        return;
    }
    // With a pass of 2, elapsed 5 gives index 2 and local 1. Elapsed 4 first gives index 2 and
    // local 0, then becomes index 1 and local 2, so the end value is shown.
    int index = static_cast<int>(std::floor(elapsed / pass));
    float local = elapsed - static_cast<float>(index) * pass;
    if (index > 0 && local <= 0.f) {  // the instant a pass ends belongs to that pass
        --index;
        local = pass;
    }
    if (pass_ >= 0 && index > pass_) {
        RenderPass(pass_, pass);  // finish the pass we were in before starting the next
        // Yoyo continues from where the last pass ended, so only a restarting loop goes back.
        if (loopType == LoopType::Restart) Rewind();
    }
    pass_ = index;
    RenderPass(index, local);
}

void TweenCore::RenderPass(int pass, float local) {
    const float length = passDuration();
    float progress = length > 0.f ? local / length : 1.f;
    // Reversed before easing, so the way back retraces the same curve: a quarter into pass 1
    // evaluates at 0.75.
    if (loopType == LoopType::Yoyo && pass % 2 == 1) progress = 1.f - progress;
    Render(curve ? Easing::Evaluate(*curve, progress) : Easing::Evaluate(ease, progress));
}

void TweenCore::Finish() {
    // The flags are set before the callback runs, so a Restart from inside it, with auto-kill off,
    // is not overwritten afterwards.
    complete_ = true;
    // A nested tween stays alive because its sequence may play it back or repeat it.
    if (!nested_ && autoKill) killed_ = true;
    if (onComplete) {
        auto callback = onComplete;  // the callback may replace itself or release the tween
        callback();
    }
}

void TweenCore::Complete() {
    if (killed_ || complete_ || LoseIfTargetGone()) return;
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    const float pass = passDuration();
    // An endless tween has no final end, so it stops at the end of its current pass: pass length 2
    // and pass_ 3 give 8.
    const float end = loops >= 0 ? totalDuration() : pass * static_cast<float>(std::max(pass_, 0) + 1);
    RenderElapsed(end);
    elapsed_ = end;
    if (onUpdate) onUpdate();
    if (!killed_) Finish();
}

void TweenCore::Kill(bool complete) {
    if (killed_) return;
    // Comes first, since Complete does nothing once the tween is killed.
    if (complete) Complete();
    killed_ = true;
}

void TweenCore::Restart() {
    if (killed_) return;
    // Before Begin there are no start values to return to. begun_ stays true afterwards, so a
    // replay keeps the values read the first time.
    if (begun_) {
        RenderPass(0, 0.f);
        Rewind();
    }
    // Stops RenderElapsed from treating the old pass as one still to be finished.
    pass_ = -1;
    elapsed_ = 0.f;
    delayElapsed_ = 0.f;
    complete_ = false;
    paused = false;
}

int TweenCore::KillTweensOf(const Object& target, bool complete) {
    if (killed_ || !IsTargetOf(target)) return 0;
    Kill(complete);
    return 1;
}

bool TweenCore::IsTweening(const Object& target) const { return !killed_ && IsTargetOf(target); }

// Handles can keep this object alive, so the callbacks and what they captured are dropped now
// rather than in the destructor.
void TweenCore::Release() {
    killed_ = true;
    onComplete = nullptr;
    onUpdate = nullptr;
    curve.reset();
    target_.reset();
}

}  // namespace engine
