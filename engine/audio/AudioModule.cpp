#include "engine/animation/Timeline.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Component<AudioListener>("AudioListener");
    // Cut scenes' sound cues play through the audio manager, at their object when they name one.
    Timeline::soundCueHandler = [](const TimelineSoundCue& cue, Transform* at) {
        if (!World::current) return;
        AudioManager& audio = AudioManager::Get();
        if (at) audio.PlaySound3DAtTransform(cue.sound, *at, cue.volume);
        else audio.PlaySound(cue.sound, cue.volume);
    };
}

}  // namespace engine
