/*
 * Registers the tween enums and the TweenAnimation component with the type registry, linking each
 * data name to a C++ enum or member.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/serialize/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {

void RegisterTweenTypes() {
    TypeRegistry::Enum<Ease>("Ease", EaseNames().entries());
    TypeRegistry::Enum<LoopType>("LoopType", LoopTypeNames().entries());
    TypeRegistry::Enum<TweenAnimationType>("TweenAnimationType", TweenAnimationTypeNames().entries());
    // Scene data refers to the quoted names, so changing one breaks the match with existing
    // scenes. The minimum for loops is -1 because that value repeats forever; duration and delay
    // stop at zero.
    TypeRegistry::Component<TweenAnimation>("TweenAnimation")
        .Field("animationType", &TweenAnimation::animationType)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("endFloat", &TweenAnimation::endFloat)
        .Field("duration", &TweenAnimation::duration).Min(0)
        .Field("delay", &TweenAnimation::delay).Min(0)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops).Min(-1)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("relative", &TweenAnimation::relative)
        .Field("from", &TweenAnimation::from)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("unscaled", &TweenAnimation::unscaled);
}

}  // namespace engine
