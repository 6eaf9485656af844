// OpenAL 1.1 core calls only (no ALC or AL extensions), so the same code runs on OpenAL Soft and on
// emscripten's built-in OpenAL over Web Audio.
#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Our world is left-handed (+Z forward), OpenAL's right-handed: mirroring Z keeps left on the left.
void ToAL(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Plays voices on a pool of sources that grows on demand and is reused. A voice id combines the
// slot index with a generation count, so an id kept after its slot was given to another sound no
// longer matches.
class OpenALBackend final : public AudioBackend {
public:
    // Browsers and phones mix few voices well; the manager drops the quietest need past this.
    static constexpr int kMaxSources = 32;

    bool Open() {
        device_ = alcOpenDevice(nullptr);
        // An early return may leave the device or context set; the destructor releases whatever
        // exists.
        if (!device_) return false;
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) return false;
        alDistanceModel(AL_NONE);  // distance gain is the manager's
        // Clears any pending error, since alGetError reports an earlier one until it is read and
        // the first check in CreateBuffer would take it for its own.
        alGetError();
        return true;
    }

    ~OpenALBackend() override {
        // Sources go first because a buffer still attached to one cannot be deleted. The context
        // must be released before it is destroyed, and the device closes last.
        for (Slot& slot : slots_) {
            alSourceStop(slot.source);
            alDeleteSources(1, &slot.source);
        }
        if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    AudioBufferId CreateBuffer(const AudioClip& clip) override {
        if (clip.samples.empty()) return 0;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.bytes()), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        // Entries are only ever appended, so an id stays valid as long as the backend lives.
        buffers_.push_back(buffer);
        return static_cast<AudioBufferId>(buffers_.size());  // index + 1
    }

    AudioVoiceId Play(const VoiceStart& start) override {
        if (start.buffer == 0 || start.buffer > buffers_.size()) return 0;
        Slot* slot = FreeSlot();
        if (!slot) return 0;
        const ALuint s = slot->source;
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[start.buffer - 1]));
        alSourcef(s, AL_GAIN, start.gain);
        alSourcef(s, AL_PITCH, start.pitch);
        alSourcei(s, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
        // A non-spatial voice sits at the origin relative to the listener, so it stays centred
        // wherever the listener goes.
        ALfloat position[3] = {0.f, 0.f, 0.f};
        if (start.spatial) ToAL(start.position, position);
        alSourcei(s, AL_SOURCE_RELATIVE, start.spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(s, AL_POSITION, position);
        alSourcePlay(s);
        // The slot has not been marked busy yet, so after a failure it is free for the next call.
        if (alGetError() != AL_NO_ERROR) return 0;
        // 24 bits of generation sit above 8 bits of index: generation 5 in slot 3 gives 1283.
        // Skipping 0 on wrap-around keeps an id from ever being 0, which means no voice.
        slot->generation = (slot->generation + 1) & 0xFFFFFF;
        if (slot->generation == 0) slot->generation = 1;
        slot->spatial = start.spatial;
        slot->busy = true;
        return (slot->generation << 8) | static_cast<AudioVoiceId>(slot - slots_.data());
    }

    void SetGain(AudioVoiceId voice, float gain) override {
        if (Slot* slot = Find(voice)) alSourcef(slot->source, AL_GAIN, gain);
    }
    void SetPosition(AudioVoiceId voice, const Vector3& position) override {
        Slot* slot = Find(voice);
        // Non-spatial voices are positioned relative to the listener, so a world position would
        // shift them off centre.
        if (!slot || !slot->spatial) return;
        ALfloat p[3];
        ToAL(position, p);
        alSourcefv(slot->source, AL_POSITION, p);
    }
    void Stop(AudioVoiceId voice) override {
        if (Slot* slot = Find(voice)) {
            alSourceStop(slot->source);
            // Detaches the buffer; clearing `busy` makes the id stale at once.
            alSourcei(slot->source, AL_BUFFER, 0);
            slot->busy = false;
        }
    }
    void Pause(AudioVoiceId voice) override {
        if (Slot* slot = Find(voice)) alSourcePause(slot->source);
    }
    void Resume(AudioVoiceId voice) override {
        if (Slot* slot = Find(voice)) {
            ALint state = 0;
            alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
            // Only a paused source is started, as alSourcePlay on one already playing would
            // restart it from the beginning.
            if (state == AL_PAUSED) alSourcePlay(slot->source);
        }
    }
    bool IsPlaying(AudioVoiceId voice) override {
        Slot* slot = Find(voice);
        if (!slot) return false;
        ALint state = 0;
        alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
        // Paused voices count as playing, so they keep their slot. A finished one gives it up
        // here.
        if (state == AL_PLAYING || state == AL_PAUSED) return true;
        slot->busy = false;
        return false;
    }
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override {
        ALfloat p[3], orientation[6];
        ToAL(position, p);
        // OpenAL takes the orientation as six floats, forward first and then up.
        ToAL(forward, orientation);
        ToAL(up, orientation + 3);
        alListenerfv(AL_POSITION, p);
        alListenerfv(AL_ORIENTATION, orientation);
    }

private:
    struct Slot {
        ALuint source = 0;
        AudioVoiceId generation = 0;
        bool busy = false;
        bool spatial = false;
    };

    // Returns null for 0, an unknown index, a freed slot or an outdated generation, so calls with
    // an old id do nothing.
    Slot* Find(AudioVoiceId voice) {
        const size_t index = voice & 0xFF;
        if (voice == 0 || index >= slots_.size()) return nullptr;
        Slot& slot = slots_[index];
        return slot.busy && slot.generation == (voice >> 8) ? &slot : nullptr;
    }

    Slot* FreeSlot() {
        for (Slot& slot : slots_) {
            if (!slot.busy) return &slot;
            // Looks at the real state, so sounds that ended are reclaimed even if nobody asked
            // IsPlaying.
            ALint state = 0;
            alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                slot.busy = false;
                return &slot;
            }
        }
        if (slots_.size() >= kMaxSources) return nullptr;
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        // Growing the vector can move the slots, so a Slot pointer must not be kept across calls
        // to Play.
        slots_.push_back({source, 0, false, false});
        return &slots_.back();
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<ALuint> buffers_;
    std::vector<Slot> slots_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenALBackend() {
    auto backend = std::make_unique<OpenALBackend>();
    if (!backend->Open()) {
        Log::Warning("Audio: cannot open an OpenAL device");
        return nullptr;
    }
    return backend;
}

}  // namespace engine
