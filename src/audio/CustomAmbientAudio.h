#pragma once
#include <string>

#include "engine/audio/PlayingSound.h"
#include "engine/core/Component.h"
#include "src/audio/AudioTypes.h"

// A looping ambient bed heard while the player is inside this volume or any of its extra zones
// (CustomAmbientAudioZone children), fading in and out at the borders. The main volume counts the
// player's body ("Player") twice and each zone its "Jugador" volume once, so overlapping volumes
// play the sound once and it fades out only when the player has left them all.
class CustomAmbientAudio : public engine::Component {
public:
    static constexpr const char* kMainTag = "Player";
    static constexpr int kMainWeight = 2;

    std::string ambient_sound_name;  // scene data: the sound group
    float fadeInTime = 1.f;          // scene data
    float fadeOutTime = 1.f;         // scene data
    int zoneCount = 0;
    engine::PlaySoundResult currentSound;

    AmbientSoundState state() const { return state_; }
    void set_state(AmbientSoundState value) { state_ = value; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // A zone's report: +1 when its volume is entered, -1 when left.
    void ChangePresence(int delta);

private:
    void Resolve();
    void StartSound();
    void FadeIn();
    void FadeOut();
    void EndFadeIn();
    void EndFadeOut();

    AmbientSoundState state_ = AmbientSoundState::NONE;
};
