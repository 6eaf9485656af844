#pragma once
#include <optional>

#include "engine/core/EnumNames.h"

namespace engine {

// The standard easings, numbered in the order scene data stores them (a door's open easing is a number
// of this list). Unset means the default easing, OutQuad.
MORLATCH_ENUM(Ease, int,
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce)

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// By number, as scene data stores it; nothing for a number outside the list.
std::optional<Ease> EaseFromValue(int value);

}  // namespace engine
