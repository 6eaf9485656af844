/*
 * Moves a clock over authored tracks and markers, and applies what the current time calls for.
 * AdvanceAnimation passes a frame's delta to Advance, which settles the end of the timeline by
 * wrap mode and calls Apply; Evaluate enters Apply directly, as a jump. Apply poses transforms,
 * activation and cameras first and fires markers afterwards, so a called method sees the scene
 * already at the new time. The fired flags keep a marker from repeating, and runFrom_ separates
 * markers that were played through from those jumped over.
 */
#include "engine/animation/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/ComponentMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float kTimeTolerance = 1e-5f;

}  // namespace

float Timeline::duration() const {
    if (authoredDuration > 0.f) return authoredDuration;
    float end = 0.f;
    for (const auto& track : transformTracks) end = std::max(end, track.curves.length());
    for (const auto& track : activationTracks)
        for (const Vector2& span : track.active) end = std::max(end, span.y);
    for (const auto& shot : cameraShots) end = std::max(end, shot.time);
    for (const auto& signal : signals) end = std::max(end, signal.time);
    for (const auto& cue : soundCues) end = std::max(end, cue.time);
    return end;
}

// Moving runFrom_ along makes markers before the new time count as jumped. The fired flags stay as
// they are; ApplyMarkers clears those that now lie ahead.
void Timeline::SetTime(float seconds) {
    time_ = std::max(0.f, seconds);
    runFrom_ = time_;
}

void Timeline::Play() {
    if (playing_) return;
    // Resting at the end means a replay, so the markers must be rearmed or none would fire a
    // second time.
    if (time_ >= duration()) {
        time_ = 0.f;
        Rearm();
    }
    runFrom_ = time_;
    playing_ = true;
}

void Timeline::Pause() { playing_ = false; }

void Timeline::Stop() {
    playing_ = false;
    time_ = 0.f;
    runFrom_ = 0.f;
    Rearm();
}

void Timeline::Rearm() {
    signalFired_.assign(signals.size(), false);
    cueFired_.assign(soundCues.size(), false);
}

void Timeline::Evaluate() { Apply(time_, false); }

void Timeline::Advance(float seconds) {
    if (!playing_) return;
    // A negative step counts as zero, so playback never runs backwards.
    time_ += std::max(0.f, seconds);
    const float end = duration();
    if (time_ < end) return Apply(time_, true);
    switch (wrapMode) {
        case TimelineWrapMode::None:
            time_ = end;
            Apply(end, true);
            playing_ = false;
            break;
        // Still playing, so the tracks are applied again on each advance, while markers already
        // flagged stay quiet.
        case TimelineWrapMode::Hold:
            time_ = end;
            Apply(end, true);
            break;
        case TimelineWrapMode::Loop: {
            // With an end of 4 and a time of 4.5, the frame at 4 is applied first so the last
            // markers fire, then 0.5 is applied as the new cycle. A step longer than a cycle drops
            // the whole cycles between. The zero check avoids fmod by 0, which gives NaN.
            const float over = end > 0.f ? std::fmod(time_, end) : 0.f;
            Apply(end, true);
            Rearm();
            time_ = over;
            // Without this, a play begun at 2 would treat markers before 2 as jumped in later
            // cycles too.
            runFrom_ = 0.f;
            Apply(time_, true);
            break;
        }
    }
}

void Timeline::Apply(float time, bool playback) {
    // Tracks are clamped to the last frame, but markers get the raw time, so a jump slightly past
    // the end still reaches markers placed there.
    ApplyTracks(std::min(time, duration()));
    ApplyMarkers(time, playback);
}

