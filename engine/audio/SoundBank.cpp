/*
 * Loads buses, sound groups, music clips and playlists from JSON and turns their recipes into
 * audio on demand. Loading goes from LoadFolder or LoadText through LoadDocument to one Read
 * method per kind, which collect errors and carry on where they can; Validate checks references
 * between entries once everything is in. GroupClip and MusicClip then render an entry on its first
 * request and keep it in cache_, with cachedBytes_ as the running total. The two Shape methods
 * work out the same name, rate and frame count without rendering.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/audio/BankFields.h"
#include "engine/audio/SynthRandom.h"
#include "engine/audio/Synthesizer.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/LoadContext.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// The fraction is cut off: 0.5 seconds at 22050 is 11025 samples.
size_t SeamSamples(float seconds, int rate) { return static_cast<size_t>(seconds * static_cast<float>(rate)); }

// An absent key leaves `out` alone. The clip methods read a rate of 0 as a request for the bank's
// own sampleRate_.
bool Rate(const Json& object, int& out, LoadContext& context) {
    auto it = object.find("sampleRate");
    if (it == object.end()) return true;
    FieldScope field(context, "sampleRate");
    // A value of another kind fails all five tests and reaches the same error as an unlisted rate.
    for (int rate : {11025, 16000, 22050, 32000, 44100})
        if (it->is_number_integer() && it->get<int>() == rate) {
            out = rate;
            return true;
        }
    context.Error("expected one of 11025, 16000, 22050, 32000, 44100");
    return false;
}

// Mixes the entry's name with its optional "seed", so entries differ from each other by default
// and changing the number gives another rendering. ReadInt's result is not passed on; a bad seed
// counts as 0 here and the error stays in the context, which LoadDocument asks at its end.
uint64_t SeedOf(const Json& object, const std::string& name, LoadContext& context) {
    int salt = 0;
    ReadInt(object, "seed", salt, context, 0, 1 << 30);
    return SynthRandom::Hash(name.c_str(), static_cast<uint64_t>(salt));
}
}  // namespace

bool SoundBank::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code overloads report a failure through `ec` instead of throwing. Only the folder
    // itself is listed, not its subfolders.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Covers a folder that cannot be opened as well as a listing that breaks off midway; in both
    // cases nothing is loaded.
    if (ec) {
        errors.push_back(folder + ": cannot read the sound folder");
        return false;
    }
    // Directory order is unspecified. Sorting makes the order of errors repeatable, and also which
    // of two entries with the same name counts as the first.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const fs::path& path : files) {
        const std::string display = ContentFolder::Display(path.string());
        Json document;
        std::string error;
        if (!JsonFile::Read(path.string(), document, error, kMaxFileBytes)) {
            errors.push_back(display + ": " + error);
            ok = false;
            continue;
        }
        // `&=` still runs the load after an earlier failure, where && would skip it, so one pass
        // reports the errors of every file.
        ok &= LoadDocument(document, display, errors);
    }
    // References may point to entries in another file, so they can be checked only after all files
    // are loaded. LoadText leaves this step to its caller.
    ok &= Validate(errors);
    return ok;
}

bool SoundBank::LoadText(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    Json document;
    std::string error;
    if (!JsonFile::Parse(text, document, error)) {
        errors.push_back(file + ": " + error);
        return false;
    }
    return LoadDocument(document, file, errors);
}

bool SoundBank::LoadDocument(const Json& document, const std::string& file,
                             std::vector<std::string>& errors) {
    LoadContext context;
    context.SetFile(file);
    bool ok = true;
    if (!document.is_object()) {
        context.Error("a sound file is an object with buses, groups, clips and playlists");
        ok = false;
    } else {
        ok &= CheckKeys(document, context, {"comment", "buses", "groups", "clips", "playlists"});
        if (auto it = document.find("buses"); it != document.end()) ok &= ReadBuses(*it, context);
        struct Section {
            const char* key;
            bool (SoundBank::*read)(const std::string&, const Json&, LoadContext&);
        };
        // Pairs each section with the member function that reads one of its entries, so the three
        // sections share the checks and the loop. An absent section is no error.
        for (const Section& section :
             {Section{"groups", &SoundBank::ReadGroup}, Section{"clips", &SoundBank::ReadClip},
              Section{"playlists", &SoundBank::ReadPlaylist}}) {
            auto it = document.find(section.key);
            if (it == document.end()) continue;
            if (!it->is_object()) {
                FieldScope field(context, section.key);
                context.Error("expected an object of named entries");
                ok = false;
                continue;
            }
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                // Errors from here on name the entry they belong to; the reset after the loop
                // keeps that name off errors of the next section.
                context.SetObject(entry.key());
                ok &= (this->*section.read)(entry.key(), entry.value(), context);
            }
            context.SetObject({});
        }
    }
    for (const std::string& error : context.errors()) errors.push_back(error);
    // Asks the context as well as `ok`, because some errors, such as a bad seed, are recorded
    // without a false result coming back.
    return ok && context.ok();
}

// Buses are a list of objects rather than named entries, so the name is checked here. A bad entry
// is skipped and the rest are still read.
bool SoundBank::ReadBuses(const Json& list, LoadContext& context) {
    FieldScope field(context, "buses");
    if (!list.is_array()) {
        context.Error("expected a list of {\"name\", \"volume\"}");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        FieldScope item(context, ListIndex(i));
        const Json& entry = list[i];
        BusDef bus;
        bus.file = context.file();
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            context.Error("a bus needs a name");
            ok = false;
            continue;
        }
        ok &= CheckKeys(entry, context, {"name", "volume", "comment"});
        bus.name = entry["name"].get<std::string>();
        // A bad volume fails the load, but the bus is still stored with its default volume, so
        // groups that name it do not add errors of their own in Validate.
        ok &= ReadFloat(entry, "volume", bus.volume, context, 0.f, 1.f);
        // The first declaration is kept, also when the second comes from another file, because
        // buses_ spans all loaded files.
        if (buses_.count(bus.name)) {
            context.Error("bus \"" + bus.name + "\" is declared twice");
            ok = false;
            continue;
        }
        buses_[bus.name] = bus;
    }
    return ok;
}

namespace {
// Every entry of the bank starts the same way: an object, declared once; the new definition gets its
// name and the file it came from.
template <class Definitions>
bool BeginEntry(const std::string& name, const Json& json, LoadContext& context, Definitions& existing,
                const char* shapeError, const char* kind, typename Definitions::mapped_type& definition) {
    if (!json.is_object()) {
        context.Error(shapeError);
        return false;
    }
    // `existing` is the bank's own map, so a repeated name is found across files too, and the
    // message can say where the first one is.
    if (const auto it = existing.find(name); it != existing.end()) {
        context.Error(std::string(kind) + " declared twice (first in " + it->second.file + ")");
        return false;
    }
    definition.name = name;
    definition.file = context.file();
    return true;
}
}  // namespace

// Reads all settings before judging the result, so one load lists every bad field. The group
// enters the bank only if all of them were good.
bool SoundBank::ReadGroup(const std::string& name, const Json& json, LoadContext& context) {
    SoundGroupDef group;
    if (!BeginEntry(name, json, context, groups_, "a sound group is an object", "sound group", group)) return false;
    bool ok = CheckKeys(
        json, context,
        {"comment", "bus", "volume", "pitchSpread", "spatial", "minDistance", "maxDistance", "rolloff",
         "loop", "voices", "variations", "vary", "seed", "recipe", "recipes", "sampleRate"});
    ok &= Rate(json, group.sampleRate, context);
    ok &= ReadText(json, "bus", group.bus, context);
    ok &= ReadFloat(json, "volume", group.volume, context, 0.f, 1.f);
    ok &= ReadFloat(json, "pitchSpread", group.pitchSpread, context, 0.f, 0.9f);
    ok &= ReadFloat(json, "minDistance", group.minDistance, context, 0.01f, 1000.f);
    ok &= ReadFloat(json, "maxDistance", group.maxDistance, context, 0.01f, 10000.f);
    ok &= ReadBool(json, "loop", group.loop, context);
    ok &= ReadInt(json, "voices", group.voices, context, 1, 32);
    ok &= ReadInt(json, "variations", group.variationCount, context, 1, 16);
    ok &= ReadFloat(json, "vary", group.vary, context, 0.f, 0.5f);
    if (auto it = json.find("spatial"); it != json.end()) {
        FieldScope field(context, "spatial");
        // Comparing the JSON value with text is false for a number or an object, so those end in
        // the error branch without a separate type check.
        if (*it == "2d")
            group.spatial = false;
        else if (*it == "3d")
            group.spatial = true;
        else {
            context.Error("expected \"2d\" or \"3d\"");
            ok = false;
        }
    }
    if (auto it = json.find("rolloff"); it != json.end()) {
        FieldScope field(context, "rolloff");
        if (*it == "logarithmic")
            group.rolloff = Rolloff::Logarithmic;
        else if (*it == "linear")
            group.rolloff = Rolloff::Linear;
        else {
            context.Error("expected \"logarithmic\" or \"linear\"");
            ok = false;
        }
    }
    // Compares the final values, so a file that sets only one distance is checked against the
    // other's default.
    if (group.maxDistance <= group.minDistance) {
        FieldScope field(context, "maxDistance");
        context.Error("must be greater than minDistance");
        ok = false;
    }
    group.seed = SeedOf(json, name, context);
    const bool one = json.contains("recipe"), many = json.contains("recipes");
    // The two flags are equal when both keys are given or neither is; each case has its own
    // message. Without exactly one recipe source there is nothing to parse, so reading stops here.
    if (one == many) {
        context.Error(one ? "give either recipe or recipes, not both"
                          : "a sound group needs a recipe (or recipes)");
        return false;
    }
    if (one) {
        FieldScope field(context, "recipe");
        group.recipes.resize(1);
        ok &= ParseSynthNode(json["recipe"], group.recipes[0], context);
    } else {
        FieldScope field(context, "recipes");
        const Json& list = json["recipes"];
        if (!list.is_array() || list.empty() || list.size() > 16) {
            context.Error("expected a list of 1 to 16 recipes");
            return false;
        }
        // The list gets its full size first, so each recipe is parsed straight into its final
        // place.
        group.recipes.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            FieldScope item(context, ListIndex(i));
            ok &= ParseSynthNode(list[i], group.recipes[i], context);
        }
    }
    // A group with an error stays out of the bank, so lookups cannot return a half-read
    // definition. Its name then remains free for a later declaration.
    if (ok) groups_[name] = std::move(group);
    return ok;
}

bool SoundBank::ReadClip(const std::string& name, const Json& json, LoadContext& context) {
    MusicClipDef clip;
    if (!BeginEntry(name, json, context, clips_, "a music clip is an object with a recipe", "music clip", clip)) return false;
    bool ok = CheckKeys(json, context, {"comment", "recipe", "volume", "seed", "sampleRate", "seam"});
    ok &= Rate(json, clip.sampleRate, context);
    ok &= ReadFloat(json, "seam", clip.seam, context, 0.f, 10.f);
    ok &= ReadFloat(json, "volume", clip.volume, context, 0.f, 1.f);
    clip.seed = SeedOf(json, name, context);
    if (!json.contains("recipe")) {
        context.Error("a music clip needs a recipe");
        return false;
    }
    // Opened only now, so the errors above are reported on the clip and those of the recipe on its
    // field.
    FieldScope field(context, "recipe");
    ok &= ParseSynthNode(json["recipe"], clip.recipe, context);
    if (ok) clips_[name] = std::move(clip);
    return ok;
}

// Checks the clip names only for being text. Whether such clips exist is left to Validate, since
// the clips may be read later or from another file.
bool SoundBank::ReadPlaylist(const std::string& name, const Json& json, LoadContext& context) {
    PlaylistDef playlist;
    if (!BeginEntry(name, json, context, playlists_, "a playlist is an object with clips", "playlist", playlist)) return false;
    bool ok = CheckKeys(json, context, {"comment", "clips", "loop", "shuffle", "crossfade"});
    ok &= ReadBool(json, "loop", playlist.loop, context);
    ok &= ReadBool(json, "shuffle", playlist.shuffle, context);
    ok &= ReadFloat(json, "crossfade", playlist.crossfade, context, 0.f, 30.f);
    // Opened before the lookup so that a missing list is reported on "clips" too.
    FieldScope field(context, "clips");
    auto it = json.find("clips");
    if (it == json.end() || !it->is_array() || it->empty()) {
        context.Error("expected a non-empty list of music clip names");
        return false;
    }
    for (const Json& clip : *it) {
        if (!clip.is_string()) {
            context.Error("expected music clip names");
            return false;
        }
        playlist.clips.push_back(clip.get<std::string>());
    }
    if (ok) playlists_[name] = std::move(playlist);
    return ok;
}

// Checks that every group's bus and every playlist's clips exist. The messages start with the file
// stored in each definition, because the documents' load contexts are gone by now.
bool SoundBank::Validate(std::vector<std::string>& errors) const {
    bool ok = true;
    for (const auto& [name, group] : groups_) {
        // A group without a bus is allowed; only a name that was given has to exist.
        if (!group.bus.empty() && !buses_.count(group.bus)) {
            errors.push_back(group.file + ": object '" + name + "', field 'bus': no bus \"" + group.bus +
                             "\" is declared");
            ok = false;
        }
    }
    for (const auto& [name, playlist] : playlists_) {
        for (const std::string& clip : playlist.clips) {
            if (!clips_.count(clip)) {
                errors.push_back(playlist.file + ": object '" + name + "', field 'clips': no music clip \"" +
                                 clip + "\"");
                ok = false;
            }
        }
    }
    return ok;
}

// Returns a pointer into the bank's own map, or null for an unknown name, so it is good only while
// the entry stays there. The other Find methods work the same way.
const SoundGroupDef* SoundBank::FindGroup(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}
const BusDef* SoundBank::FindBus(std::string_view name) const {
    auto it = buses_.find(name);
    return it == buses_.end() ? nullptr : &it->second;
}
const MusicClipDef* SoundBank::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}
const PlaylistDef* SoundBank::FindPlaylist(std::string_view name) const {
    auto it = playlists_.find(name);
    return it == playlists_.end() ? nullptr : &it->second;
}

// Returns the cached clip or renders it now, so the first request carries the cost of synthesis.
// The reference stays good until ReleaseGroupClip or ClearCache drops the entry; growth of the
// cache does not move the clip, because the map holds it by pointer.
const AudioClip& SoundBank::GroupClip(const SoundGroupDef& group, int variation) {
    // An index out of range plays the nearest variation. The clamp needs variations() to be at
    // least 1.
    variation = std::clamp(variation, 0, group.variations() - 1);
    const std::string key = group.name + "#" + std::to_string(variation);
    if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
    // Each variation gets its own repeatable seed; the +1 makes variation 0 differ from the
    // group's own seed as well. The unsigned product may wrap, which is well defined.
    const uint64_t seed = group.seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(variation + 1);
    float pitchScale = 1.f;
    // Variations of a single recipe are told apart by pitch: with vary 0.1, a draw of -0.5 gives a
    // scale of 0.95. Variation 0 keeps the recipe's pitch, and groups with several recipes differ
    // by recipe instead.
    if (group.recipes.size() == 1 && variation > 0) {
        SynthRandom draw(seed);
        pitchScale = 1.f + group.vary * draw.Bipolar();
    }
    const SynthNode& recipe =
        group.recipes.size() > 1 ? group.recipes[static_cast<size_t>(variation)] : group.recipes[0];
    const int rate = group.sampleRate ? group.sampleRate : sampleRate_;
    // Only looping groups get a seam; a one-shot sound passes 0 samples and keeps its natural end.
    return Synthesize(key, recipe, seed, pitchScale, rate, group.loop ? SeamSamples(kLoopSeamSeconds, rate) : 0, false);
}

const AudioClip& SoundBank::MusicClip(const MusicClipDef& clip) {
    // The prefix gives a music clip and a sound group of the same name separate cache entries.
    const std::string key = "music:" + clip.name;
    if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
    const int rate = clip.sampleRate ? clip.sampleRate : sampleRate_;
    return Synthesize(key, clip.recipe, clip.seed, 1.f, rate, SeamSamples(clip.seam, rate), true);
}

// Describes the clip GroupClip would give, leaving `samples` empty and the cache untouched. Name,
// rate, recipe choice and seam must follow the same rules as there, so change both together.
AudioClip SoundBank::GroupClipShape(const SoundGroupDef& group, int variation) const {
    variation = std::clamp(variation, 0, group.variations() - 1);
    const SynthNode& recipe =
        group.recipes.size() > 1 ? group.recipes[static_cast<size_t>(variation)] : group.recipes[0];
    AudioClip clip;
    clip.name = group.name + "#" + std::to_string(variation);
    clip.sampleRate = group.sampleRate ? group.sampleRate : sampleRate_;
    clip.frames = Synthesizer::RenderedSamples(recipe, clip.sampleRate);
    // The seam changes the length of a loop, so the frame count has to be corrected for it as
    // MakeSeamless would do on real samples.
    if (group.loop) clip.frames = Synthesizer::SeamlessSamples(clip.frames, SeamSamples(kLoopSeamSeconds, clip.sampleRate));
    return clip;
}

// Counterpart of MusicClip without rendering; it must keep the same key, rate and seam.
AudioClip SoundBank::MusicClipShape(const MusicClipDef& clip) const {
    AudioClip shape;
    shape.name = "music:" + clip.name;
    shape.sampleRate = clip.sampleRate ? clip.sampleRate : sampleRate_;
    shape.frames = Synthesizer::SeamlessSamples(Synthesizer::RenderedSamples(clip.recipe, shape.sampleRate),
                                                SeamSamples(clip.seam, shape.sampleRate));
    return shape;
}

// Clamps like GroupClip, so the same group and variation lead to the same cache key. References
// handed out for that clip are invalid afterwards.
void SoundBank::ReleaseGroupClip(const SoundGroupDef& group, int variation) {
    Release(group.name + "#" + std::to_string(std::clamp(variation, 0, group.variations() - 1)));
}

void SoundBank::ReleaseMusicClip(const MusicClipDef& clip) { Release("music:" + clip.name); }

void SoundBank::Release(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    // The size is read from the clip, so it has to be subtracted before the erase destroys it. A
    // key that is not cached changes nothing.
    cachedBytes_ -= it->second->bytes();
    cache_.erase(it);
}

// Renders a recipe into 16-bit samples and caches them under `key`. Callers have already looked
// the key up and missed; replacing an existing entry would add its bytes to the total a second
// time.
const AudioClip& SoundBank::Synthesize(const std::string& key, const SynthNode& recipe, uint64_t seed,
                                       float pitchScale, int rate, size_t seamSamples, bool equalPowerSeam) {
    std::vector<float> samples = Synthesizer::Render(recipe, rate, seed, pitchScale);
    Synthesizer::MakeSeamless(samples, seamSamples, equalPowerSeam);
    // Runs after the seam, because blending the ends can change the peak that the scaling goes by.
    Synthesizer::Normalize(samples, kPeak);
    auto clip = std::make_unique<AudioClip>();
    clip->name = key;
    clip->sampleRate = rate;
    clip->samples.resize(samples.size());
    clip->frames = samples.size();
    // Scaling by 32767 keeps both signs within int16_t: -1 becomes -32767 and 0.5 becomes 16384
    // after rounding. The clamp holds back a sample beyond full scale, which would not fit the
    // cast.
    for (size_t i = 0; i < samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    // Counted only once the samples are in place, so that Release later subtracts the same size.
    cachedBytes_ += clip->bytes();
    auto& slot = cache_[key];
    slot = std::move(clip);
    return *slot;
}

// Destroys every cached clip, so references from GroupClip and MusicClip end here. The definitions
// stay, and the next request renders again from the same seed.
void SoundBank::ClearCache() {
    cache_.clear();
    cachedBytes_ = 0;
}

}  // namespace engine
