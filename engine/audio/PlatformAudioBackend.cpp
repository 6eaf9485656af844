/*
 * Chooses the audio backend: null on request through MORLATCH_AUDIO, otherwise OpenAL, with the
 * null backend as the fallback so that callers receive a backend either way.
 */
#include <cstdlib>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

#ifndef MORLATCH_AUDIO_OPENAL
// Returning null sends the factory below to its silent fallback.
std::unique_ptr<AudioBackend> CreateOpenALBackend() { return nullptr; }
#endif

std::unique_ptr<AudioBackend> CreatePlatformAudioBackend() {
    const char* choice = std::getenv("MORLATCH_AUDIO");
    if (choice && std::string(choice) == "null") return CreateNullAudioBackend();
    if (auto openal = CreateOpenALBackend()) return openal;
    Log::Warning("Audio: no OpenAL device, playing silently");
    return CreateNullAudioBackend();
}

}  // namespace engine
