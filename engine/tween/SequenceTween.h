#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// Tweens and calls on one timeline: appended one after another, joined to run with the previous
// one, or inserted at a time. The sequence takes over its children's timing (their own delay is
// kept as a gap before them; their loops play inside) and the sequence's easing, delay and loops
// apply to the whole. A child begins, reading its start values, when the playhead first reaches it.
// Nothing is added after the sequence has begun.
class SequenceTween final : public TweenCore {
public:
    void Append(std::shared_ptr<TweenCore> tween);
    void Join(std::shared_ptr<TweenCore> tween);
    void Insert(float time, std::shared_ptr<TweenCore> tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float time, std::function<void()> callback);

    float passDuration() const override { return duration_; }
    int KillTweensOf(const Object& target, bool complete) override;
    bool IsTweening(const Object& target) const override;
    void Release() override;

protected:
    void Render(float easedProgress) override;
    void Rewind() override;

private:
    struct Child {
        std::shared_ptr<TweenCore> tween;
        float start = 0.f;
        float rendered = -1.f;  // the child time last rendered; -1 before its first
    };
    struct Callback {
        float time = 0.f;
        std::function<void()> call;
    };
    bool Accepts(const std::shared_ptr<TweenCore>& tween) const;
    void Place(std::shared_ptr<TweenCore> tween, float start);
    void RenderAt(float position);

    std::vector<Child> children_;
    std::vector<Callback> callbacks_;
    float duration_ = 0.f;
    float lastStart_ = 0.f;       // where the previous Append or Insert began, for Join
    float playhead_ = -1.f;       // the timeline position rendered last; -1 before the first
};

}  // namespace engine
