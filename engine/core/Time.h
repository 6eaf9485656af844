#pragma once

namespace engine {

// Frame time, written by the World each step and read by everyone.
// timeScale 0 freezes game time (adverts pause the game that way); unscaled values keep running.
struct Time {
    static inline float deltaTime = 0.f;
    static inline float time = 0.f;
    static inline float unscaledDeltaTime = 0.f;
    static inline float unscaledTime = 0.f;
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.f;
    static inline float maximumDeltaTime = 1.f / 3.f;  // caps a long hitch so physics does not spiral
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static float realtimeSinceStartup() { return unscaledTime; }
    static void Reset() {
        deltaTime = time = unscaledDeltaTime = unscaledTime = fixedTime = 0.f;
        timeScale = 1.f;
        fixedDeltaTime = 0.02f;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
