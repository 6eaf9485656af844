#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTime.h"
#include "engine/animation/TransformCurves.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Transform;

// Keyframed local (or world) transforms of a bound object. Before its first key and after its last the
// object holds the end values.
struct TimelineTransformTrack {
    Ref<Transform> target;
    bool worldSpace = false;
    TransformCurves curves;
};

// Shows the bound object while the time is inside one of its [start, end] spans and hides it outside.
struct TimelineActivationTrack {
    Ref<GameObject> target;
    std::vector<Vector2> active;  // [start, end] seconds
};

// From `time` on, this camera object is the one shown: it is activated and every other camera of the
// timeline's shots is deactivated (Timeline::cameraSwitchHandler hears of each switch).
struct TimelineCameraShot {
    float time = 0.f;
    Ref<GameObject> camera;
};

// Calls a registered method (ComponentMethods) of `receiver` when the time passes `time`. "@id/Type" names
// the component; "@id" the first component of the object that has the method. A retroactive signal also
// fires when a jump (SetTime, a start part-way) goes past it, so skipping a cut scene leaves the game as
// if it had played through.
struct TimelineSignal {
    float time = 0.f;
    Ref<Object> receiver;
    std::string method;
    bool retroactive = true;
};

// A sound to play when the time passes `time` during playback (never on a jump). At `at` when given.
struct TimelineSoundCue {
    float time = 0.f;
    std::string sound;
    float volume = 1.f;
    Ref<Transform> at;
};

// What happens when playback reaches the end: None stops there (the last frame stays), Hold keeps
// playing on the last frame, Loop starts over.
enum class TimelineWrapMode { None, Hold, Loop };

// A director for a cut scene stored in the scene: a duration, a time, play / pause / stop, Evaluate
// and tracks of keyframed transforms, activation, camera shots, signals and sound cues.
//
//   {"type": "Timeline", "duration": 12,
//    "transformTracks": [{"target": "@cut_cam", "curves": {"position": [[0, 0, 2, 0], [4, 0, 2, 5]]}}],
//    "activationTracks": [{"target": "@van_doors", "active": [[0, 3.5]]}],
//    "cameraShots": [{"time": 0, "camera": "@cam_a"}, {"time": 6, "camera": "@cam_b"}],
//    "signals": [{"time": 11.5, "receiver": "@ctrl/GamePlayController", "method": "SkipIntro"}],
//    "soundCues": [{"time": 2, "sound": "open_window", "at": "@room_window"}]}
class Timeline final : public Component, public Animated {
public:
    // Played sound cues go here: the audio or game layer installs it. Without one a cue does nothing.
    static inline std::function<void(const TimelineSoundCue& cue, Transform* at)> soundCueHandler;
    // Told whenever a camera shot makes another camera the shown one.
    static inline std::function<void(GameObject& camera)> cameraSwitchHandler;

    float authoredDuration = 0.f;  // "duration"; 0 means the last key, span end or marker of the tracks
    bool playOnAwake = false;      // play when enabled
    TimelineWrapMode wrapMode = TimelineWrapMode::None;
    AnimationTimeMode timeMode = AnimationTimeMode::GameTime;
    std::vector<TimelineTransformTrack> transformTracks;
    std::vector<TimelineActivationTrack> activationTracks;
    std::vector<TimelineCameraShot> cameraShots;
    std::vector<TimelineSignal> signals;
    std::vector<TimelineSoundCue> soundCues;

    float duration() const;
    float time() const { return time_; }
    // Jumps to a time (not clamped: the end + 0.05 s is fine); Evaluate or the next played frame shows it.
    void SetTime(float seconds);
    // Plays from the current time, or from the start when the last play reached the end.
    void Play();
    void Pause();
    // Stops and rewinds to 0 (nothing is evaluated).
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Applies every track at the current time now, as a jump: retroactive signals passed fire once.
    void Evaluate();

    // Advances by `seconds` now when playing (tests; the animation phase calls it every frame).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void AdvanceAnimation() override;

private:
    void Apply(float time, bool playback);
    void ApplyTracks(float time);
    void ApplyMarkers(float time, bool playback);
    void Rearm();
    void FireSignal(const TimelineSignal& signal);

    float time_ = 0.f;
    bool playing_ = false;
    float runFrom_ = 0.f;  // where the current continuous playback began: markers before it were jumped
    std::vector<bool> signalFired_;
    std::vector<bool> cueFired_;
    GameObject* shownCamera_ = nullptr;
};

}  // namespace engine
