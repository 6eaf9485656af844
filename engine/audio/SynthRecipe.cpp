/*
 * Reads a sound recipe from JSON into a tree of SynthNode values, and works out from that tree how
 * long a node lasts and how loud an envelope is at a given time. ParseSynthNode is the way in: it
 * settles which source the node has, reads the fields shared by every kind, then hands the
 * source's value to its own parser. Layers and sequences come back to it through ParseChildren,
 * one call per child. Errors go to the LoadContext under the path built by the nested FieldScope
 * objects, and the result is false. A node may then be half filled, so it is fit for use only
 * after true.
 */
#include "engine/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "engine/audio/BankFields.h"
#include "engine/serialize/LoadContext.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// Limits each single time a recipe gives, such as a duration, an envelope stage, an offset or a
// repeat interval. These can still add up to far more, so ParseSynthNode limits the total length
// separately.
constexpr float kMaxSourceSeconds = 120.f;

// [rate, depth] pairs: vibrato and tremolo.
bool ReadPair(const Json& object, const char* key, float& a, float& b, LoadContext& context, float maxA,
              float maxB) {
    // A missing key counts as success and leaves a and b alone, so the values the node already had
    // stay in force.
    auto it = object.find(key);
    if (it == object.end()) return true;
    FieldScope field(context, key);
    // The size is tested before the elements are indexed; the order of these conditions matters.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        context.Error("expected [rate, depth]");
        return false;
    }
    // Both values are stored before the range check, so after a false return they may hold the
    // rejected numbers.
    a = (*it)[0].get<float>();
    b = (*it)[1].get<float>();
    if (a < 0 || a > maxA || b < 0 || b > maxB) {
        context.Error("rate or depth out of range");
        return false;
    }
    return true;
}

// Accepts two forms. A list gives [seconds, level] points and stops at its first bad entry; an
// object gives attack, hold, decay, sustain and release. The caller may fill env beforehand, as
// ParsePattern does for its notes.
bool ParseEnvelope(const Json& json, Envelope& env, LoadContext& context) {
    if (json.is_array()) {
        env.points = true;
        float last = -1.f;
        for (size_t i = 0; i < json.size(); ++i) {
            FieldScope item(context, ListIndex(i));
            const Json& point = json[i];
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
                context.Error("expected [seconds, level]");
                return false;
            }
            const float t = point[0].get<float>(), level = point[1].get<float>();
            // Equal times are allowed and make a jump: with [0.5, 1] followed by [0.5, 0.2],
            // LevelAt reaches 1 at 0.5 and carries on from 0.2 just after it.
            if (t < last || level < 0.f || level > 4.f) {
                context.Error("points must go forward in time with levels in [0, 4]");
                return false;
            }
            last = t;
            env.curve.emplace_back(t, level);
        }
        // LevelAt takes the first point without looking whether there is one, so an empty list
        // must be refused here.
        if (env.curve.empty()) {
            context.Error("an envelope needs at least one point");
            return false;
        }
        return true;
    }
    if (!ExpectObject(json, context)) return false;
    // The &= operator does not short-circuit, so the remaining fields are still read after one
    // fails and a single load can report several mistakes. The other parsers rely on the same
    // pattern.
    bool ok = CheckKeys(json, context, {"attack", "hold", "decay", "sustain", "release"});
    ok &= ReadFloat(json, "attack", env.attack, context, 0.f, kMaxSourceSeconds);
    ok &= ReadFloat(json, "hold", env.hold, context, 0.f, kMaxSourceSeconds);
    ok &= ReadFloat(json, "decay", env.decay, context, 0.f, kMaxSourceSeconds);
    ok &= ReadFloat(json, "sustain", env.sustain, context, 0.f, 1.f);
    ok &= ReadFloat(json, "release", env.release, context, 0.f, kMaxSourceSeconds);
    return ok;
}

bool ParseFilter(const Json& json, FilterSpec& filter, LoadContext& context) {
    if (!ExpectObject(json, context)) return false;
    bool ok = CheckKeys(json, context, {"type", "freq", "to", "q"});
    // A filter object that names no type is a low-pass, so the type is set before the choice is
    // read.
    filter.type = FilterType::LowPass;
    ok &= ReadChoice(json, "type", filter.type, context,
                     {{"lowpass", FilterType::LowPass},
                      {"highpass", FilterType::HighPass},
                      {"bandpass", FilterType::BandPass}});
    ok &= ReadFloat(json, "freq", filter.freq, context, 10.f, 20000.f);
    ok &= ReadFloat(json, "to", filter.to, context, 10.f, 20000.f);
    ok &= ReadFloat(json, "q", filter.q, context, 0.1f, 40.f);
    return ok;
}