void Timeline::ApplyTracks(float time) {
    const float end = duration();
    for (const TimelineTransformTrack& track : transformTracks) {
        Transform* target = track.target.get();
        if (!target || track.curves.empty()) continue;
        const uint8_t channels = track.curves.channels;
        if (track.worldSpace) {
            // Starts from the current pose because Sample leaves channels without keys alone.
            // Scale is local even in a world-space track.
            TransformPose pose{target->position(), target->rotation(), target->localScale()};
            track.curves.Sample(time, pose);
            if (channels & kChannelPosition) target->SetPosition(pose.position);
            if (channels & kChannelRotation) target->SetRotation(pose.rotation);
            if (channels & kChannelScale) target->SetLocalScale(pose.scale);
        } else {
            TransformPose pose = TransformPose::Of(*target);
            track.curves.Sample(time, pose);
            if (channels & kChannelPosition) target->SetLocalPosition(pose.position);
            if (channels & kChannelRotation) target->SetLocalRotation(pose.rotation);
            if (channels & kChannelScale) target->SetLocalScale(pose.scale);
        }
    }
    for (const TimelineActivationTrack& track : activationTracks) {
        GameObject* target = track.target.get();
        if (!target) continue;
        // Spans are joined by "or"; a track with no spans keeps its object hidden.
        bool inside = false;
        for (const Vector2& span : track.active) {
            // A span that runs to the end keeps its object shown on the last frame.
            const bool beforeEnd = time < span.y || (span.y >= end - kTimeTolerance && time >= end - kTimeTolerance);
            // The end is exclusive: in a 12 second timeline, [0, 3.5] hides the object at 3.5,
            // while [6, 12] still shows it at 12.
            inside = inside || (time >= span.x - kTimeTolerance && beforeEnd);
        }
        if (target->activeSelf() != inside) target->SetActive(inside);
    }
    if (!cameraShots.empty()) {
        // The first entry is shown before any shot is due, and must be the earliest, since a shot
        // replaces only one that is not later. On equal times the later entry wins.
        const TimelineCameraShot* shown = &cameraShots.front();
        for (const TimelineCameraShot& shot : cameraShots)
            if (shot.time <= time + kTimeTolerance && shot.time >= shown->time) shown = &shot;
        GameObject* camera = shown->camera.get();
        // The others go off before the shown camera goes on. Comparing objects rather than shots
        // spares a camera used by several shots.
        for (const TimelineCameraShot& shot : cameraShots) {
            GameObject* other = shot.camera.get();
            if (other && other != camera && other->activeSelf()) other->SetActive(false);
        }
        if (camera && !camera->activeSelf()) camera->SetActive(true);
        if (camera && camera != shownCamera_) {
            shownCamera_ = camera;
            if (cameraSwitchHandler) cameraSwitchHandler(*camera);
        }
    }
}

void Timeline::ApplyMarkers(float time, bool playback) {
    if (signalFired_.size() != signals.size()) signalFired_.resize(signals.size(), false);
    if (cueFired_.size() != soundCues.size()) cueFired_.resize(soundCues.size(), false);
    Ref<Component> self(this);
    for (size_t i = 0; i < signals.size() && self; ++i) {
        const TimelineSignal& signal = signals[i];
        if (signalFired_[i]) {
            if (signal.time > time + kTimeTolerance) signalFired_[i] = false;  // jumped back before it
            continue;
        }
        if (signal.time > time + kTimeTolerance) continue;
        // Flagged before the call, so a method that evaluates this timeline again does not fire
        // the same signal twice. A jumped signal that is not retroactive is used up as well.
        signalFired_[i] = true;
        // After SetTime(6) and Play, a signal at 4 fires only if retroactive, while one at 7 fires
        // once playback reaches it.
        const bool passed = playback && signal.time >= runFrom_ - kTimeTolerance;
        if (passed || signal.retroactive) FireSignal(signal);
    }
    for (size_t i = 0; i < soundCues.size() && self; ++i) {
        const TimelineSoundCue& cue = soundCues[i];
        if (cueFired_[i]) {
            if (cue.time > time + kTimeTolerance) cueFired_[i] = false;
            continue;
        }
        if (cue.time > time + kTimeTolerance) continue;
        cueFired_[i] = true;
        const bool passed = playback && cue.time >= runFrom_ - kTimeTolerance;
        if (passed && soundCueHandler) soundCueHandler(cue, cue.at.get());
    }
}

void Timeline::FireSignal(const TimelineSignal& signal) {
    Object* receiver = signal.receiver.get();
    // A null receiver gives null from both casts and so ends in the warning below.
    Component* component = dynamic_cast<Component*>(receiver);
    if (!component)
        if (auto* object = dynamic_cast<GameObject*>(receiver)) component = ComponentMethods::FindReceiver(*object, signal.method);
    if (component && ComponentMethods::Invoke(*component, signal.method)) return;
    char at[32];
    std::snprintf(at, sizeof at, "%g", signal.time);
    Log::Warning("Timeline on '" + gameObject().name() + "': the signal at " + at + " s finds no method '" +
                 signal.method + "' on " + (receiver ? "'" + receiver->name() + "'" : std::string("a missing receiver")));
}

void Timeline::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Get()) system->Add(AnimationSystem::kTimelines, *this);
    if (playOnAwake) {
        // Play alone would continue from the current time, so Stop rewinds first.
        Stop();
        Play();
    }
}

void Timeline::OnDisable() {
    Stop();
    if (AnimationSystem* system = AnimationSystem::Get()) system->Remove(AnimationSystem::kTimelines, *this);
}

void Timeline::AdvanceAnimation() { Advance(AnimationDeltaTime(timeMode)); }

}  // namespace engine
