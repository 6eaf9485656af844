#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioManager;
struct PlaylistDef;
struct MusicClipDef;

// Plays one playlist at a time: its clips one after another with a cross-fade, looping or shuffling as
// the playlist says, under a volume that can be faded with a completion callback. The manager owns the
// controllers; the game drives the first one.
class PlaylistController {
public:
    explicit PlaylistController(AudioManager& manager) : manager_(manager) {}
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    // Starts the playlist from its first clip, unless it is the one already playing. False (with one
    // warning per name) when the bank has no such playlist.
    bool StartPlaylist(std::string_view name);
    // Cross-fades from whatever plays to the playlist, from its first clip (or where it left off with
    // playFirstClip false and the same playlist).
    bool ChangePlaylist(std::string_view name, bool playFirstClip = true);
    void StopPlaylist();
    void PausePlaylist();
    void UnpausePlaylist();

    // Moves the controller's volume to `target` in `seconds` of real time, then calls `onComplete` once.
    // A new fade replaces one in progress (whose callback is then never called).
    void FadeToVolume(float target, float seconds, std::function<void()> onComplete = {});
    void SetPlaylistVolume(float volume);
    float playlistVolume() const { return volume_; }
    bool isFading() const { return fading_; }

    bool isPlaying() const { return current_.voice != 0; }
    bool isPaused() const { return paused_; }
    const std::string& playlistName() const { return playlistName_; }
    const std::string& currentClipName() const { return current_.clip; }

    // The manager's frame step; callbacks due are appended to `due`.
    void Update(float dt, std::vector<std::function<void()>>& due);
    void RefreshGains();
    void ApplyPause();
    void StopVoices();

private:
    struct Track {
        AudioVoiceId voice = 0;
        std::string clip;
        float clipVolume = 1.f;
        float length = 0.f;
        float elapsed = 0.f;
        float fade = 1.f;       // cross-fade gain
        float fadeSpeed = 0.f;  // per second; negative fades out
        bool loops = false;
        bool backendPaused = false;
    };

    bool PlayClip(int index, float fadeIn);
    int NextIndex() const;
    float GainOf(const Track& track) const;
    void Release(Track& track);
    void ApplyPause(Track& track);

    AudioManager& manager_;
    std::string playlistName_;
    const PlaylistDef* playlist_ = nullptr;
    int index_ = -1;
    Track current_, outgoing_;
    bool paused_ = false;
    float volume_ = 1.f;
    bool fading_ = false;
    float fadeFrom_ = 1.f, fadeTo_ = 1.f, fadeTime_ = 0.f, fadeElapsed_ = 0.f;
    std::function<void()> fadeDone_;
};

}  // namespace engine