bool ParseRepeat(const Json& json, RepeatSpec& repeat, LoadContext& context) {
    if (!ExpectObject(json, context)) return false;
    bool ok = CheckKeys(json, context, {"count", "interval", "jitter", "gainJitter", "pitchJitter"});
    // At least 1, because Length multiplies the interval by count - 1, which must not go negative.
    ok &= ReadInt(json, "count", repeat.count, context, 1, 512);
    ok &= ReadFloat(json, "interval", repeat.interval, context, 0.f, kMaxSourceSeconds);
    ok &= ReadFloat(json, "jitter", repeat.jitter, context, 0.f, 10.f);
    ok &= ReadFloat(json, "gainJitter", repeat.gainJitter, context, 0.f, 1.f);
    ok &= ReadFloat(json, "pitchJitter", repeat.pitchJitter, context, 0.f, 1.f);
    return ok;
}

// Takes the enclosing object rather than the value, since the wave is one key among others in both
// a tone and a pattern.
bool ParseWave(const Json& object, Wave& wave, LoadContext& context) {
    return ReadChoice(
        object, "wave", wave, context,
        {{"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle}});
}

// Shared by tone, noise and voice, which cannot tell their length from anything else; patterns,
// layers and sequences compute theirs in BodyLength. The missing key is reported under "duration",
// so the message points at the field to add. The lower limit keeps a source from having zero
// length.
bool RequireDuration(const Json& object, SynthNode& node, LoadContext& context) {
    if (!object.contains("duration")) {
        FieldScope field(context, "duration");
        context.Error("missing (seconds)");
        return false;
    }
    bool ok = ReadFloat(object, "duration", node.duration, context, 0.001f, kMaxSourceSeconds);
    return ok;
}

bool ParseTone(const Json& json, SynthNode& node, LoadContext& context) {
    if (!ExpectObject(json, context)) return false;
    bool ok = CheckKeys(json, context, {"wave", "freq", "to", "duration", "partials", "vibrato", "detune"});
    ok &= ParseWave(json, node.wave, context);
    ok &= ReadFloat(json, "freq", node.freq, context, 1.f, 11000.f);
    ok &= ReadFloat(json, "to", node.freqTo, context, 1.f, 11000.f);
    ok &= RequireDuration(json, node, context);
    ok &= ReadPair(json, "vibrato", node.vibratoRate, node.vibratoDepth, context, 100.f, 1.f);
    ok &= ReadFloat(json, "detune", node.detuneCents, context, 0.f, 100.f);
    if (auto it = json.find("partials"); it != json.end()) {
        FieldScope field(context, "partials");
        if (!it->is_array() || it->empty()) {
            context.Error("expected a list of ratios or [ratio, amplitude] pairs");
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& p = (*it)[i];
            Partial partial;
            if (p.is_number()) {
                partial.ratio = p.get<float>();
                // A bare ratio gets its amplitude from its place in the list: [1, 2, 3] gives 1,
                // 0.5 and 0.33. Pairs take up a place too, so in [1, [2.5, 0.2], 4] the ratio 4
                // gets 1/3.
                partial.amplitude = 1.f / static_cast<float>(i + 1);
            } else if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
                partial.ratio = p[0].get<float>();
                partial.amplitude = p[1].get<float>();
            } else {
                FieldScope item(context, ListIndex(i));
                context.Error("expected a ratio or [ratio, amplitude]");
                ok = false;
                // A bad entry is left out and the loop goes on, so each wrong partial is reported
                // with its own index.
                continue;
            }
            if (partial.ratio <= 0.f || partial.ratio > 64.f || partial.amplitude < 0.f ||
                partial.amplitude > 4.f) {
                FieldScope item(context, ListIndex(i));
                context.Error("ratio must be in (0, 64], amplitude in [0, 4]");
                ok = false;
                continue;
            }
            node.partials.push_back(partial);
        }
    }
    return ok;
}

bool ParseNoise(const Json& json, SynthNode& node, LoadContext& context) {
    if (!ExpectObject(json, context)) return false;
    bool ok = CheckKeys(json, context, {"color", "duration"});
    ok &=
        ReadChoice(json, "color", node.color, context,
                   {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
    ok &= RequireDuration(json, node, context);
    return ok;
}

// Stops at the first bad number, with the ones before it already in out. An empty list is accepted
// and has the same effect as leaving the key out, which BodyLength relies on when it tests whether
// holds is empty.
bool ReadFloatList(const Json& object, const char* key, std::vector<float>& out, LoadContext& context,
                   float lo, float hi) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    FieldScope field(context, key);
    if (!it->is_array()) {
        context.Error("expected a list of numbers");
        return false;
    }
    for (const Json& value : *it) {
        if (!value.is_number() || value.get<float>() < lo || value.get<float>() > hi) {
            context.Error("expected a list of numbers in range");
            return false;
        }
        out.push_back(value.get<float>());
    }
    return true;
}

// A pattern's notes: a number (one note), a list of numbers (a chord) or null (a rest).
bool ReadPatternNotes(const Json& object, std::vector<std::vector<float>>& out, LoadContext& context) {
    auto it = object.find("notes");
    if (it == object.end()) return true;
    FieldScope field(context, "notes");
    const char* expected = "expected a list of notes: semitones in [-48, 48], a list of them (a chord) or null (a rest)";
    if (!it->is_array()) {
        context.Error(expected);
        return false;
    }
    // Notes may lie up to four octaves either side of the root, and fractions of a semitone are
    // accepted.
    auto semitone = [](const Json& value) { return value.is_number() && std::fabs(value.get<float>()) <= 48.f; };
    for (const Json& entry : *it) {
        std::vector<float> chord;
        if (entry.is_number() && semitone(entry)) {
            chord.push_back(entry.get<float>());
        } else if (entry.is_array() && !entry.empty()) {
            for (const Json& value : entry) {
                if (!semitone(value)) {
                    context.Error(expected);
                    return false;
                }
                chord.push_back(value.get<float>());
            }
        } else if (!entry.is_null()) {
            // Numbers out of range and empty lists end up here as well. Only null gets past with
            // an empty chord, so a rest has to be written as null and not as [].
            context.Error(expected);
            return false;
        }
        // A rest is stored as an empty chord and so keeps its place: [0, null, [0, 4, 7]] becomes
        // {0}, {} and {0, 4, 7}.
        out.push_back(std::move(chord));
    }
    return true;
}

bool IsVowel(const std::string& v) {
    static const char* kVowels[] = {"a", "e", "i", "o", "u", "m"};
    for (const char* known : kVowels)
        if (v == known) return true;
    return false;
}

bool ParseVoice(const Json& json, SynthNode& node, LoadContext& context) {
    if (!ExpectObject(json, context)) return false;
    bool ok =
        CheckKeys(json, context,
                  {"pitch", "to", "vowels", "syllables", "duration", "melody", "breath", "gap", "vibrato"});
    // Set ahead of the read below, as the pitch to start from when the recipe gives none.
    node.freq = 130.f;
    ok &= ReadFloat(json, "pitch", node.freq, context, 30.f, 2000.f);
    ok &= ReadFloat(json, "to", node.freqTo, context, 30.f, 2000.f);
    ok &= ReadInt(json, "syllables", node.syllables, context, 1, 64);
    ok &= RequireDuration(json, node, context);
    ok &= ReadFloatList(json, "melody", node.melody, context, -48.f, 48.f);
    ok &= ReadFloat(json, "breath", node.breath, context, 0.f, 1.f);
    ok &= ReadFloat(json, "gap", node.gap, context, 0.f, 0.9f);
    ok &= ReadPair(json, "vibrato", node.vibratoRate, node.vibratoDepth, context, 100.f, 1.f);
    if (auto it = json.find("vowels"); it != json.end()) {
        FieldScope field(context, "vowels");
        if (!it->is_array() || it->empty()) {
            context.Error("expected a list of vowels (a e i o u m)");
            return false;
        }
        for (const Json& v : *it) {
            if (!v.is_string() || !IsVowel(v.get<std::string>())) {
                context.Error("expected a list of vowels (a e i o u m)");
                return false;
            }
            node.vowels.push_back(v.get<std::string>());
        }
    } else {
        // A missing list becomes a single "a" while an empty one is an error, so a voice that
        // parsed without errors has at least one vowel.
        node.vowels = {"a"};
    }
    return ok;
}

bool ParsePattern(const Json& json, SynthNode& node, LoadContext& context) {
    if (!ExpectObject(json, context)) return false;
    bool ok = CheckKeys(json, context,
                        {"root", "notes", "step", "count", "order", "wave", "noteLength", "octaves", "rest",
                         "noteEnv", "partials", "holds", "accents"});
    node.freq = 110.f;
    // These come before noteEnv is parsed, so a pattern without one still has short ramps at both
    // ends of its notes.
    node.noteEnv.attack = 0.01f;
    node.noteEnv.release = 0.05f;
    ok &= ReadFloat(json, "root", node.freq, context, 10.f, 8000.f);
    ok &= ReadPatternNotes(json, node.notes, context);
    // Covers both a missing key and an empty list: the pattern then plays its root alone, and
    // notes is not left empty.
    if (node.notes.empty()) node.notes = {{0.f}};
    ok &= ReadFloatList(json, "holds", node.holds, context, 0.05f, 64.f);
    ok &= ReadFloatList(json, "accents", node.accents, context, 0.f, 4.f);
    ok &= ReadFloat(json, "step", node.step, context, 0.01f, 30.f);
    // At least one step, as BodyLength places the last note at step * (count - 1).
    ok &= ReadInt(json, "count", node.count, context, 1, 4096);
    ok &= ReadChoice(
        json, "order", node.order, context,
        {{"random", PatternOrder::Random}, {"cycle", PatternOrder::Cycle}, {"up", PatternOrder::Up}});
    ok &= ParseWave(json, node.wave, context);
    ok &= ReadFloat(json, "noteLength", node.noteLength, context, 0.005f, 30.f);
    ok &= ReadInt(json, "octaves", node.octaves, context, 0, 3);
    ok &= ReadFloat(json, "rest", node.rest, context, 0.f, 0.95f);
    if (auto it = json.find("noteEnv"); it != json.end()) {
        FieldScope field(context, "noteEnv");
        ok &= ParseEnvelope(*it, node.noteEnv, context);
    }
    if (auto it = json.find("partials"); it != json.end()) {
        FieldScope field(context, "partials");
        // Plain ratios only in patterns.
        if (!it->is_array()) {
            context.Error("expected a list of ratios");
            ok = false;
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                if (!(*it)[i].is_number() || (*it)[i].get<float>() <= 0.f) {
                    context.Error("expected a list of positive ratios");
                    ok = false;
                    // Ends at the first bad ratio, unlike the partials of a tone, where the
                    // remaining entries are still checked.
                    break;
                }
                // The same fall-off by place as for a tone's bare ratios: 1, 1/2, 1/3 and so on.
                node.partials.push_back({(*it)[i].get<float>(), 1.f / static_cast<float>(i + 1)});
            }
        }
    }
    return ok;
}

bool ParseChildren(const Json& json, SynthNode& node, LoadContext& context) {
    if (!json.is_array() || json.empty()) {
        context.Error("expected a non-empty list of nodes");
        return false;
    }
    bool ok = true;
    // Sized once before the loop, so each child is parsed in place and no later growth moves a
    // node that is being filled.
    node.children.resize(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        FieldScope item(context, ListIndex(i));
        // A failing child does not stop its siblings. The index scope wraps the child's own
        // scopes, so messages from deep in the tree carry the whole path.
        ok &= ParseSynthNode(json[i], node.children[i], context);
    }
    return ok;
}

// Has to agree with the key list and the chain of branches in ParseSynthNode. That chain takes
// whatever is left over to be silence, so a name added only here would end up in the silence
// branch.
constexpr std::string_view kSources[] = {"tone", "noise", "voice", "pattern", "layer", "sequence", "silence"};
}  // namespace

// Writes 3 as "[3]" for error paths. The buffer fits the 20 digits of the largest 64-bit index,
// two brackets and the terminator.
std::string ListIndex(size_t index) {
    char text[24];
    std::snprintf(text, sizeof text, "[%zu]", index);
    return text;
}

// The two forms treat duration differently. Points are looked up by t alone, while the staged form
// is silent outside [0, duration] and places its release by counting back from the end.
float Envelope::LevelAt(float t, float duration) const {
    if (points) {
        // Before the first point the level rises in a straight line from 0: with a first point of
        // [0.2, 0.8], t = 0.1 gives 0.4. A first point at 0 has no such ramp, and taking its level
        // directly avoids dividing by zero.
        if (t <= curve.front().first)
            return curve.front().first <= 0.f ? curve.front().second
                                              : curve.front().second * (t / curve.front().first);
        for (size_t i = 1; i < curve.size(); ++i) {
            if (t <= curve[i].first) {
                const auto& [t0, v0] = curve[i - 1];
                const auto& [t1, v1] = curve[i];
                const float span = t1 - t0;
                // Straight line between neighbours: from [0, 1] to [1, 0.2], t = 0.25 gives 1 -
                // 0.8 * 0.25 = 0.8.
                return span <= 0.f ? v1 : v0 + (v1 - v0) * (t - t0) / span;
            }
        }
        // The last level is held from there on, so a curve that should fade out must end with a
        // point at level 0.
        return curve.back().second;
    }
    if (t < 0.f || t > duration) return 0.f;
    float level;
    // With an attack of 0 this test fails for every t that gets here, so the division is not
    // reached. Example for the decay: attack 0.1, no hold, decay 0.2 and sustain 0.5 give 1 - 0.5
    // * 0.1 / 0.2 = 0.75 at t = 0.2.
    if (t < attack)
        level = t / attack;
    else if (t < attack + hold)
        level = 1.f;
    else if (decay > 0.f && t < attack + hold + decay)
        level = 1.f + (sustain - 1.f) * (t - attack - hold) / decay;
    else
        level = sustain;
    const float releaseStart = duration - release;
    // The release scales whatever level the other stages have reached, so it may overlap them in a
    // short sound. With duration 0.1, attack 0.1 and release 0.05, t = 0.08 gives 0.8 * 0.02 /
    // 0.05 = 0.32.
    if (release > 0.f && t > releaseStart) level *= std::max(0.f, (duration - t) / release);
    return level;
}

// Seconds of one pass of the node, without its repeats and its own offset. Length adds the
// repeats, and a parent adds the child's offset; for layers and sequences the two methods call
// each other down the tree.
float SynthNode::BodyLength() const {
    switch (kind) {
        case Kind::Tone:
        case Kind::Noise:
        case Kind::Voice:
        case Kind::Silence:
            return duration;
        case Kind::Pattern: {
            // With equal notes the last one to start is the last to end: step 0.25, count 8 and
            // noteLength 0.4 give 1.75 + 0.4 = 2.15 seconds.
            if (holds.empty()) return step * static_cast<float>(count - 1) + noteLength;
            float end = 0.f;  // a held note may ring past the last step, a cut one ends before it
            // Each step is checked, since an early long note can outlast later ones, and holds
            // starts over when it runs out. Step 0.5, count 3, noteLength 0.4 and holds [8, 1, 1]
            // end at 3.2, 0.9 and 1.4, so the result is 3.2.
            for (int i = 0; i < count; ++i)
                end = std::max(end, step * static_cast<float>(i) + noteLength * holds[static_cast<size_t>(i) % holds.size()]);
            return end;
        }
        case Kind::Layer: {
            float end = 0.f;
            // Offsets in a layer count from the layer's start, so the child that ends last sets
            // the length.
            for (const SynthNode& child : children) end = std::max(end, child.at + child.Length());
            return end;
        }
        case Kind::Sequence: {
            float end = 0.f;
            // In a sequence the offset is a pause after the previous child: one second with an
            // offset of 0.5, then two seconds with none, make 3.5.
            for (const SynthNode& child : children) end += child.at + child.Length();
            return end;
        }
    }
    return 0.f;
}

// The interval runs from start to start, so repeats may overlap when it is shorter than the body.
// Jitter is added once, as room for a late last repeat: body 0.5, count 4, interval 0.3 and jitter
// 0.1 give 0.5 + 0.9 + 0.1 = 1.5.
float SynthNode::Length() const {
    return BodyLength() + static_cast<float>(repeat.count - 1) * repeat.interval +
           (repeat.count > 1 ? repeat.jitter : 0.f);
}

bool ParseSynthNode(const Json& json, SynthNode& node, LoadContext& context) {
    if (!ExpectObject(json, context)) return false;
    int sources = 0;
    // The sources are counted before anything else is read. With none or several there is no
    // telling which parser applies, so this error returns at once instead of collecting more.
    for (std::string_view source : kSources) sources += json.contains(std::string(source)) ? 1 : 0;
    if (sources != 1) {
        context.Error(
            sources == 0 ? "a node needs one of tone, noise, voice, pattern, layer, sequence, silence"
                         : "a node has exactly one of tone, noise, voice, pattern, layer, sequence, silence");
        return false;
    }
    // "comment" is in the list but is not read below, which leaves room for remarks inside a
    // recipe.
    bool ok = CheckKeys(json, context,
                        {"tone", "noise", "voice", "pattern", "layer", "sequence", "silence", "at", "gain",
                         "env", "filter", "drive", "tremolo", "repeat", "comment"});
    ok &= ReadFloat(json, "at", node.at, context, 0.f, kMaxSourceSeconds);
    ok &= ReadFloat(json, "gain", node.gain, context, 0.f, 16.f);
    ok &= ReadFloat(json, "drive", node.drive, context, 0.f, 50.f);
    ok &= ReadPair(json, "tremolo", node.tremoloRate, node.tremoloDepth, context, 100.f, 1.f);
    if (auto it = json.find("env"); it != json.end()) {
        FieldScope field(context, "env");
        // Records that the recipe has an envelope at all, which the values in env alone would not
        // show.
        node.hasEnv = true;
        ok &= ParseEnvelope(*it, node.env, context);
    }
    if (auto it = json.find("filter"); it != json.end()) {
        FieldScope field(context, "filter");
        ok &= ParseFilter(*it, node.filter, context);
    }
    if (auto it = json.find("repeat"); it != json.end()) {
        FieldScope field(context, "repeat");
        ok &= ParseRepeat(*it, node.repeat, context);
    }

    // The sources write into the same node and share fields such as freq, wave and duration, so
    // kind must be set to tell which of them apply.
    if (auto it = json.find("tone"); it != json.end()) {
        FieldScope field(context, "tone");
        node.kind = SynthNode::Kind::Tone;
        ok &= ParseTone(*it, node, context);
    } else if (auto it = json.find("noise"); it != json.end()) {
        FieldScope field(context, "noise");
        node.kind = SynthNode::Kind::Noise;
        ok &= ParseNoise(*it, node, context);
    } else if (auto it = json.find("voice"); it != json.end()) {
        FieldScope field(context, "voice");
        node.kind = SynthNode::Kind::Voice;
        ok &= ParseVoice(*it, node, context);
    } else if (auto it = json.find("pattern"); it != json.end()) {
        FieldScope field(context, "pattern");
        node.kind = SynthNode::Kind::Pattern;
        ok &= ParsePattern(*it, node, context);
    } else if (auto it = json.find("layer"); it != json.end()) {
        FieldScope field(context, "layer");
        node.kind = SynthNode::Kind::Layer;
        ok &= ParseChildren(*it, node, context);
    } else if (auto it = json.find("sequence"); it != json.end()) {
        FieldScope field(context, "sequence");
        node.kind = SynthNode::Kind::Sequence;
        ok &= ParseChildren(*it, node, context);
    } else {
        node.kind = SynthNode::Kind::Silence;
        FieldScope field(context, "silence");
        // The count above guarantees the key by elimination. That matters because json is const,
        // and indexing a const object with a missing key is undefined in nlohmann::json.
        const Json& value = json["silence"];
        if (!value.is_number() || value.get<float>() <= 0.f || value.get<float>() > kMaxSourceSeconds) {
            context.Error("expected seconds");
            ok = false;
        } else {
            node.duration = value.get<float>();
        }
    }
    // Limits within range can still multiply: 512 repeats 120 seconds apart would last about 17
    // hours. The length is computed only when all fields parsed, and since children pass through
    // here too, an overlong child is reported at its own path and its parents skip the check.
    if (ok && node.Length() > 600.f) {
        context.Error("the recipe is longer than 10 minutes");
        ok = false;
    }
    return ok;
}

}  // namespace engine
