#include "src/audio/MusicManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/core/GameState.h"

using namespace engine;

namespace {
PlaylistController& Playlist() { return AudioManager::Get().playlistController(0); }
}  // namespace

void MusicManager::Awake() {
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
}

void MusicManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

float MusicManager::MusicVolume() { return GameState::current ? GameState::current->musicVolume : 1.f; }

// ---- menu ----

void MusicManager::OnMenuSceneLoaded() {
    AudioManager::Get().PreloadPlaylist(kMenuPlaylist);
    CancelInvoke(&MusicManager::StartMenuMusic);
    Invoke(&MusicManager::StartMenuMusic, kMenuMusicDelay);
}

void MusicManager::StartMenuMusic() {
    // From silence, unless the menu music is still playing (a quick return to the menu).
    if (!Playlist().isPlaying() || Playlist().playlistName() != kMenuPlaylist) Playlist().SetPlaylistVolume(0.f);
    Playlist().StartPlaylist(kMenuPlaylist);
    Playlist().FadeToVolume(MusicVolume(), kMenuFadeInTime);
}

void MusicManager::OnSceneMenuClosed() { Playlist().StopPlaylist(); }

// ---- gameplay ----

void MusicManager::OnStartGameplayMusic(const std::string& playlistName) {
    if (bursts_) StopCoroutine(bursts_);
    playlistName_ = playlistName;
    musicIsPlaying = false;
    chasing_ = false;
    inSilence_ = false;
    // The map's first burst fades in from silence, whatever the last scene left the volume at.
    Playlist().StopPlaylist();
    Playlist().SetPlaylistVolume(0.f);
    // Half a minute of music takes tens of milliseconds to synthesise: the map's and the chase's
    // pieces are made now, as the scene fades in, rather than when a chase begins.
    AudioManager::Get().PreloadPlaylist(playlistName_);
    AudioManager::Get().PreloadPlaylist(kChasePlaylist);
    Playlist().StartPlaylist(playlistName_);
    bursts_ = StartCoroutine(GameplayBursts());
}

Routine MusicManager::GameplayBursts() {
    for (;;) {
        // A chase owns the playlist until it ends; a burst never fades the chase in or out.
        while (chasing_) co_await NextFrame();
        inSilence_ = false;
        waitTimeForPlayMusic = static_cast<float>(Random::Range(kMinSilence, kMaxSilence + 1));
        musicDuration = static_cast<float>(Random::Range(kMinBurst, kMaxBurst + 1));
        startedPlayingTime = Time::time;
        if (!musicIsPlaying) OnFadeInGameplayMusic();
        while (musicIsPlaying && Time::time - startedPlayingTime < musicDuration) co_await NextFrame();
        if (musicIsPlaying) {
            OnFadeOutGameplayMusic();
            inSilence_ = true;
            co_await WaitForSeconds(waitTimeForPlayMusic);
            co_await NextFrame();
        } else {
            // Someone else stopped the music (a chase): the next burst starts when it is audible again.
            co_await NextFrame();
            while (!musicIsPlaying) co_await NextFrame();
            co_await NextFrame();
        }
    }
}

void MusicManager::OnFadeOutGameplayMusic() {
    musicIsPlaying = false;
    Playlist().FadeToVolume(0.f, kGameplayFadeOutTime);
}

void MusicManager::OnFadeInGameplayMusic() {
    musicIsPlaying = true;
    Playlist().FadeToVolume(MusicVolume(), fadeInGameplayMusicTime);
}

// ---- chase ----

void MusicManager::OnStartChaseMusic() {
    musicIsPlaying = false;
    chasing_ = true;
    inSilence_ = false;
    Playlist().ChangePlaylist(kChasePlaylist, true);
    Playlist().FadeToVolume(MusicVolume(), fadeInChaseMusicTime);
}

void MusicManager::OnFinishChaseMusic() {
    chasing_ = false;
    if (!playlistName_.empty()) Playlist().ChangePlaylist(playlistName_, true);
    Playlist().FadeToVolume(MusicVolume(), fadeInGameplayMusicAfterChaseTime);
    musicIsPlaying = true;
}

void MusicManager::OnStopChaseMusic() {
    chasing_ = false;
    Playlist().StopPlaylist();
}

void MusicManager::OnGamePlaySceneClosed() {
    musicIsPlaying = false;
    chasing_ = false;
    inSilence_ = false;
    if (bursts_) StopCoroutine(bursts_);
    bursts_ = RoutineId{};
    CancelInvoke();
    Playlist().StopPlaylist();
}
