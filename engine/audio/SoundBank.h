#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

namespace engine {

class LoadContext;

enum class Rolloff { Logarithmic, Linear };

struct BusDef {
    std::string name, file;
    float volume = 1.f;
};

// One named sound of the game: a few variations of a recipe and how they are played.
struct SoundGroupDef {
    std::string name, file;
    std::string bus;            // empty: no bus
    float volume = 1.f;         // the group's configured volume
    float pitchSpread = 0.f;    // each play draws a pitch in [1 - spread, 1 + spread]
    bool spatial = false;       // 3D: placed in the world, quieter with distance
    float minDistance = 1.f, maxDistance = 20.f;
    Rolloff rolloff = Rolloff::Logarithmic;
    bool loop = false;
    int voices = 4;             // at most this many at once; a new play replaces the oldest
    // Variations: either one recipe rendered `variationCount` times (other noise, pitch scaled by up to
    // `vary`), or a list of recipes.
    std::vector<SynthNode> recipes;
    int variationCount = 1;
    float vary = 0.05f;
    uint64_t seed = 0;
    int sampleRate = 0;  // 0: the bank's

    int variations() const { return recipes.size() > 1 ? static_cast<int>(recipes.size()) : variationCount; }
};

struct MusicClipDef {
    std::string name, file;
    SynthNode recipe;
    float volume = 1.f;
    uint64_t seed = 0;
    int sampleRate = 0;  // 0: the bank's (slow drones sound the same at a lower rate, in less memory)
    // Seconds of the recipe's end folded over its start (an equal-power cross-fade), so a clip that loops
    // on its own (a playlist of one) has no seam: write the recipe that many seconds longer than the loop.
    float seam = 0.f;
};

struct PlaylistDef {
    std::string name, file;
    std::vector<std::string> clips;
    bool loop = true;      // after the last clip, the first again
    bool shuffle = false;  // the next clip is drawn (never the one that just played)
    float crossfade = 2.f; // seconds between clips and when changing to this playlist
};

// Every sound group, bus, music clip and playlist of content/sounds/*.json, and the clips synthesised
// from them on first use (kept until the bank goes).
class SoundBank {
public:
    static constexpr int kDefaultSampleRate = 22050;
    static constexpr size_t kMaxFileBytes = 1024 * 1024;  // a file of recipes: a few KB of numbers
    static constexpr float kPeak = 0.9f;
    static constexpr float kLoopSeamSeconds = 0.02f;  // looping groups end where they began: no click  // every clip is normalised to this; groups set loudness by volume

    explicit SoundBank(int sampleRate = kDefaultSampleRate) : sampleRate_(sampleRate) {}

    // Reads every *.json of the folder (sorted by name). Errors name the file, the entry and the field;
    // on any error the bank keeps what was valid and returns false.
    bool LoadFolder(const std::string& folder, std::vector<std::string>& errors);
    // One document, as LoadFolder reads each file; `file` is the name messages use. Call Validate after.
    bool LoadDocument(const nlohmann::json& document, const std::string& file, std::vector<std::string>& errors);
    bool LoadText(std::string_view text, const std::string& file, std::vector<std::string>& errors);
    // Cross-file checks: buses and playlist clips that exist.
    bool Validate(std::vector<std::string>& errors) const;

    const SoundGroupDef* FindGroup(std::string_view name) const;
    const BusDef* FindBus(std::string_view name) const;
    const MusicClipDef* FindClip(std::string_view name) const;
    const PlaylistDef* FindPlaylist(std::string_view name) const;
    const std::map<std::string, SoundGroupDef, std::less<>>& groups() const { return groups_; }
    const std::map<std::string, BusDef, std::less<>>& buses() const { return buses_; }
    const std::map<std::string, MusicClipDef, std::less<>>& clips() const { return clips_; }
    const std::map<std::string, PlaylistDef, std::less<>>& playlists() const { return playlists_; }

    // Synthesised on first call, then cached.
    const AudioClip& GroupClip(const SoundGroupDef& group, int variation);
    const AudioClip& MusicClip(const MusicClipDef& clip);
    // What the clip would be, without its samples: name, rate and frame count (nothing is synthesised).
    AudioClip GroupClipShape(const SoundGroupDef& group, int variation) const;
    AudioClip MusicClipShape(const MusicClipDef& clip) const;
    // Drops a clip's samples once a backend holds its own copy (synthesised again if asked for later).
    void ReleaseGroupClip(const SoundGroupDef& group, int variation);
    void ReleaseMusicClip(const MusicClipDef& clip);
    int sampleRate() const { return sampleRate_; }
    size_t cachedBytes() const { return cachedBytes_; }
    size_t cachedClips() const { return cache_.size(); }
    void ClearCache();

private:
    bool ReadBuses(const nlohmann::json& list, LoadContext& context);
    bool ReadGroup(const std::string& name, const nlohmann::json& json, LoadContext& context);
    bool ReadClip(const std::string& name, const nlohmann::json& json, LoadContext& context);
    bool ReadPlaylist(const std::string& name, const nlohmann::json& json, LoadContext& context);
    const AudioClip& Synthesize(const std::string& key, const SynthNode& recipe, uint64_t seed, float pitchScale, int rate,
                                size_t seamSamples, bool equalPowerSeam);
    void Release(const std::string& key);

    int sampleRate_;
    std::map<std::string, SoundGroupDef, std::less<>> groups_;
    std::map<std::string, BusDef, std::less<>> buses_;
    std::map<std::string, MusicClipDef, std::less<>> clips_;
    std::map<std::string, PlaylistDef, std::less<>> playlists_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache_;
    size_t cachedBytes_ = 0;
};

}  // namespace engine
