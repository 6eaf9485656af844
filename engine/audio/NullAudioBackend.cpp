/*
 * Simulates an audio device with maps and a clock. CreateBuffer stores a clip's length, Play turns
 * a buffer into a voice, and Update ages the voices and drops those that have run out, so a voice
 * is playing exactly as long as it is in voices_. Starts, stops, pauses and resumes are also
 * appended to calls_, which the query methods search by sound name.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

std::unique_ptr<AudioBackend> CreateNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

// Keeps the clip's length and sample count, not the samples themselves, since timing needs only
// the length.
AudioBufferId NullAudioBackend::CreateBuffer(const AudioClip& clip) {
    const AudioBufferId id = nextBuffer_++;
    bufferLengths_[id] = clip.length();
    bufferSamples_[id] = clip.samples.size();
    return id;
}

size_t NullAudioBackend::bufferSamples(AudioBufferId id) const {
    auto it = bufferSamples_.find(id);
    return it == bufferSamples_.end() ? 0 : it->second;
}

AudioVoiceId NullAudioBackend::Play(const VoiceStart& start) {
    auto buffer = bufferLengths_.find(start.buffer);
    // Ids start at 1, so 0 is free to mean that no voice was started, here because the buffer is
    // unknown.
    if (buffer == bufferLengths_.end()) return 0;
    const AudioVoiceId id = nextVoice_++;
    VoiceState& state = voices_[id];
    state.start = start;
    state.gain = start.gain;
    state.position = start.position;
    state.length = buffer->second;
    // At 20000 records the oldest 10000 go in one erase, which is cheaper than shifting the vector
    // on each call. Counts and searches then cover only what is left.
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
    calls_.push_back({CallKind::Play, id, start});
    return id;
}

void NullAudioBackend::Record(CallKind kind, AudioVoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
    Call call{kind, voice, it->second.start};
    // The copied start holds the volume at Play; the gain is replaced by the present one, so a
    // Stop after a fade shows the faded value.
    call.start.gain = it->second.gain;
    calls_.push_back(std::move(call));
}

void NullAudioBackend::SetGain(AudioVoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudioBackend::SetPosition(AudioVoiceId voice, const Vector3& position) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.position = position;
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
    // Record looks the voice up for its name and gain, so it has to run before the erase. A voice
    // that has already ended leaves no Stop record.
    Record(CallKind::Stop, voice);
    voices_.erase(voice);
}

void NullAudioBackend::Pause(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    // Pausing twice, or pausing an ended voice, records nothing, so the count of Pause calls
    // equals the count of real changes.
    if (it == voices_.end() || it->second.paused) return;
    it->second.paused = true;
    Record(CallKind::Pause, voice);
}

void NullAudioBackend::Resume(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    Record(CallKind::Resume, voice);
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) { return voices_.count(voice) > 0; }

void NullAudioBackend::SetListener(const Vector3& position, const Vector3&, const Vector3&) { listener_ = position; }

void NullAudioBackend::Update(float realDeltaTime) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& state = it->second;
        // Elapsed time is measured in clip seconds: at pitch 2 a 3 second clip ends after 1.5
        // seconds of real time.
        if (!state.paused) state.elapsed += realDeltaTime * state.start.pitch;
        // A natural end erases the voice without a Stop record; looping voices stay until Stop.
        if (!state.start.loop && state.elapsed >= state.length)
            it = voices_.erase(it);
        else
            ++it;
    }
}

std::vector<NullAudioBackend::Call> NullAudioBackend::PlaysOf(std::string_view sound) const {
    std::vector<Call> out;
    for (const Call& call : calls_)
        if (call.kind == CallKind::Play && call.start.sound == sound) out.push_back(call);
    return out;
}

// Searches from the newest record back. The pointer leads into calls_, so the next recorded call
// or ClearCalls can invalidate it; copy what must be kept.
const NullAudioBackend::Call* NullAudioBackend::LastPlayOf(std::string_view sound) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->kind == CallKind::Play && it->start.sound == sound) return &*it;
    return nullptr;
}

int NullAudioBackend::CountPlays(std::string_view sound) const { return CountCalls(CallKind::Play, sound); }

int NullAudioBackend::CountCalls(CallKind kind, std::string_view sound) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) {
        return call.kind == kind && call.start.sound == sound;
    }));
}

const NullAudioBackend::VoiceState* NullAudioBackend::voice(AudioVoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<AudioVoiceId> NullAudioBackend::playingVoices() const {
    std::vector<AudioVoiceId> out;
    for (const auto& [id, state] : voices_) out.push_back(id);
    // The map has no defined order; sorting by id gives the order in which the voices were
    // started.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<AudioVoiceId> NullAudioBackend::playingVoicesOf(std::string_view sound) const {
    std::vector<AudioVoiceId> out;
    for (const auto& [id, state] : voices_)
        if (state.start.sound == sound) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
