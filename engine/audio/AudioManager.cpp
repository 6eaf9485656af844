/*
 * Plays named sound groups and playlists through a replaceable backend, keeping one voice record
 * per running sound. A play request looks the group up in the bank, picks a variation, makes room
 * if the group is at its limit, obtains a buffer and starts a backend voice, then returns a handle
 * that holds only a manager pointer and an id. Update then sweeps finished voices, moves
 * followers, advances fades and sends changed gains, and finally runs the playlist controllers.
 * Voices point into the bank and hold ids issued by the backend, so both are replaced only after
 * everything has been stopped.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialize/ContentFolder.h"

namespace engine {
namespace {
AudioManager::BackendFactory& Factory() {
    static AudioManager::BackendFactory factory = [] { return CreateNullAudioBackend(); };
    return factory;
}
// Shared by all managers and kept apart from each manager's own warned_ set, so clearing it does
// not make an existing manager log the same name again.
std::set<std::string>& Missing() {
    static std::set<std::string> names;
    return names;
}
// Lets a handle find out whether its manager still exists. The constructor calls this function, so
// the vector is complete before a static manager is, and is therefore destroyed after it.
std::vector<const AudioManager*>& LiveManagers() {
    static std::vector<const AudioManager*> live;
    return live;
}
// NaN and both infinities become 0, so a broken volume or distance gives silence. std::clamp alone
// would let NaN through.
float Clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f); }
}  // namespace

AudioManager::AudioManager() : AudioManager(Factory()()) {}

// A null backend is replaced by the silent one, so backend_ can be used everywhere without a
// check. Variation and pitch draws come from the manager's own generator, seeded from
// Random::seed().
AudioManager::AudioManager(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : CreateNullAudioBackend()), random_(Random::seed() ^ 0xA0D10ull) {
    LiveManagers().push_back(this);
}

// The controllers hold a reference to this manager, so they are stopped and destroyed while its
// other members still exist. Leaving the live list makes every remaining PlayingSound handle
// inert.
AudioManager::~AudioManager() {
    StopEverything();
    playlists_.clear();
    auto& live = LiveManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

AudioManager& AudioManager::Get() {
    if (World::current) return World::current->Subsystem<AudioManager>();
    // Between worlds (a host starting up or shutting down) sounds go to a silent manager of their own.
    static AudioManager orphan(CreateNullAudioBackend());
    return orphan;
}

// Affects only managers built by the default constructor afterwards; existing ones keep their
// backend. An empty function restores the silent default instead of leaving a factory that would
// throw when called.
void AudioManager::SetBackendFactory(BackendFactory factory) {
    Factory() = factory ? std::move(factory) : BackendFactory([] { return CreateNullAudioBackend(); });
}

const std::set<std::string>& AudioManager::MissingNames() { return Missing(); }
void AudioManager::ClearMissingNames() { Missing().clear(); }

// Compares addresses only and never dereferences the argument, so it may be given a pointer to a
// destroyed manager.
bool AudioManager::IsLive(const AudioManager* manager) {
    const auto& live = LiveManagers();
    return manager && std::find(live.begin(), live.end(), manager) != live.end();
}

// The old backend has to receive the stop calls, because the voice ids are its own. Buffer ids
// belong to it as well, so the cache is emptied and each clip is uploaded again on its next use.
// Marking the listener dirty makes the new backend receive the position even if nothing has moved.
void AudioManager::UseBackend(std::unique_ptr<AudioBackend> backend) {
    StopEverything();
    buffers_.clear();
    musicLengths_.clear();
    backend_ = backend ? std::move(backend) : CreateNullAudioBackend();
    listenerDirty_ = true;
}

// The new bank is installed even when some files failed, so whatever loaded is usable. The return
// value and the error list report the failure, and the list replaces any earlier contents of
// errors.
bool AudioManager::LoadBank(const std::string& folder, std::vector<std::string>* errors) {
    auto bank = std::make_unique<SoundBank>();
    std::vector<std::string> found;
    const bool ok = bank->LoadFolder(folder, found);
    for (const std::string& error : found) Log::Error(error);
    if (errors) *errors = found;
    UseBank(std::move(bank));
    return ok;
}

// Voices hold raw pointers to group definitions owned by the bank, so they must be gone before
// bank_ is reassigned. Bus state is rebuilt from the new bank: volumes set at run time are lost
// and no bus starts paused. Play counts are kept.
void AudioManager::UseBank(std::unique_ptr<SoundBank> bank) {
    StopEverything();
    buffers_.clear();
    musicLengths_.clear();
    buses_.clear();
    bank_ = bank ? std::move(bank) : std::make_unique<SoundBank>();
    for (const auto& [name, bus] : bank_->buses()) buses_[name].volume = bus.volume;
}

// Runs on first need, not in the constructor, so a caller that installs its own bank first never
// reads the sounds folder.
void AudioManager::EnsureBank() {
    if (!bank_) LoadBank(ContentFolder::Path("sounds"));
}

SoundBank& AudioManager::bank() {
    EnsureBank();
    return *bank_;
}

// The stored key includes the prefix, so a group and a bus with the same missing name count as two
// entries. The log line appears once per manager, while the shared set is filled on every call and
// so refills after a clear.
void AudioManager::ReportMissing(const char* prefix, std::string_view name) {
    const std::string key = std::string(prefix) + std::string(name);
    if (warned_.insert(key).second) Log::Warning(key);
    Missing().insert(key);
}

// ---- sound groups ----

float AudioManager::DistanceGain(const SoundGroupDef& group, float distance) {
    // Past this line the distance exceeds minDistance, so the inverse formula cannot divide by
    // zero.
    if (distance <= group.minDistance) return 1.f;
    // With a minimum of 2 and a maximum of 12, a distance of 7 gives 1 - 5/10 = 0.5. If both
    // limits are equal the division gives infinity, which Clamp01 turns into silence.
    if (group.rolloff == Rolloff::Linear)
        return Clamp01(1.f - (distance - group.minDistance) / (group.maxDistance - group.minDistance));
    if (distance >= group.maxDistance) return 0.f;
    // Inverse distance, brought down to silence over the last tenth before the maximum distance.
    const float inverse = group.minDistance / distance;
    // With a minimum of 2 and a maximum of 20 the edge covers the last 2 units. At distance 10 it
    // is clamped to 1 and the gain is 0.2; at 19 it is 0.5 and the gain is about 0.105 * 0.5 =
    // 0.053.
    const float edge = Clamp01((group.maxDistance - distance) / (0.1f * group.maxDistance));
    return inverse * edge;
}

// The result is null for an empty or unknown name, and the public bus methods report both as
// missing. The bank is loaded first because buses_ is filled from it.
AudioManager::BusState* AudioManager::Bus(std::string_view name) {
    if (name.empty()) return nullptr;
    EnsureBank();
    auto it = buses_.find(name);
    return it == buses_.end() ? nullptr : &it->second;
}

// Multiplies the voice's own volume, the master volume, the bus volume and, for 3D voices, the
// roll-off. A group whose bus has no entry plays as if that bus were at full volume.
float AudioManager::GainOf(const Voice& voice) const {
    float gain = voice.volume * masterVolume_;
    if (!voice.group->bus.empty())
        if (auto it = buses_.find(voice.group->bus); it != buses_.end()) gain *= it->second.volume;
    if (voice.spatial) gain *= DistanceGain(*voice.group, (voice.position - listenerPosition_).magnitude());
    return Clamp01(gain);
}

// The two reasons to pause are independent. A voice on a paused bus stays held after
// UnpauseEverything, and one whose bus is unpaused during a global pause stays held until that
// ends. startedWhilePaused exempts a voice from the global pause only.
bool AudioManager::ShouldPause(const Voice& voice) const {
    if (pausedAll_ && !voice.startedWhilePaused) return true;
    if (voice.group->bus.empty()) return false;
    auto it = buses_.find(voice.group->bus);
    return it != buses_.end() && it->second.paused;
}

PlaySoundResult AudioManager::PlaySound(std::string_view group, float volume) {
    return Play(group, volume, false, Vector3::zero(), nullptr, false);
}

PlaySoundResult AudioManager::PlaySound3DAtVector(std::string_view group, const Vector3& position, float volume) {
    return Play(group, volume, true, position, nullptr, false);
}

PlaySoundResult AudioManager::PlaySound3DAtTransform(std::string_view group, Transform& transform, float volume) {
    return Play(group, volume, true, transform.position(), &transform, false);
}

PlaySoundResult AudioManager::PlaySound3DFollowTransform(std::string_view group, Transform& transform, float volume) {
    return Play(group, volume, true, transform.position(), &transform, true);
}

// All public play calls end here. An unknown group, a missing buffer or a refusal by the backend
// returns an empty result and leaves no voice and no play count behind.
PlaySoundResult AudioManager::Play(std::string_view name, float volume, bool spatial, const Vector3& position,
                                   Transform* origin, bool follow) {
    EnsureBank();
    const SoundGroupDef* group = bank_->FindGroup(name);
    if (!group) {
        ReportMissing(kMissingGroupWarning, name);
        return {};
    }
    // Variation: drawn, never the one that played last (when there is a choice).
    int variation = 0;
    const int count = group->variations();
    if (count > 1) {
        auto last = lastVariation_.find(name);
        const int previous = last == lastVariation_.end() ? -1 : last->second;
        // The previous variation is left out by drawing from one fewer value and stepping over it.
        // With 3 variations and 1 played last, the draw gives 0 or 1 and the 1 becomes 2, so the
        // result is 0 or 2 with no redraw.
        variation = random_.Range(0, previous < 0 ? count : count - 1);
        if (previous >= 0 && variation >= previous) ++variation;
    }
    lastVariation_[group->name] = variation;

    // Too many of this group at once: the oldest makes room.
    int sameGroup = 0;
    // The vector's size stands for "none found". It also covers a limit of 0 with nothing playing:
    // the count test passes, but there is no voice to remove.
    size_t oldest = voices_.size();
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].group != group) continue;
        ++sameGroup;
        if (oldest == voices_.size() || voices_[i].order < voices_[oldest].order) oldest = i;
    }
    if (sameGroup >= group->voices && oldest < voices_.size()) RemoveVoice(oldest, true);

    const AudioBufferId buffer = BufferFor(*group, variation);
    if (!buffer) return {};

    Voice voice;
    voice.id = nextId_++;
    voice.group = group;
    voice.variation = variation;
    // A play volume above 1 can lift a quiet group, but the product stops at 1: a group at 0.5
    // played at 3 gives 1. A negative volume gives 0.
    voice.volume = Clamp01(group->volume * std::max(0.f, volume));
    voice.spatial = spatial && group->spatial;
    voice.position = position;
    // The origin is kept even when the sound ends up 2D, so StopAllSoundsOn still finds it.
    if (origin) {
        voice.origin = Ref<Transform>(origin);
        voice.follow = follow ? Ref<Transform>(origin) : Ref<Transform>();
        voice.following = follow;
    }
    voice.order = ++playOrder_;
    voice.startedWhilePaused = pausedAll_;
    // The listener must be current before GainOf measures the distance, or the sound would start
    // at the loudness of last frame's position.
    UpdateListener();

    VoiceStart start;
    start.sound = group->name;
    start.variation = variation;
    start.bus = group->bus;
    start.buffer = buffer;
    start.gain = GainOf(voice);
    // Without a spread the pitch is exactly 1 and no random number is used up.
    start.pitch = group->pitchSpread > 0.f ? 1.f + group->pitchSpread * random_.Bipolar() : 1.f;
    start.loop = group->loop;
    start.spatial = voice.spatial;
    start.position = position;
    voice.backendVoice = backend_->Play(start);
    if (!voice.backendVoice) return {};
    // Remembering the starting gain keeps the next Update from sending the same value again.
    voice.lastGain = start.gain;
    // During a global pause the voice was just marked as exempt, so only a paused bus can hold it
    // here. It stays in the list and starts to sound when the bus is released.
    if (ShouldPause(voice)) {
        backend_->Pause(voice.backendVoice);
        voice.backendPaused = true;
    }
    PlayStats& stats = playStats_[group->name];
    ++stats.count;
    stats.lastVolume = voice.volume;
    voices_.push_back(std::move(voice));
    // The id is read from the list because the local voice has been moved from.
    return {true, PlayingSound(this, voices_.back().id)};
}

// A voice that has ended in the backend counts as not found even before Update has removed its
// entry. The pointer refers into voices_, so starting or removing any sound can invalidate it;
// keep the id instead.
AudioManager::Voice* AudioManager::FindVoice(uint32_t id) {
    for (Voice& voice : voices_)
        if (voice.id == id) return backend_->IsPlaying(voice.backendVoice) ? &voice : nullptr;
    return nullptr;
}

// Erasing shifts the later entries down, which is why loops that remove several voices run from
// the end. Pass false for stopBackend when the backend has already finished the voice.
void AudioManager::RemoveVoice(size_t index, bool stopBackend) {
    if (stopBackend) backend_->Stop(voices_[index].backendVoice);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioManager::StopVoice(uint32_t id) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == id) return RemoveVoice(i, true);
}

// A new fade starts from the present volume, so replacing one halfway causes no jump. Without a
// positive duration the target applies at once; that also guarantees Update never divides by a
// zero fadeTime.
void AudioManager::FadeVoice(uint32_t id, float target, float seconds, bool stopAtEnd) {
    Voice* voice = FindVoice(id);
    if (!voice) return;
    target = Clamp01(target);
    if (seconds <= 0.f) {
        voice->volume = target;
        voice->fading = false;
        // This erases the entry, so the voice pointer must not be used afterwards.
        if (stopAtEnd) StopVoice(id);
        return;
    }
    voice->fading = true;
    voice->fadeFrom = voice->volume;
    voice->fadeTo = target;
    voice->fadeTime = seconds;
    voice->fadeElapsed = 0.f;
    voice->stopAtFadeEnd = stopAtEnd;
}

void AudioManager::StopAllOfSound(std::string_view group) {
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].group->name == group) RemoveVoice(i, true);
}

void AudioManager::FadeOutAllOfSound(std::string_view group, float seconds) {
    // Ids are gathered first because a fade of zero seconds removes its voice at once, which would
    // break a loop over voices_.
    std::vector<uint32_t> ids;
    for (const Voice& voice : voices_)
        if (voice.group->name == group) ids.push_back(voice.id);
    for (uint32_t id : ids) FadeVoice(id, 0.f, seconds, true);
}

// The backend is asked because ended voices stay in the list until the next Update.
bool AudioManager::IsSoundGroupPlaying(std::string_view group) {
    for (const Voice& voice : voices_)
        if (voice.group->name == group && backend_->IsPlaying(voice.backendVoice)) return true;
    return false;
}

void AudioManager::StopAllSoundsOn(const Transform& transform) {
    for (size_t i = voices_.size(); i-- > 0;) {
        // A voice played without a transform, or whose transform no longer exists, gives null here
        // and is left alone.
        const Transform* origin = voices_[i].origin.get();
        if (origin && origin->IsChildOf(transform)) RemoveVoice(i, true);
    }
}

void AudioManager::StopAllSounds() {
    while (!voices_.empty()) RemoveVoice(voices_.size() - 1, true);
}

bool AudioManager::HasSoundGroup(std::string_view group) { return bank().FindGroup(group) != nullptr; }

float AudioManager::GroupVolume(std::string_view group) {
    const SoundGroupDef* def = bank().FindGroup(group);
    return def ? def->volume : 0.f;
}

// ---- buses ----

void AudioManager::StopBus(std::string_view bus) {
    if (!Bus(bus)) return ReportMissing(kMissingBusWarning, bus);
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].group->bus == bus) RemoveVoice(i, true);
}

void AudioManager::PauseBus(std::string_view bus) {
    BusState* state = Bus(bus);
    if (!state) return ReportMissing(kMissingBusWarning, bus);
    state->paused = true;
    ApplyPauseState();
}

void AudioManager::UnpauseBus(std::string_view bus) {
    BusState* state = Bus(bus);
    if (!state) return ReportMissing(kMissingBusWarning, bus);
    state->paused = false;
    ApplyPauseState();
}

void AudioManager::SetBusVolume(std::string_view bus, float volume) {
    BusState* state = Bus(bus);
    if (!state) return ReportMissing(kMissingBusWarning, bus);
    state->volume = Clamp01(volume);
    // A step of zero seconds sends the new gains immediately without advancing fades. It is still
    // a full update, so ended voices are swept and due playlist callbacks can run inside this
    // call.
    Update(0.f);
}

// An unknown bus gives 0 without a warning, unlike the calls that change a bus.
float AudioManager::BusVolume(std::string_view bus) {
    BusState* state = Bus(bus);
    return state ? state->volume : 0.f;
}

// ---- volumes and pause ----

void AudioManager::SetMasterVolume(float volume) {
    masterVolume_ = Clamp01(volume);
    Update(0.f);
}

void AudioManager::SetPlaylistMasterVolume(float volume) {
    playlistMasterVolume_ = Clamp01(volume);
    for (auto& controller : playlists_) controller->RefreshGains();
}

// Brings the backend in line with the pause flags and sends only differences, so it can be called
// after any flag change and repeated without effect.
void AudioManager::ApplyPauseState() {
    for (Voice& voice : voices_) {
        const bool pause = ShouldPause(voice);
        if (pause == voice.backendPaused) continue;
        voice.backendPaused = pause;
        if (pause) backend_->Pause(voice.backendVoice);
        else backend_->Resume(voice.backendVoice);
    }
    for (auto& controller : playlists_) controller->ApplyPause();
}

void AudioManager::PauseEverything() {
    pausedAll_ = true;
    // Ends the exemption of sounds started during an earlier pause. Calling this again while
    // already paused therefore holds those sounds too.
    for (Voice& voice : voices_) voice.startedWhilePaused = false;
    ApplyPauseState();
}

void AudioManager::UnpauseEverything() {
    pausedAll_ = false;
    ApplyPauseState();
}

void AudioManager::PauseAllPlaylists() {
    playlistsPaused_ = true;
    ApplyPauseState();
}

void AudioManager::UnpauseAllPlaylists() {
    playlistsPaused_ = false;
    ApplyPauseState();
}

// The controllers themselves survive, so references obtained from playlistController stay valid.
void AudioManager::StopEverything() {
    StopAllSounds();
    for (auto& controller : playlists_) controller->StopVoices();
}

// ---- playlists ----

PlaylistController& AudioManager::playlistController(int index) {
    index = std::max(0, index);
    while (static_cast<int>(playlists_.size()) <= index) playlists_.push_back(std::make_unique<PlaylistController>(*this));
    return *playlists_[static_cast<size_t>(index)];
}

bool AudioManager::HasPlaylist(std::string_view name) { return bank().FindPlaylist(name) != nullptr; }

// The length is cached beside the buffer because the bank's samples are released after the upload.
// The "music:" prefix keeps clip keys apart from group keys in the shared map. A buffer id of 0
// means not created, so a failed creation is tried again on the next call.
AudioBufferId AudioManager::BufferFor(const MusicClipDef& clip, float* length) {
    EnsureBank();
    AudioBufferId& buffer = buffers_["music:" + clip.name];
    auto& known = musicLengths_[clip.name];
    if (!buffer) {
        if (backend_->wantsSamples()) {
            const AudioClip& audio = bank_->MusicClip(clip);
            known = audio.length();
            buffer = backend_->CreateBuffer(audio);
            bank_->ReleaseMusicClip(clip);  // the backend has its own copy now
        } else {
            // The shape supplies the frame count that length() needs, so playlist timing also
            // works with a backend that takes no samples.
            const AudioClip shape = bank_->MusicClipShape(clip);
            known = shape.length();
            buffer = backend_->CreateBuffer(shape);
        }
    }
    if (length) *length = known;
    return buffer;
}

AudioBufferId AudioManager::BufferFor(const SoundGroupDef& group, int variation) {
    // Each variation has its own entry: variation 2 of a group named step is stored as step#2.
    AudioBufferId& buffer = buffers_[group.name + "#" + std::to_string(variation)];
    if (buffer) return buffer;
    if (backend_->wantsSamples()) {
        buffer = backend_->CreateBuffer(bank_->GroupClip(group, variation));
        bank_->ReleaseGroupClip(group, variation);
    } else {
        buffer = backend_->CreateBuffer(bank_->GroupClipShape(group, variation));
    }
    return buffer;
}

// ---- frame ----

void AudioManager::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
    listenerPosition_ = position;
    listenerForward_ = forward;
    listenerUp_ = up;
    listenerDirty_ = true;
}

// An enabled listener component overrides whatever SetListener stored. When it goes away its last
// position stays in use. The backend is called only when something was marked dirty.
void AudioManager::UpdateListener() {
    if (AudioListener* listener = AudioListener::current) {
        const Transform& t = listener->transform();
        const Vector3 position = t.position();
        const Vector3 forward = t.forward();
        if (!listenerDirty_ && position == listenerPosition_ && forward == listenerForward_) return;
        listenerPosition_ = position;
        listenerForward_ = forward;
        listenerUp_ = t.up();
        listenerDirty_ = true;
    }
    if (listenerDirty_) {
        backend_->SetListener(listenerPosition_, listenerForward_, listenerUp_);
        listenerDirty_ = false;
    }
}

void AudioManager::AfterRoutines() { Update(Time::unscaledDeltaTime); }

// The order matters: the listener comes first because gains depend on it, and the backend advances
// before it is asked which voices have ended.
void AudioManager::Update(float dt) {
    UpdateListener();
    backend_->Update(dt);
    std::vector<uint32_t> finishedFades;
    // Running from the end lets RemoveVoice erase the current entry without skipping another.
    for (size_t i = voices_.size(); i-- > 0;) {
        Voice& voice = voices_[i];
        if (!backend_->IsPlaying(voice.backendVoice)) {
            RemoveVoice(i, false);
            continue;
        }
        // The separate flag is needed because an empty follow reference alone cannot tell a sound
        // that never followed anything from one whose target was destroyed.
        if (voice.following) {
            if (Transform* follow = voice.follow.get()) {
                const Vector3 now = follow->position();
                if (now != voice.position) {
                    voice.position = now;
                    backend_->SetPosition(voice.backendVoice, now);
                }
            } else {
                RemoveVoice(i, true);  // what it was attached to is gone
                continue;
            }
        }
        // A held voice does not use up its fade time. Fading from 0.8 to 0.2 over 2 seconds, after
        // 0.5 seconds t is 0.25 and the volume 0.65.
        if (voice.fading && !voice.backendPaused) {
            voice.fadeElapsed += dt;
            const float t = std::min(1.f, voice.fadeElapsed / voice.fadeTime);
            voice.volume = voice.fadeFrom + (voice.fadeTo - voice.fadeFrom) * t;
            if (t >= 1.f) {
                voice.fading = false;
                if (voice.stopAtFadeEnd) finishedFades.push_back(voice.id);
            }
        }
        const float gain = GainOf(voice);
        // The comparison is with the last gain sent, not last frame's, so slow changes add up and
        // are not lost: steps of 0.00006 are sent on the second frame.
        if (std::fabs(gain - voice.lastGain) > 1e-4f) {
            voice.lastGain = gain;
            backend_->SetGain(voice.backendVoice, gain);
        }
    }
    for (uint32_t id : finishedFades) StopVoice(id);

    // Callbacks are collected and run after the loop, so one that asks for a new controller cannot
    // grow playlists_ while it is being walked.
    std::vector<std::function<void()>> due;
    for (auto& controller : playlists_) controller->Update(dt, due);
    for (auto& callback : due) callback();
}

// Only an unknown playlist is reported; a listed clip that the bank lacks is skipped silently.
void AudioManager::PreloadPlaylist(std::string_view name) {
    const PlaylistDef* playlist = bank().FindPlaylist(name);
    if (!playlist) return ReportMissing(kMissingPlaylistWarning, name);
    for (const std::string& clip : playlist->clips)
        if (const MusicClipDef* def = bank_->FindClip(clip)) BufferFor(*def, nullptr);
}

void AudioManager::PreloadGroup(std::string_view name) {
    const SoundGroupDef* group = bank().FindGroup(name);
    if (!group) return ReportMissing(kMissingGroupWarning, name);
    for (int v = 0; v < group->variations(); ++v) BufferFor(*group, v);
}

void AudioManager::PreloadAll() {
    EnsureBank();
    for (const auto& [name, group] : bank_->groups()) PreloadGroup(name);
    for (const auto& [name, clip] : bank_->clips()) BufferFor(clip, nullptr);
}

// Reads what Play recorded, so it neither loads the bank nor warns: an unknown group and one never
// played both give 0.
int AudioManager::PlayCount(std::string_view group) const {
    auto it = playStats_.find(group);
    return it == playStats_.end() ? 0 : it->second.count;
}

float AudioManager::LastPlayVolume(std::string_view group) const {
    auto it = playStats_.find(group);
    return it == playStats_.end() ? 0.f : it->second.lastVolume;
}

// ---- PlayingSound ----

bool PlayingSound::IsPlaying() const {
    return AudioManager::IsLive(manager_) && manager_->FindVoice(id_) != nullptr;
}

// This is the voice's own volume, including fades, without master, bus or distance.
float PlayingSound::volume() const {
    if (!AudioManager::IsLive(manager_)) return 0.f;
    const AudioManager::Voice* voice = manager_->FindVoice(id_);
    return voice ? voice->volume : 0.f;
}

// The voice keeps playing at the target, even at 0, since stopAtEnd is false.
void PlayingSound::FadeToVolume(float target, float seconds) {
    if (AudioManager::IsLive(manager_)) manager_->FadeVoice(id_, target, seconds, false);
}

void PlayingSound::Stop() {
    if (AudioManager::IsLive(manager_)) manager_->StopVoice(id_);
}

float PlayingSound::groupVolume() const {
    if (!AudioManager::IsLive(manager_)) return 0.f;
    const AudioManager::Voice* voice = manager_->FindVoice(id_);
    return voice ? voice->group->volume : 0.f;
}

std::string PlayingSound::groupName() const {
    if (!AudioManager::IsLive(manager_)) return {};
    const AudioManager::Voice* voice = manager_->FindVoice(id_);
    return voice ? voice->group->name : std::string();
}

int PlayingSound::variation() const {
    if (!AudioManager::IsLive(manager_)) return -1;
    const AudioManager::Voice* voice = manager_->FindVoice(id_);
    return voice ? voice->variation : -1;
}

}  // namespace engine
