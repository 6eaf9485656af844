#pragma once
#include <memory>
#include <vector>

#include "engine/core/WorldSubsystem.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

// Runs every tween of the world once a frame, after Update, routines and delayed calls, on game time
// (or real time for unscaled tweens). Finished and killed tweens are dropped at the end of the step,
// and with them whatever their callbacks captured. A tween started from inside a tween callback
// begins on the next frame.
class TweenManager final : public WorldSubsystem {
public:
    // The world's manager, created on first use; nullptr when no world exists.
    static TweenManager* Current();
    // The world's manager if a tween was ever started there.
    static TweenManager* Existing();

    ~TweenManager() override;

    void Add(std::shared_ptr<TweenCore> tween);
    // Kills (optionally completing first) every live tween whose target is `target`, or a component
    // of the game object `target`. Returns how many.
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    int activeCount() const;

    void AfterRoutines() override;

private:
    void Collect();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> added_;  // started while the list is being stepped
    bool stepping_ = false;
};

}  // namespace engine
