#pragma once
#include <cstdint>
#include <string>

namespace engine {

class AudioManager;

// A handle to one playing variation of a sound group. It reads as not playing once the sound has ended
// or been stopped (or its manager is gone), and then every operation does nothing.
class PlayingSound {
public:
    PlayingSound() = default;
    PlayingSound(AudioManager* manager, uint32_t id) : manager_(manager), id_(id) {}

    bool IsPlaying() const;
    explicit operator bool() const { return IsPlaying(); }
    // The variation's own volume (it starts at the group's volume times the play's volume).
    float volume() const;
    void FadeToVolume(float target, float seconds);
    void Stop();
    // The configured volume of the variation's group, what a fade-in goes back to.
    float groupVolume() const;
    std::string groupName() const;
    int variation() const;
    uint32_t id() const { return id_; }

private:
    AudioManager* manager_ = nullptr;
    uint32_t id_ = 0;
};

struct PlaySoundResult {
    bool soundPlayed = false;
    PlayingSound variation;  // the variation that plays, when one does
};

}  // namespace engine
