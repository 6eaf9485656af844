/*
 * Turns stored easing numbers into Ease values, refusing any outside the list.
 */
#include "engine/tween/Ease.h"

namespace engine {

std::optional<Ease> EaseFromValue(int value) {
    if (value < 0 || value >= kEaseCount) return std::nullopt;
    return static_cast<Ease>(value);
}

}  // namespace engine
