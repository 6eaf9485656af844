/*
 * Keeps an ambient sound going while a weighted presence count is above zero. Trigger events, here
 * and in the zones, end in ChangePresence, and Resolve picks a fade from the new count and state_.
 * Each fade sets the state at once and leaves its end to a timed call, which checks that the state
 * still holds.
 */
#include "src/audio/CustomAmbientAudio.h"

#include "engine/audio/AudioManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/audio/CustomAmbientAudioZone.h"

using namespace engine;

// Sensors only: the volumes must neither push nor fall.
static void MakeSensor(Component& owner, bool allBoxes) {
    if (auto* body = owner.GetComponent<Rigidbody>()) body->isKinematic = true;
    if (allBoxes) {
        for (BoxCollider* box : owner.gameObject().GetComponents<BoxCollider>()) box->isTrigger = true;
    } else if (auto* box = owner.GetComponent<BoxCollider>()) {
        box->isTrigger = true;
    }
}

void CustomAmbientAudio::Start() {
    MakeSensor(*this, true);
    state_ = AmbientSoundState::NONE;
    // Zones report nothing until main is set here.
    for (CustomAmbientAudioZone* zone : GetComponentsInChildren<CustomAmbientAudioZone>(true)) zone->main = this;
}

void CustomAmbientAudio::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(kMainTag)) ChangePresence(kMainWeight);
}

void CustomAmbientAudio::OnTriggerExit(Collider& other) {
    if (other.CompareTag(kMainTag)) ChangePresence(-kMainWeight);
}

void CustomAmbientAudio::ChangePresence(int delta) {
    // Entering the main volume and one zone gives 2 + 1 = 3; leaving the main volume leaves 1, so
    // the sound goes on until the zone's -1 brings 0.
    zoneCount += delta;
    Resolve();
}

void CustomAmbientAudio::Resolve() {
    if (zoneCount == 0) {
        if (state_ != AmbientSoundState::FADE_OUT) FadeOut();
    } else if (state_ != AmbientSoundState::FADE_IN) {
        StartSound();
    }
}

void CustomAmbientAudio::StartSound() {
    // A sound already playing (fading out, or started by another volume of the same bed) goes on.
    if (!AudioManager::Get().IsSoundGroupPlaying(ambient_sound_name)) {
        currentSound = AudioManager::Get().PlaySound(ambient_sound_name, 1.f);
        // The bed rises from silence as the player walks in, rather than starting at full volume.
        currentSound.variation.FadeToVolume(0.f, 0.f);
    }
    FadeIn();
}

void CustomAmbientAudio::FadeIn() {
    state_ = AmbientSoundState::FADE_IN;
    if (currentSound.variation.IsPlaying())
        currentSound.variation.FadeToVolume(currentSound.variation.groupVolume(), fadeInTime);
    CancelInvoke(&CustomAmbientAudio::EndFadeIn);
    Invoke(&CustomAmbientAudio::EndFadeIn, fadeInTime);
}

void CustomAmbientAudio::EndFadeIn() {
    if (state_ == AmbientSoundState::FADE_IN) state_ = AmbientSoundState::PLAYING;
}

void CustomAmbientAudio::FadeOut() {
    state_ = AmbientSoundState::FADE_OUT;
    if (currentSound.variation.IsPlaying()) currentSound.variation.FadeToVolume(0.f, fadeOutTime);
    // A timer from an earlier fade must not end this one. With fadeOutTime 2, leaving at 0 s,
    // returning and leaving again at 1.5 s would otherwise stop the sound at 2 s instead of 3.5 s.
    CancelInvoke(&CustomAmbientAudio::EndFadeOut);
    Invoke(&CustomAmbientAudio::EndFadeOut, fadeOutTime);
}

void CustomAmbientAudio::EndFadeOut() {
    // The player came back during the fade, so the sound must not be stopped.
    if (state_ != AmbientSoundState::FADE_OUT) return;
    state_ = AmbientSoundState::NONE;
    currentSound.variation.Stop();
}
