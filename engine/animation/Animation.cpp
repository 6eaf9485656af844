/*
 * Plays keyframed clips on an object by finding a clip by name, advancing a clock and writing the
 * sampled pose into the transforms. The play calls end in Play(clipName), which records the name,
 * resets the clock and applies the first pose. After that, Advance moves the clock and applies a
 * pose on each call while playing. OnEnable and OnDisable add the component to the animation
 * system and remove it again.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

const AnimationClip* Animation::GetClip(std::string_view clipName) const {
    // The list is searched before the default clip, so a list entry with the same name hides the
    // default, even for Play() without arguments.
    for (const AnimationClip& candidate : clips)
        if (candidate.name == clipName) return &candidate;
    if (!clip.name.empty() && clip.name == clipName) return &clip;
    return nullptr;
}

void Animation::AddClip(const AnimationClip& added) {
    for (AnimationClip& existing : clips) {
        if (existing.name == added.name) {
            existing = added;
            return;
        }
    }
    clips.push_back(added);
}

bool Animation::Play(std::string_view clipName) {
    const AnimationClip* found = GetClip(clipName);
    if (!found) {
        // insert().second is true only for a new name, so a missing clip requested every frame is
        // logged once.
        if (warned_.insert(std::string(clipName)).second)
            Log::Warning("Animation on '" + gameObject().name() + "': no clip named '" + std::string(clipName) + "'");
        return false;
    }
    // The name is kept rather than the pointer, because AddClip can reallocate the list.
    playing_ = found->name;
    isPlaying_ = true;
    time_ = 0.f;
    Apply(*found, 0.f);
    return true;
}

bool Animation::Play() {
    if (clip.name.empty()) {
        if (warned_.insert("").second) Log::Warning("Animation on '" + gameObject().name() + "': no default clip");
        return false;
    }
    return Play(clip.name);
}

bool Animation::Play(const AnimationClip& played) {
    if (played.name.empty()) return Play();
    AddClip(played);
    return Play(played.name);
}

void Animation::Stop() { isPlaying_ = false; }

bool Animation::IsPlaying(std::string_view clipName) const { return isPlaying_ && playing_ == clipName; }

void Animation::SetTime(float seconds) { time_ = std::max(0.f, seconds); }

void Animation::Sample() {
    if (const AnimationClip* played = GetClip(playing_)) Apply(*played, time_);
}

void Animation::Apply(const AnimationClip& played, float time) {
    for (const AnimationClip::Binding& binding : played.curves) {
        Transform* target = binding.path.empty() ? &transform() : transform().Find(binding.path);
        if (!target) {
            // The leading slash keeps path warnings apart from the clip names in the same set.
            if (warned_.insert("/" + binding.path).second)
                Log::Warning("Animation on '" + gameObject().name() + "': clip '" + played.name + "' animates '" +
                             binding.path + "', which is not a child");
            continue;
        }
        // Starts from the current pose, and only channels the clip has are written back, so a
        // rotation-only clip leaves position and scale alone.
        TransformPose pose = TransformPose::Of(*target);
        binding.curves.Sample(time, pose);
        if (binding.curves.channels & kChannelPosition) target->SetLocalPosition(pose.position);
        if (binding.curves.channels & kChannelRotation) target->SetLocalRotation(pose.rotation);
        if (binding.curves.channels & kChannelScale) target->SetLocalScale(pose.scale);
    }
}

void Animation::Advance(float seconds) {
    if (!isPlaying_) return;
    const AnimationClip* played = GetClip(playing_);
    if (!played) {
        isPlaying_ = false;
        return;
    }
    // The clock never runs backwards here and is not wrapped: with length 2, a looping clip at
    // time 5 samples at 1 while time_ stays 5.
    time_ += std::max(0.f, seconds);
    float sampled = time_;
    if (time_ >= played->length) {
        switch (played->wrapMode) {
            case AnimationWrapMode::Once:
                sampled = played->length;  // the end pose stays
                isPlaying_ = false;
                break;
            case AnimationWrapMode::Loop: sampled = std::fmod(time_, played->length); break;
            case AnimationWrapMode::ClampForever: sampled = played->length; break;
        }
    }
    // Runs after the switch so that a Once clip still gets its end pose on the call that stops it.
    Apply(*played, sampled);
}

void Animation::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Get()) system->Add(AnimationSystem::kClips, *this);
    if (playAutomatically && !clip.name.empty()) Play();
}

void Animation::OnDisable() {
    // Clock and playing state are kept, so enabling again resumes the clip unless
    // playAutomatically restarts it.
    if (AnimationSystem* system = AnimationSystem::Get()) system->Remove(AnimationSystem::kClips, *this);
}

void Animation::AdvanceAnimation() { Advance(AnimationDeltaTime(timeMode)); }

}  // namespace engine
