/*
 * Holds the running tweens by shared pointer and steps them once a frame. A new tween goes into
 * the main list or, while that list is being stepped, into a waiting list that is merged in
 * afterwards. A killed tween stays in its list until Collect releases and erases it, and Collect
 * is put off while a step is running, because tween callbacks can call back into this class.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

TweenManager* TweenManager::Current() {
    World* world = World::current;
    return world ? &world->Subsystem<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Existing() {
    World* world = World::current;
    return world ? world->FindSubsystem<TweenManager>() : nullptr;
}

TweenManager::~TweenManager() {
    for (auto* list : {&tweens_, &added_})
        for (auto& tween : *list)
            if (!tween->nested()) tween->Release();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    (stepping_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenManager::AfterRoutines() {
    stepping_ = true;
    // By index: a callback may start tweens (they wait in added_) or kill any tween of the list.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The reference holds through Advance even if a callback starts or kills tweens: with
        // stepping_ set, Add leaves this list alone and Kill skips Collect, so no element moves.
        TweenCore& tween = *tweens_[i];
        if (!tween.killed() && !tween.nested()) tween.Advance(tween.unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    stepping_ = false;
    // Collect looks at tweens_ only. A waiting tween that was killed during the step is still
    // moved over below, is passed over by the loop and goes with the next Collect.
    Collect();
    for (auto& tween : added_) tweens_.push_back(std::move(tween));
    added_.clear();
}

void TweenManager::Collect() {
    // Tweens handed to a sequence leave the list: the sequence plays (and releases) them.
    auto gone = std::stable_partition(tweens_.begin(), tweens_.end(),
                                      [](const auto& t) { return !t->killed() && !t->nested(); });
    // Erasing alone would not free what the callbacks captured, since a handle in game code can
    // still share the tween.
    for (auto it = gone; it != tweens_.end(); ++it)
        if (!(*it)->nested()) (*it)->Release();
    tweens_.erase(gone, tweens_.end());
}

int TweenManager::Kill(const Object& target, bool complete) {
    int count = 0;
    // Completing a tween can run callbacks that add tweens to the list being walked, so this goes
    // by index and reads the size again each time.
    for (auto* list : {&tweens_, &added_})
        for (size_t i = 0; i < list->size(); ++i) count += (*list)[i]->KillTweensOf(target, complete);
    if (!stepping_) Collect();
    return count;
}

void TweenManager::KillAll(bool complete) {
    for (auto* list : {&tweens_, &added_})
        for (size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i]->nested()) (*list)[i]->Kill(complete);  // a sequence ends its own
    if (!stepping_) Collect();
}

bool TweenManager::IsTweening(const Object& target) const {
    for (const auto* list : {&tweens_, &added_})
        for (const auto& tween : *list)
            if (tween->IsTweening(target)) return true;
    return false;
}

int TweenManager::activeCount() const {
    int count = 0;
    for (const auto* list : {&tweens_, &added_})
        for (const auto& tween : *list)
            if (!tween->killed() && !tween->nested()) ++count;
    return count;
}

}  // namespace engine
