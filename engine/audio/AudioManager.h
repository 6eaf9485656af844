#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PlayingSound.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SynthRandom.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Named sound groups (variations, volume, pitch spread, 2D or 3D with distance roll-off, a bus), buses,
// playlists, a master volume for sounds and one for playlists, pause and resume of everything.
//
// It is a world subsystem (World::current->Subsystem<AudioManager>(), or AudioManager::Get()) that
// updates once per frame after the routines, in real time, so fades run on while the game is paused.
// The bank is read from content/sounds on first use; clips are synthesised on their first play.
//
// A name the bank does not have logs one warning per name ("Sound group not found: x"), plays nothing,
// and is remembered in MissingNames() for the test suite to fail on.
class AudioManager final : public WorldSubsystem {
public:
    static constexpr const char* kMissingGroupWarning = "Sound group not found: ";
    static constexpr const char* kMissingPlaylistWarning = "Playlist not found: ";
    static constexpr const char* kMissingBusWarning = "Sound bus not found: ";

    AudioManager();  // the backend from the factory; the bank from content/sounds when first needed
    explicit AudioManager(std::unique_ptr<AudioBackend> backend);
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // The current world's manager (created on first use); with no world, a silent stand-in.
    static AudioManager& Get();
    // What new managers play through; the headless host and tests keep the default (null), desktop and
    // web set CreatePlatformAudioBackend.
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
    static void SetBackendFactory(BackendFactory factory);
    // Every name that any manager failed to find since the program started (or the last clear).
    static const std::set<std::string>& MissingNames();
    static void ClearMissingNames();

    AudioBackend& backend() { return *backend_; }
    void UseBackend(std::unique_ptr<AudioBackend> backend);  // stops everything first
    // Replaces the bank with a folder's (errors are logged and returned); false when any file is wrong.
    bool LoadBank(const std::string& folder, std::vector<std::string>* errors = nullptr);
    // Replaces the bank with one built elsewhere (tests build small ones from text).
    void UseBank(std::unique_ptr<SoundBank> bank);
    SoundBank& bank();

    // Sound groups. Volume multiplies the group's volume. A 2D group played "3D" plays 2D.
    PlaySoundResult PlaySound(std::string_view group, float volume = 1.f);
    PlaySoundResult PlaySound3DAtVector(std::string_view group, const Vector3& position, float volume = 1.f);
    // At the transform's position now (it does not move with it); StopAllSoundsOn(transform) stops it.
    PlaySoundResult PlaySound3DAtTransform(std::string_view group, Transform& transform, float volume = 1.f);
    // Moves with the transform while it plays (and stops when the transform is destroyed).
    PlaySoundResult PlaySound3DFollowTransform(std::string_view group, Transform& transform, float volume = 1.f);
    void StopAllOfSound(std::string_view group);
    void FadeOutAllOfSound(std::string_view group, float seconds);
    bool IsSoundGroupPlaying(std::string_view group);
    // Stops what was played at or attached to the transform or any of its descendants (the enemy's
    // voice plays at his eyes).
    void StopAllSoundsOn(const Transform& transform);
    void StopAllSounds();  // every sound group; playlists go on
    bool HasSoundGroup(std::string_view group);
    float GroupVolume(std::string_view group);  // as configured; 0 for an unknown group

    // Buses.
    void StopBus(std::string_view bus);
    void PauseBus(std::string_view bus);
    void UnpauseBus(std::string_view bus);
    void SetBusVolume(std::string_view bus, float volume);
    float BusVolume(std::string_view bus);

    // Volumes: the master volume scales sound groups, the playlist master volume scales music.
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    void SetPlaylistMasterVolume(float volume);
    float playlistMasterVolume() const { return playlistMasterVolume_; }

    // Pause: everything (adverts, the pause menu), or only the playlists (the hints window).
    void PauseEverything();
    void UnpauseEverything();
    bool everythingPaused() const { return pausedAll_; }
    void PauseAllPlaylists();
    void UnpauseAllPlaylists();
    bool playlistsPaused() const { return playlistsPaused_; }
    void StopEverything();  // sounds and playlists

