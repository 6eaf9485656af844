#pragma once
#include <vector>

#include "engine/core/WorldSubsystem.h"

namespace engine {

// Something the animation phase advances once per frame.
class Animated {
public:
    virtual ~Animated() = default;
    virtual void AdvanceAnimation() = 0;
};

// The world's animation phase (after LateUpdate): timelines first, so a cut scene can switch objects on
// and move them before their own animation runs; then legacy clips, animators and particle systems.
// Components join while they are active and enabled.
class AnimationSystem final : public WorldSubsystem {
public:
    enum Stage { kTimelines, kClips, kAnimators, kParticles, kStageCount };

    // The world's system, created on first use; nullptr without a world.
    static AnimationSystem* Get();

    void Add(Stage stage, Animated& item);
    void Remove(Stage stage, Animated& item);

    void Animate() override;

private:
    std::vector<Animated*> stages_[kStageCount];
    bool animating_ = false;
    bool removed_ = false;  // slots were cleared during the pass and need compacting
};

}  // namespace engine
