/*
 * Registers the audio components for scene files and a set of named probes that read the music and
 * ambient state. The probes hold no state: each looks up its manager, world or ambient bed when it
 * is read, so they can be registered before these exist. Where a lookup can fail, the probe
 * answers nullopt, which keeps "not there" apart from a real value such as false or 0.
 */
#include "src/audio/AudioTypes.h"

#include <optional>
#include <string_view>

#include "engine/audio/AudioManager.h"
#include "engine/core/Probes.h"
#include "engine/core/World.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/audio/CustomAmbientAudio.h"
#include "src/audio/CustomAmbientAudioZone.h"
#include "src/audio/MusicManager.h"

using namespace engine;

namespace {

using Reading = std::optional<ProbeValue>;

// Matches the exact sound name and returns the first hit, so of two beds sharing a name only one
// is read. Without a current world the answer is nullptr.
CustomAmbientAudio* AmbientOf(std::string_view sound) {
    if (!World::current) return nullptr;
    for (CustomAmbientAudio* ambient : World::current->FindObjectsOfType<CustomAmbientAudio>())
        if (ambient->ambient_sound_name == sound) return ambient;
    return nullptr;
}

// What scenarios and tests read of the music: the playlist heard now ("" when stopped), the
// controller's volume, whether the map's music rests between bursts; and per ambient bed its state,
// presence count and the playing variation's volume.
void RegisterAudioProbes() {
    // Asks the playlist controller directly, so it works without a MusicManager.
    Probes::Register("musicPlaylist", []() -> Reading {
        PlaylistController& playlist = AudioManager::Get().playlistController(0);
        return ProbeValue(playlist.isPlaying() ? playlist.playlistName() : std::string());
    });
    Probes::Register("musicPlaylistVolume",
                     []() -> Reading { return AudioManager::Get().playlistController(0).playlistVolume(); });
    // False means music is not resting; nullopt means there is no MusicManager to ask.
    Probes::Register("musicSilence", []() -> Reading {
        if (!MusicManager::instance) return std::nullopt;
        return MusicManager::instance->inSilence();
    });
    Probes::Register("musicIsPlaying", []() -> Reading {
        if (!MusicManager::instance) return std::nullopt;
        return MusicManager::instance->musicIsPlaying;
    });
    // The lambda gets the sound name, so a probe such as "ambientState.rain" would read the bed
    // named "rain".
    Probes::RegisterPrefix("ambientState.", [](std::string_view sound) -> Reading {
        CustomAmbientAudio* ambient = AmbientOf(sound);
        if (!ambient) return std::nullopt;
        return ProbeValue(ToString(ambient->state()));
    });
    Probes::RegisterPrefix("ambientCount.", [](std::string_view sound) -> Reading {
        CustomAmbientAudio* ambient = AmbientOf(sound);
        if (!ambient) return std::nullopt;
        return ambient->zoneCount;
    });
    Probes::RegisterPrefix("ambientVolume.", [](std::string_view sound) -> Reading {
        CustomAmbientAudio* ambient = AmbientOf(sound);
        if (!ambient) return std::nullopt;
        const PlayingSound& playing = ambient->currentSound.variation;
        // A bed that exists but is not sounding reads 0, unlike a missing bed, which gives
        // nullopt.
        return playing.IsPlaying() ? playing.volume() : 0.f;
    });
}

}  // namespace

// The field names must match the scene data, including the underscores in ambient_sound_name.
void RegisterAudioTypes() {
    TypeRegistry::Enum<AmbientSoundState>("AmbientSoundState", AmbientSoundStateNames().entries());
    TypeRegistry::Component<MusicManager>("MusicManager")
        .Field("fadeInChaseMusicTime", &MusicManager::fadeInChaseMusicTime)
        .Field("fadeInGameplayMusicTime", &MusicManager::fadeInGameplayMusicTime)
        .Field("fadeInGameplayMusicAfterChaseTime", &MusicManager::fadeInGameplayMusicAfterChaseTime);
    TypeRegistry::Component<CustomAmbientAudio>("CustomAmbientAudio")
        .Field("ambient_sound_name", &CustomAmbientAudio::ambient_sound_name)
        .Field("fadeInTime", &CustomAmbientAudio::fadeInTime)
        .Field("fadeOutTime", &CustomAmbientAudio::fadeOutTime);
    TypeRegistry::Component<CustomAmbientAudioZone>("CustomAmbientAudioZone").Field("main", &CustomAmbientAudioZone::main);
    RegisterAudioProbes();
}
