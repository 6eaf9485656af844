#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTime.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Plays legacy clips by name on this object: keyframed local transforms of the object ("") and of its
// children by path. Camera moves of animated passages are played this way. One clip plays at a time; a
// clip that ends (wrap mode Once) leaves its last pose in place and stops.
//
// Scene data: {"type": "Animation", "clip": "rope_down", "clips": ["rope_down", {...inline clip...}],
//              "playAutomatically": false}
class Animation final : public Component, public Animated {
public:
    AnimationClip clip;                // the default clip (may be empty: no name)
    std::vector<AnimationClip> clips;  // every clip this component can play by name
    bool playAutomatically = false;    // play `clip` when enabled
    AnimationTimeMode timeMode = AnimationTimeMode::GameTime;

    // Starts the clip from its beginning; false (with one warning naming it) when there is no such clip.
    bool Play(std::string_view clipName);
    bool Play();  // the default clip
    // Adds the clip under its name (replacing one of that name) and plays it: a passage hands the camera
    // the clip of its direction this way.
    bool Play(const AnimationClip& played);
    // Adds (or replaces) a clip under its name.
    void AddClip(const AnimationClip& added);
    const AnimationClip* GetClip(std::string_view clipName) const;
    void Stop();  // stops where it is
    bool IsPlaying() const { return isPlaying_; }
    bool IsPlaying(std::string_view clipName) const;
    float time() const { return time_; }
    void SetTime(float seconds);  // applied at the next sample
    // Writes the playing clip's pose at the current time now.
    void Sample();
    // Advances by `seconds` now (tests; the animation phase calls it every frame).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void AdvanceAnimation() override;

private:
    void Apply(const AnimationClip& played, float time);

    std::string playing_;  // name of the clip being (or last) played
    bool isPlaying_ = false;
    float time_ = 0.f;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