    // Playlists: controllers are created on demand; the game uses the first.
    PlaylistController& playlistController(int index = 0);
    bool HasPlaylist(std::string_view name);

    // Without an AudioListener component in the world, sounds are heard from here.
    void SetListener(const Vector3& position, const Vector3& forward = Vector3::forward(), const Vector3& up = Vector3::up());
    Vector3 listenerPosition() const { return listenerPosition_; }

    // Once per frame (the world calls it after routines with real time); tests may call it directly.
    void Update(float realDeltaTime);
    void AfterRoutines() override;

    // Synthesises clips now rather than on their first play: music takes tens of milliseconds, so a map
    // preloads its playlist and the chase while the screen is black. Unknown names warn as usual.
    void PreloadPlaylist(std::string_view name);
    void PreloadGroup(std::string_view group);
    void PreloadAll();
    int playingSoundCount() const { return static_cast<int>(voices_.size()); }
    // Plays of a group since this manager started (whatever the backend), and the volume of the last one
    // (group volume times the play's volume): what scenario probes read.
    int PlayCount(std::string_view group) const;
    float LastPlayVolume(std::string_view group) const;
    // Gain that a group at this distance gets from roll-off (for tools and tests).
    static float DistanceGain(const SoundGroupDef& group, float distance);

    // Used by PlayingSound and PlaylistController.
    struct Voice;
    Voice* FindVoice(uint32_t id);
    void StopVoice(uint32_t id);
    void FadeVoice(uint32_t id, float target, float seconds, bool stopAtEnd);
    static bool IsLive(const AudioManager* manager);
    AudioBufferId BufferFor(const MusicClipDef& clip, float* length);
    AudioBufferId BufferFor(const SoundGroupDef& group, int variation);
    void ReportMissing(const char* prefix, std::string_view name);
    SynthRandom& random() { return random_; }

    struct Voice {
        uint32_t id = 0;
        AudioVoiceId backendVoice = 0;
        const SoundGroupDef* group = nullptr;
        int variation = 0;
        float volume = 1.f;  // the variation's own volume, which fades move
        float fadeFrom = 0.f, fadeTo = 0.f, fadeTime = 0.f, fadeElapsed = 0.f;
        bool fading = false, stopAtFadeEnd = false;
        bool spatial = false;
        Vector3 position;
        Ref<Transform> follow;
        bool following = false;
        Ref<Transform> origin;
        bool backendPaused = false;
        bool startedWhilePaused = false;  // a click in the pause window is heard; pausing again holds it
        float lastGain = -1.f;
        uint64_t order = 0;  // play order, for replacing the oldest
    };

private:
    PlaySoundResult Play(std::string_view group, float volume, bool spatial, const Vector3& position, Transform* origin,
                         bool follow);
    void EnsureBank();
    float GainOf(const Voice& voice) const;
    bool ShouldPause(const Voice& voice) const;
    void ApplyPauseState();
    void RemoveVoice(size_t index, bool stopBackend);
    void UpdateListener();
    struct BusState {
        float volume = 1.f;
        bool paused = false;
    };
    BusState* Bus(std::string_view name);

    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<SoundBank> bank_;
    std::unordered_map<std::string, AudioBufferId> buffers_;
    std::unordered_map<std::string, float> musicLengths_;
    std::vector<Voice> voices_;
    std::map<std::string, BusState, std::less<>> buses_;
    std::vector<std::unique_ptr<PlaylistController>> playlists_;
    std::map<std::string, int, std::less<>> lastVariation_;
    std::set<std::string, std::less<>> warned_;
    struct PlayStats {
        int count = 0;
        float lastVolume = 0.f;
    };
    std::map<std::string, PlayStats, std::less<>> playStats_;
    SynthRandom random_;
    uint32_t nextId_ = 1;
    uint64_t playOrder_ = 0;
    float masterVolume_ = 1.f;
    float playlistMasterVolume_ = 1.f;
    bool pausedAll_ = false;
    bool playlistsPaused_ = false;
    Vector3 listenerPosition_;
    Vector3 listenerForward_ = Vector3::forward();
    Vector3 listenerUp_ = Vector3::up();
    bool listenerDirty_ = true;
};

}  // namespace engine
