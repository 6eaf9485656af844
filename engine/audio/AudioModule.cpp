/*
 * Exposes the audio manager's state as named probes and lets timeline sound cues reach it.
 * RegisterAudioTypes is the entry point: it registers the listener component, installs the cue
 * handler and then registers the probes. Nothing here holds on to a manager; the probes look it up
 * in the current world on each read, so they can be registered before a world exists and follow a
 * change of world.
 */
#include <optional>
#include <string>

#include "engine/animation/Timeline.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Probes.h"
#include "engine/core/World.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {
namespace {
AudioManager* CurrentAudio() { return World::current ? World::current->FindSubsystem<AudioManager>() : nullptr; }

using Reading = std::optional<ProbeValue>;

void RegisterAudioProbes() {
    // sound.played.<group>: plays so far; sound.playing.<group>; sound.volume.<group>: the last play's volume.
    Probes::RegisterPrefix("sound.played.", [](std::string_view group) -> Reading {
        AudioManager* audio = CurrentAudio();
        // Without a manager, counts read 0 and flags read false, so a check still gets a value to
        // compare.
        return audio ? Reading(audio->PlayCount(group)) : Reading(0);
    });
    Probes::RegisterPrefix("sound.playing.", [](std::string_view group) -> Reading {
        AudioManager* audio = CurrentAudio();
        return audio ? Reading(audio->IsSoundGroupPlaying(group)) : Reading(false);
    });
    Probes::RegisterPrefix("sound.volume.", [](std::string_view group) -> Reading {
        AudioManager* audio = CurrentAudio();
        // No manager means no volume to report, so the reading is empty rather than a 0 that would
        // look like silence.
        return audio ? Reading(audio->LastPlayVolume(group)) : std::nullopt;
    });
    // music.playlist: the playlist of the first controller while it plays, else "".
    Probes::Register("music.playlist", []() -> Reading {
        AudioManager* audio = CurrentAudio();
        if (!audio) return Reading("");
        PlaylistController& music = audio->playlistController();
        // StopPlaylist leaves the playlist's name set, so isPlaying() has to be asked as well;
        // otherwise a stopped playlist would still be reported.
        return Reading(music.isPlaying() ? music.playlistName() : std::string());
    });
    Probes::Register("music.clip", []() -> Reading {
        AudioManager* audio = CurrentAudio();
        // The clip name belongs to the current track, which is reset on release, so it turns empty
        // by itself after a stop.
        return audio ? Reading(audio->playlistController().currentClipName()) : Reading("");
    });
    Probes::Register("music.volume", []() -> Reading {
        AudioManager* audio = CurrentAudio();
        return audio ? Reading(audio->playlistController().playlistVolume()) : std::nullopt;
    });
    Probes::Register("audio.masterVolume", []() -> Reading {
        AudioManager* audio = CurrentAudio();
        return audio ? Reading(audio->masterVolume()) : std::nullopt;
    });
    Probes::Register("audio.playlistMasterVolume", []() -> Reading {
        AudioManager* audio = CurrentAudio();
        return audio ? Reading(audio->playlistMasterVolume()) : std::nullopt;
    });
    Probes::Register("audio.paused", []() -> Reading {
        AudioManager* audio = CurrentAudio();
        return audio ? Reading(audio->everythingPaused()) : Reading(false);
    });
    // Names played that the bank does not have, over the whole run: a scenario expects 0.
    Probes::Register("audio.missing", []() -> Reading { return Reading(static_cast<int>(AudioManager::MissingNames().size())); });
}
}  // namespace

void RegisterAudioTypes() {
    TypeRegistry::Component<AudioListener>("AudioListener");
    // Cut scenes' sound cues play through the audio manager, at their object when they name one.
    Timeline::soundCueHandler = [](const TimelineSoundCue& cue, Transform* at) {
        // A cue that fires with no current world is dropped before AudioManager::Get() is called.
        if (!World::current) return;
        AudioManager& audio = AudioManager::Get();
        if (at) audio.PlaySound3DAtTransform(cue.sound, *at, cue.volume);
        else audio.PlaySound(cue.sound, cue.volume);
    };
    RegisterAudioProbes();
}

}  // namespace engine
