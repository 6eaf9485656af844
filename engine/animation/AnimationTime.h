#pragma once
#include "engine/core/Time.h"

namespace engine {

// Which clock drives an animator, clip, timeline or particle system. Game time stops while the game is
// paused (time scale 0); unscaled time keeps running, for menus and effects that must move during a pause.
enum class AnimationTimeMode { GameTime, UnscaledTime };

inline float AnimationDeltaTime(AnimationTimeMode mode) {
    return mode == AnimationTimeMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
}

}  // namespace engine
