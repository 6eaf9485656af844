#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

AnimationSystem* AnimationSystem::Get() { return World::current ? &World::current->Subsystem<AnimationSystem>() : nullptr; }

void AnimationSystem::Add(Stage stage, Animated& item) {
    auto& list = stages_[stage];
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

void AnimationSystem::Remove(Stage stage, Animated& item) {
    auto& list = stages_[stage];
    auto found = std::find(list.begin(), list.end(), &item);
    if (found == list.end()) return;
    if (animating_) {
        // An event or signal switched something off mid-pass: clear the slot, compact afterwards.
        *found = nullptr;
        removed_ = true;
    } else {
        list.erase(found);
    }
}

void AnimationSystem::Animate() {
    animating_ = true;
    for (auto& list : stages_) {
        // Items that join during the pass (a signal activating an object) start next frame.
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i)
            if (Animated* item = list[i]) item->AdvanceAnimation();
    }
    animating_ = false;
    if (removed_) {
        for (auto& list : stages_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        removed_ = false;
    }
}

}  // namespace engine
