#pragma once
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

// The easing formulas: progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1. Back and Elastic
// leave [0, 1] on the way (that is their point); everything else stays inside.
struct Easing final {
    static constexpr float kBackOvershoot = 1.70158f;
    static constexpr float kElasticPeriod = 0.3f;  // InOutElastic stretches it by 1.5

    static float Evaluate(Ease ease, float t);
    // A designer's curve: t is mapped onto [0, the last key's time] and the curve's value is used as is.
    static float Evaluate(const AnimationCurve& curve, float t);
};

}  // namespace engine
