#pragma once
#include <functional>

#include "engine/tween/TweenCore.h"

namespace engine {

// A tween that moves one value: `begin` reads the start value when the tween begins (after its delay),
// `apply` writes the value for an eased progress (0 the start, 1 the end; Back and Elastic go past).
// The Tweens factory functions build these; the closures hold the target through a Ref, never a raw
// pointer, and the tween dies when the target does.
class PropertyTween final : public TweenCore {
public:
    float duration = 0.f;
    std::function<void()> begin;
    std::function<void(float easedProgress)> apply;

    float passDuration() const override { return duration; }
    void Release() override;

protected:
    void Begin() override;
    void Render(float easedProgress) override;
};

}  // namespace engine
