/*
 * Plays child tweens and callbacks along one timeline. The adding methods vet a tween with Accepts
 * and file it with Place, which keeps the children sorted and extends the duration; this has to
 * happen before the sequence begins. From then on TweenCore calls Render, and RenderAt moves the
 * children with Goto to their own local time. The playhead from the previous render decides the
 * direction and which callbacks were passed, and Rewind resets it between restarting passes.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// The adding methods call this before Place, which uses the pointer unchecked. Null, the sequence
// itself and killed tweens are refused quietly, the other cases with a warning.
bool SequenceTween::Accepts(const std::shared_ptr<TweenCore>& tween) const {
    if (!tween || tween.get() == this || tween->killed()) return false;
    if (begun()) {
        Log::Warning("A tween was added to a sequence that has already begun");
        return false;
    }
    if (tween->nested() || tween->begun()) {
        Log::Warning("A tween that is already playing or in a sequence cannot join another sequence");
        return false;
    }
    return true;
}

void SequenceTween::Place(std::shared_ptr<TweenCore> tween, float start) {
    if (tween->loops < 0) tween->loops = 1;  // an endless child would hold the sequence forever
    tween->MarkNested();
    // Children are driven through Goto, which ignores the delay, so the delay becomes part of the
    // start. Appending a 1 s tween with delay 0.5 to a 2 s sequence gives start 2.5 and duration
    // 3.5.
    start += tween->delay;
    duration_ = std::max(duration_, start + tween->totalDuration());
    children_.push_back({std::move(tween), start, -1.f});
    // Render order follows this order, so of two children writing the same value the later one
    // wins. The stable sort keeps equal starts in the order they were added.
    std::stable_sort(children_.begin(), children_.end(), [](const Child& a, const Child& b) { return a.start < b.start; });
}

void SequenceTween::Append(std::shared_ptr<TweenCore> tween) {
    if (!Accepts(tween)) return;
    // Taken before Place extends the duration. It leaves out the child's delay, so a joined tween
    // lines up with the beginning of that gap.
    lastStart_ = duration_;
    Place(std::move(tween), duration_);
}

void SequenceTween::Join(std::shared_ptr<TweenCore> tween) {
    if (!Accepts(tween)) return;
    Place(std::move(tween), lastStart_);
}

void SequenceTween::Insert(float time, std::shared_ptr<TweenCore> tween) {
    if (!Accepts(tween)) return;
    lastStart_ = std::max(0.f, time);
    Place(std::move(tween), lastStart_);
}

void SequenceTween::AppendInterval(float seconds) {
    if (begun()) return;
    // Only the end moves; lastStart_ stays, so a Join after an interval still runs alongside the
    // previous tween.
    duration_ += std::max(0.f, seconds);
}

void SequenceTween::AppendCallback(std::function<void()> callback) { InsertCallback(duration_, std::move(callback)); }

void SequenceTween::InsertCallback(float time, std::function<void()> callback) {
    if (begun() || !callback) return;
    callbacks_.push_back({std::max(0.f, time), std::move(callback)});
    // A callback beyond the last tween lengthens the sequence, otherwise the playhead would not
    // reach it.
    duration_ = std::max(duration_, callbacks_.back().time);
}

void SequenceTween::Render(float easedProgress) { RenderAt(easedProgress * duration_); }

void SequenceTween::RenderAt(float position) {
    const float previous = playhead_;
    playhead_ = position;
    const bool forward = previous <= position;
    auto renderChild = [position](Child& child) {
        TweenCore& tween = *child.tween;
        if (tween.killed()) return;
        // Past its end a child is held at its final state.
        const float local = std::min(position - child.start, tween.totalDuration());
        if (local < 0.f) {
            // Not reached yet: untouched, or put back at its start when the playhead came back.
            if (tween.begun() && child.rendered != 0.f) {
                tween.Goto(0.f);
                child.rendered = 0.f;
            }
            return;
        }
        // Skips a child already at this time. Without it a finished child would write its end
        // value on each frame and run its onUpdate again.
        if (local == child.rendered) return;
        tween.Goto(local);
        child.rendered = local;
    };
    // Going backwards the last child is undone first, so where several share a value the earliest
    // one writes last and its start value remains.
    if (forward)
        for (size_t i = 0; i < children_.size(); ++i) renderChild(children_[i]);
    else
        for (size_t i = children_.size(); i-- > 0;) renderChild(children_[i]);

    // A call fires when the playhead moves onto or past its time going forward.
    if (!forward) return;
    for (size_t i = 0; i < callbacks_.size(); ++i) {
        const Callback& c = callbacks_[i];
        // Moving from 1 to 2 fires a call at 2 but not one at 1, which fired on arrival. A
        // negative playhead means nothing was rendered yet, so a call at 0 fires too.
        const bool reached = previous < 0.f ? c.time <= position : (c.time > previous && c.time <= position);
        if (reached && !killed()) {
            // The call may release the sequence and clear callbacks_, so a copy is run and the
            // loop rereads the size.
            auto call = c.call;
            call();
        }
    }
}

void SequenceTween::Rewind() {
    // A new pass of a restarting loop: every child back to its start, the last first.
    for (size_t i = children_.size(); i-- > 0;) {
        Child& child = children_[i];
        if (child.tween->begun() && !child.tween->killed()) child.tween->Goto(0.f);
        // A child that has not begun gets -1, so its first render at local time 0 is not skipped
        // as already done.
        child.rendered = child.tween->begun() ? 0.f : -1.f;
    }
    // Lets callbacks at time 0 fire again in the new pass.
    playhead_ = -1.f;
}

// A match on the sequence's own target ends the whole sequence and counts as one. Otherwise the
// children are asked, nested sequences included; a killed child keeps its slot, and RenderAt
// passes over it.
int SequenceTween::KillTweensOf(const Object& target, bool complete) {
    if (killed()) return 0;
    if (IsTargetOf(target)) {
        Kill(complete);
        return 1;
    }
    int count = 0;
    for (Child& child : children_) count += child.tween->KillTweensOf(target, complete);
    return count;
}

bool SequenceTween::IsTweening(const Object& target) const {
    if (killed()) return false;
    if (IsTargetOf(target)) return true;
    for (const Child& child : children_)
        if (child.tween->IsTweening(target)) return true;
    return false;
}

// Handles may still share the children, so emptying the list alone would not drop their closures;
// they are released explicitly first.
void SequenceTween::Release() {
    for (Child& child : children_) child.tween->Release();
    children_.clear();
    callbacks_.clear();
    TweenCore::Release();
}

}  // namespace engine
