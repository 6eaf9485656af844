/*
 * Describes the animation types to the TypeRegistry and exposes a few live readings through
 * Probes. The registrations pair the strings used in data with C++ enum values, value readers and
 * writers, and component fields. An animator reference is stored as a bare name and resolved
 * through AnimationLibrary while it is being read. The probes work the other way: they take an
 * object name and look up the matching component in the current world when called, not at
 * registration.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/Timeline.h"
#include "engine/core/Probes.h"
#include "engine/core/World.h"
#include "engine/serialize/FieldCodec.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {
namespace {

// The strings are the spellings used in data, so renaming a C++ enumerator is harmless while its
// string stays the same. A new enumerator needs its own pair here.
void RegisterEnums() {
    TypeRegistry::Enum<AnimationTimeMode>("AnimationTimeMode", {{"GameTime", AnimationTimeMode::GameTime},
                                                                {"UnscaledTime", AnimationTimeMode::UnscaledTime}});
    TypeRegistry::Enum<AnimationWrapMode>("AnimationWrapMode", {{"Once", AnimationWrapMode::Once},
                                                                {"Loop", AnimationWrapMode::Loop},
                                                                {"ClampForever", AnimationWrapMode::ClampForever}});
    TypeRegistry::Enum<TimelineWrapMode>("TimelineWrapMode", {{"None", TimelineWrapMode::None},
                                                              {"Hold", TimelineWrapMode::Hold},
                                                              {"Loop", TimelineWrapMode::Loop}});
    TypeRegistry::Enum<ParticleShape>("ParticleShape", {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});
}

// Values are types with their own read and write functions, in contrast to the records and
// components below, which are described field by field.
void RegisterValues() {
    TypeRegistry::Value<TransformCurves>(
        "TransformCurves",
        [](TransformCurves& out, const Json& json, LoadContext& context) { TransformCurves::Read(out, json, context); },
        [](const TransformCurves& curves) { return TransformCurves::Write(curves); });
    // Clips held in a field are read by ReadField, while AnimationLibrary reads clip files through
    // AnimationClip::Read with the content name.
    TypeRegistry::Value<AnimationClip>("AnimationClip", &AnimationClip::ReadField, &AnimationClip::Write);
    // The registered name is "AnimatorController", but the C++ type is the asset that pairs a name
    // with the loaded controller.
    TypeRegistry::Value<AnimatorControllerAsset>(
        "AnimatorController",
        [](AnimatorControllerAsset& out, const Json& json, LoadContext& context) {
            // Starting from an empty asset means that null, or JSON of the wrong kind, leaves no
            // trace of the previous reference.
            out = AnimatorControllerAsset{};
            if (json.is_null()) return;
            if (!json.is_string()) return ReportExpected(context, "the name of an animator in animation/animators", json);
            // The name is kept even when loading fails below. The writer looks at the name alone,
            // so saving an object with a broken reference still writes that reference back.
            out.name = json.get<std::string>();
            std::string error;
            out.controller = AnimationLibrary::Controller(out.name, &error);
            // The library hands back the cached message, so each field that refers to a broken
            // animator reports the problem in its own load context.
            if (!out.controller) context.Error(error);
        },
        [](const AnimatorControllerAsset& asset) { return asset.name.empty() ? Json() : Json(asset.name); });
}

void RegisterAnimators() {
    // Parameters and the playing state are not fields here. They come from the controller's
    // defaults when the animator binds.
    TypeRegistry::Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("timeMode", &Animator::timeMode)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    TypeRegistry::Component<Animation>("Animation")
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("timeMode", &Animation::timeMode);
}

// Registers the track and cue records first, then the Timeline component with its lists.
void RegisterTimeline() {
    TypeRegistry::Record<TimelineTransformTrack>("TimelineTransformTrack")
        .Field("target", &TimelineTransformTrack::target)
        .Field("worldSpace", &TimelineTransformTrack::worldSpace)
        .Field("curves", &TimelineTransformTrack::curves);
    TypeRegistry::Record<TimelineActivationTrack>("TimelineActivationTrack")
        .Field("target", &TimelineActivationTrack::target)
        .Field("active", &TimelineActivationTrack::active);
    TypeRegistry::Record<TimelineCameraShot>("TimelineCameraShot")
        .Field("time", &TimelineCameraShot::time)
        .Field("camera", &TimelineCameraShot::camera);
    TypeRegistry::Record<TimelineSignal>("TimelineSignal")
        .Field("time", &TimelineSignal::time)
        .Field("receiver", &TimelineSignal::receiver)
        .Field("method", &TimelineSignal::method)
        .Field("retroactive", &TimelineSignal::retroactive);
    // A bound such as Min follows the field it belongs to: here it limits volume, not time or at.
    TypeRegistry::Record<TimelineSoundCue>("TimelineSoundCue")
        .Field("time", &TimelineSoundCue::time)
        .Field("sound", &TimelineSoundCue::sound)
        .Field("volume", &TimelineSoundCue::volume).Min(0)
        .Field("at", &TimelineSoundCue::at);
    // The key "duration" maps to the member authoredDuration, so the two names differ between the
    // data and the code.
    TypeRegistry::Component<Timeline>("Timeline")
        .Field("duration", &Timeline::authoredDuration).Min(0)
        .Field("playOnAwake", &Timeline::playOnAwake)
        .Field("wrapMode", &Timeline::wrapMode)
        .Field("timeMode", &Timeline::timeMode)
        .Field("transformTracks", &Timeline::transformTracks)
        .Field("activationTracks", &Timeline::activationTracks)
        .Field("cameraShots", &Timeline::cameraShots)
        .Field("signals", &Timeline::signals)
        .Field("soundCues", &Timeline::soundCues);
}

// Bursts and color keys are small records; the numeric limits of the system itself sit beside its
// fields.
void RegisterParticles() {
    TypeRegistry::Record<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count).Min(0);
    TypeRegistry::Record<ParticleColorKey>("ParticleColorKey")
        .Field("time", &ParticleColorKey::time)
        .Field("color", &ParticleColorKey::color);
    // Above(0) excludes zero for duration, while Min(0) admits it, so an emission rate or particle
    // limit of 0 is a valid setting. The cone angle may run from 0 to 180 inclusive.
    TypeRegistry::Component<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration).Above(0)
        .Field("emissionRate", &ParticleSystem::emissionRate).Min(0)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles).Min(0)
        .Field("lifetime", &ParticleSystem::lifetime).Min(0)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size).Min(0)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius).Min(0)
        .Field("coneAngle", &ParticleSystem::coneAngle).Min(0).Max(180)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("timeMode", &ParticleSystem::timeMode);
}

// The first component of type T on an active object named `name`.
template <class T>
T* FindOn(std::string_view name) {
    // Probes can be asked before a world exists; that gives the same null as a name nobody has.
    if (!World::current) return nullptr;
    // The comparison is exact and covers the whole name. When several objects share it, the first
    // in the order of FindObjectsOfType wins.
    for (T* found : World::current->FindObjectsOfType<T>())
        if (found->gameObject().name() == name) return found;
    return nullptr;
}

// Scenario scripts read animation state by object name: "animatorState.zov", "timelineTime.intro",
// "timelinePlaying.intro", "particleCount.freeze_fx".
void RegisterProbes() {
    // Each probe returns nullopt when no matching component is found, which differs from a real
    // reading. An animator that has not entered a state gives an empty string, and during a
    // cross-fade the name is that of the state being faded to.
    Probes::RegisterPrefix("animatorState.", [](std::string_view name) -> std::optional<ProbeValue> {
        if (Animator* animator = FindOn<Animator>(name)) return ProbeValue(animator->currentStateName());
        return std::nullopt;
    });
    Probes::RegisterPrefix("timelineTime.", [](std::string_view name) -> std::optional<ProbeValue> {
        if (Timeline* timeline = FindOn<Timeline>(name)) return ProbeValue(timeline->time());
        return std::nullopt;
    });
    Probes::RegisterPrefix("timelinePlaying.", [](std::string_view name) -> std::optional<ProbeValue> {
        if (Timeline* timeline = FindOn<Timeline>(name)) return ProbeValue(timeline->IsPlaying());
        return std::nullopt;
    });
    // A system that exists but has no live particles reads 0, whereas a missing one gives no
    // value.
    Probes::RegisterPrefix("particleCount.", [](std::string_view name) -> std::optional<ProbeValue> {
        if (ParticleSystem* system = FindOn<ParticleSystem>(name)) return ProbeValue(system->particleCount());
        return std::nullopt;
    });
}

}  // namespace

// Enums and values are registered ahead of the components whose fields use them, such as timeMode
// and controller on Animator. Keep that order when adding types. The probes depend on none of it.
void RegisterAnimationTypes() {
    RegisterProbes();
    RegisterEnums();
    RegisterValues();
    RegisterAnimators();
    RegisterTimeline();
    RegisterParticles();
}

}  // namespace engine
