#pragma once
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and records everything: tests and the headless host assert on which sounds started,
// with what volume, pitch and position, and on stops and pauses. Voices end on their own after their
// clip's length (scaled by pitch), counted from Update's real time while not paused.
class NullAudioBackend final : public AudioBackend {
public:
    enum class CallKind { Play, Stop, Pause, Resume };
    struct Call {
        CallKind kind;
        AudioVoiceId voice = 0;
        VoiceStart start;  // Play: what was asked; other calls: the voice's start, for its name
    };
    struct VoiceState {
        VoiceStart start;
        float gain = 0.f;
        Vector3 position;
        float elapsed = 0.f;
        float length = 0.f;
        bool paused = false;
    };

    const char* name() const override { return "null"; }
    bool wantsSamples() const override { return wantsSamples_; }
    // Tests of synthesis through the manager can ask for the real samples.
    void SetWantsSamples(bool wants) { wantsSamples_ = wants; }
    AudioBufferId CreateBuffer(const AudioClip& clip) override;
    AudioVoiceId Play(const VoiceStart& start) override;
    void SetGain(AudioVoiceId voice, float gain) override;
    void SetPosition(AudioVoiceId voice, const Vector3& position) override;
    void Stop(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void Resume(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) override;
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override;
    void Update(float realDeltaTime) override;

    // The record (the oldest calls are dropped past kMaxCalls, so long runs stay small).
    static constexpr size_t kMaxCalls = 20000;
    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    std::vector<Call> PlaysOf(std::string_view sound) const;
    const Call* LastPlayOf(std::string_view sound) const;
    int CountPlays(std::string_view sound) const;
    int CountCalls(CallKind kind, std::string_view sound) const;

    // Voices that are playing now (paused ones too).
    const VoiceState* voice(AudioVoiceId id) const;
    std::vector<AudioVoiceId> playingVoices() const;
    std::vector<AudioVoiceId> playingVoicesOf(std::string_view sound) const;
    Vector3 listenerPosition() const { return listener_; }
    int bufferCount() const { return static_cast<int>(bufferLengths_.size()); }
    // Samples handed over with the buffer (none unless SetWantsSamples(true)).
    size_t bufferSamples(AudioBufferId id) const;

private:
    void Record(CallKind kind, AudioVoiceId voice);

    std::vector<Call> calls_;
    std::unordered_map<AudioBufferId, float> bufferLengths_;
    std::unordered_map<AudioBufferId, size_t> bufferSamples_;
    std::unordered_map<AudioVoiceId, VoiceState> voices_;
    AudioBufferId nextBuffer_ = 1;
    AudioVoiceId nextVoice_ = 1;
    Vector3 listener_;
    bool wantsSamples_ = false;
};

}  // namespace engine
