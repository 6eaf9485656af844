#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

struct AudioClip;

using AudioBufferId = uint32_t;  // 0: none
using AudioVoiceId = uint32_t;   // 0: none

// What a voice starts with. The manager computes the final gain itself (volumes, bus, master, distance),
// so backends only mix and pan: a 3D voice is placed at `position` relative to the listener.
struct VoiceStart {
    std::string sound;        // the group or music clip, for records and debugging
    int variation = 0;
    std::string bus;
    bool music = false;
    AudioBufferId buffer = 0;
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool spatial = false;
    Vector3 position;
};

// The device side of the audio manager: buffers and voices. Everything runs on the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // False for a backend that only needs a clip's length (then `samples` is empty).
    virtual bool wantsSamples() const { return true; }
    virtual AudioBufferId CreateBuffer(const AudioClip& clip) = 0;
    virtual AudioVoiceId Play(const VoiceStart& start) = 0;  // 0 when no voice is free
    virtual void SetGain(AudioVoiceId voice, float gain) = 0;
    virtual void SetPosition(AudioVoiceId voice, const Vector3& position) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    virtual void Resume(AudioVoiceId voice) = 0;
    // True while started and not yet ended or stopped; a paused voice is still playing.
    virtual bool IsPlaying(AudioVoiceId voice) = 0;
    virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
    // Once per frame, with real seconds.
    virtual void Update(float realDeltaTime) { (void)realDeltaTime; }
};

// The null backend (always available).
std::unique_ptr<AudioBackend> CreateNullAudioBackend();
// OpenAL when this build has it and a device opens; otherwise the null backend, with a log line.
std::unique_ptr<AudioBackend> CreatePlatformAudioBackend();
// OpenAL only: nullptr when the build has no OpenAL or no device opens.
std::unique_ptr<AudioBackend> CreateOpenALBackend();

}  // namespace engine
