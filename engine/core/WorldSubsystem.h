#pragma once

namespace engine {

// An engine module that lives as long as its world (physics, tweens, audio, input, rendering...).
// The world calls each phase on every subsystem, in the order they were created.
class WorldSubsystem {
public:
    virtual ~WorldSubsystem() = default;
    virtual void FrameStart() {}     // before anything of the frame: input, UI events
    virtual void FixedStep() {}      // after the components' FixedUpdate: physics and its callbacks
    virtual void AfterRoutines() {}  // after Update, routines and delayed calls: tweens
    virtual void Animate() {}        // after LateUpdate: animators, timelines, particles
    virtual void EndOfFrame() {}     // after scene loads and destroys
    virtual void Render() {}         // last
};

}  // namespace engine
