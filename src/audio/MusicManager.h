#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Chooses what music plays: the menu playlist in the menu, the map's playlist during play in bursts
// with silences between them (so the music never settles into a loop), and the chase playlist while
// the player knows he is chased. Lives for the whole run and drives the audio manager's first
// playlist controller.
class MusicManager : public engine::Component {
public:
    static inline MusicManager* instance = nullptr;

    static constexpr const char* kMenuPlaylist = "Menu";
    static constexpr const char* kChasePlaylist = "Chase";
    static constexpr float kMenuMusicDelay = 0.25f;
    static constexpr float kMenuFadeInTime = 1.f;
    static constexpr float kGameplayFadeOutTime = 1.f;
    // Burst and silence lengths, whole seconds drawn inclusive.
    static constexpr int kMinBurst = 20, kMaxBurst = 29;
    static constexpr int kMinSilence = 10, kMaxSilence = 29;

    bool musicIsPlaying = false;
    float waitTimeForPlayMusic = 0.f;
    float musicDuration = 0.f;
    float startedPlayingTime = 0.f;
    float fadeInChaseMusicTime = 0.25f;             // scene data
    float fadeInGameplayMusicTime = 1.f;            // scene data
    float fadeInGameplayMusicAfterChaseTime = 1.f;  // scene data

    void Awake() override;
    void OnDestroy() override;

    void OnMenuSceneLoaded();
    void StartMenuMusic();
    void OnSceneMenuClosed();
    void OnGamePlaySceneLoaded() {}
    // The gameplay controller passes its scene's playlist.
    void OnStartGameplayMusic(const std::string& playlistName);
    void OnFadeOutGameplayMusic();
    void OnFadeInGameplayMusic();
    void OnStartChaseMusic();
    void OnFinishChaseMusic();
    void OnStopChaseMusic();
    void OnGamePlaySceneClosed();

    const std::string& gameplayPlaylist() const { return playlistName_; }
    bool chasing() const { return chasing_; }
    // Between two bursts of the map's music.
    bool inSilence() const { return inSilence_; }

private:
    engine::Routine GameplayBursts();
    static float MusicVolume();

    std::string playlistName_;
    engine::RoutineId bursts_{};
    bool chasing_ = false;
    bool inSilence_ = false;
};
