/*
 * Plays the logo clip in steps that are reported through callbacks. Prepare checks the clip, Play
 * starts the timeline and the tweens together, and Update watches for the end or a skip, which
 * leads to Finish. Set the callbacks before calling Prepare.
 */
#include "src/menus/LogoClip.h"

#include "engine/animation/Timeline.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenAnimation.h"

using namespace engine;

void LogoClip::Prepare() {
    // Cleared first, so that readiness from an earlier call does not survive a failed check.
    prepared_ = false;
    // Unlike readiness, a problem is reported inside this very call.
    if (const auto problem = Problem()) return Fail(*problem);
    StartCoroutine(ReportPrepared());
}

// A film player reports readiness a little later, never inside the call that asked for it.
Routine LogoClip::ReportPrepared() {
    co_await NextFrame();
    prepared_ = true;
    if (prepareCompleted) prepareCompleted(*this);
}

std::optional<std::string> LogoClip::Problem() const {
    const Timeline* clip = timeline.get();
    if (!clip) return "the logo clip has no timeline";
    if (clip->duration() <= 0.f) return "the logo clip's timeline is empty";
    // A cue the bank lacks would play silence: the clip is broken, not merely quiet.
    SoundBank& bank = AudioManager::Get().bank();
    for (const TimelineSoundCue& cue : clip->soundCues)
        if (!bank.FindGroup(cue.sound)) return "the logo clip's sound '" + cue.sound + "' is not in the sound bank";
    return std::nullopt;
}

void LogoClip::Play() {
    if (!prepared_) return Fail("the logo clip was played before it was prepared");
    Timeline* clip = timeline.get();
    if (!clip) return Fail("the logo clip has no timeline");
    // Stopping first makes a clip that is already running start over.
    clip->Stop();
    clip->Play();
    for (const Ref<GameObject>& object : animated)
        if (GameObject* target = object.get()) TweenAnimation::RestartAll(*target);
    playing_ = true;
}

void LogoClip::Update() {
    if (!playing_) return;
    const Timeline* clip = timeline.get();
    // A timeline that has stopped or is gone counts as the end, so the listener is not left
    // waiting.
    if (!clip || !clip->IsPlaying() || (skippable && SkipPressed())) Finish();
}

bool LogoClip::SkipPressed() {
    if (Input::anyKeyDown() || Input::GetMouseButtonDown(0)) return true;
    for (const Touch& touch : Input::touches())
        if (touch.phase == TouchPhase::Began) return true;
    return false;
}

void LogoClip::Finish() {
    // Cleared before the callback, so that a handler may start the clip again without having it
    // undone here.
    playing_ = false;
    if (Timeline* clip = timeline.get()) clip->Pause();
    if (loopPointReached) loopPointReached(*this);
}

void LogoClip::Fail(const std::string& message) {
    playing_ = false;
    if (errorReceived) errorReceived(*this, message);
}
