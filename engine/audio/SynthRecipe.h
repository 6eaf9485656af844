#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class LoadContext;

// The small language every clip of the game is written in (content/sounds/*.json). A recipe is one node;
// a node is an object with exactly one source key and optional shaping keys:
//
//   sources   "tone":     {"wave": "sine|square|saw|triangle", "freq": 440, "to": 220, "duration": 0.5,
//                          "partials": [1, 2.7, [5.4, 0.3]], "vibrato": [rate, depth], "detune": cents}
//             "noise":    {"color": "white|pink|brown", "duration": 0.1}
//             "voice":    {"pitch": 140, "to": 110, "vowels": ["a", "o"], "syllables": 3, "duration": 1.2,
//                          "melody": [0, 3, 5], "breath": 0.1, "gap": 0.2}        formant-filtered pulses
//             "pattern":  {"root": 55, "notes": [0, 3, 7], "step": 0.25, "count": 32, "order": "random|cycle|up",
//                          "wave": "saw", "noteLength": 0.2, "octaves": 1, "rest": 0.2, "noteEnv": {...},
//                          "holds": [1, 2], "accents": [1, 0.5]}
//                          a note may be a chord ([0, 3, 7], sounding together) or null (a rest); "holds"
//                          multiply noteLength and "accents" the gain, step by step (both cycle)
//             "layer":    [node, ...]     children played together (each at its own "at")
//             "sequence": [node, ...]     children one after another ("at" adds a gap)
//             "silence":  seconds
//   shaping   "at" (start offset in the parent), "gain", "env" (ADSR object or [[t, level], ...]),
//             "filter": {"type": "lowpass|highpass|bandpass", "freq": 800, "to": 300, "q": 0.7},
//             "drive" (soft clipping), "tremolo": [rate, depth],
//             "repeat": {"count": 3, "interval": 0.15, "jitter": 0.02, "gainJitter": 0.2, "pitchJitter": 0.05}
//
// Unknown keys are load errors, so a typo never silently changes a sound.
enum class Wave { Sine, Square, Saw, Triangle };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class PatternOrder { Random, Cycle, Up };

struct Envelope {
    bool points = false;  // piecewise linear through `curve` instead of ADSR
    float attack = 0.005f, hold = 0.f, decay = 0.f, sustain = 1.f, release = 0.01f;
    std::vector<std::pair<float, float>> curve;  // (seconds, level)
    float LevelAt(float t, float duration) const;
};

struct FilterSpec {
    FilterType type = FilterType::None;
    float freq = 1000.f;
    float to = -1.f;  // sweep end; negative for a fixed cutoff
    float q = 0.707f;
};

struct RepeatSpec {
    int count = 1;
    float interval = 0.f, jitter = 0.f, gainJitter = 0.f, pitchJitter = 0.f;
};

struct Partial {
    float ratio = 1.f, amplitude = 1.f;
};

struct SynthNode {
    enum class Kind { Tone, Noise, Voice, Pattern, Layer, Sequence, Silence };
    Kind kind = Kind::Silence;

    // Shaping, any node.
    float at = 0.f;
    float gain = 1.f;
    bool hasEnv = false;
    Envelope env;
    FilterSpec filter;
    float drive = 0.f;
    float tremoloRate = 0.f, tremoloDepth = 0.f;
    RepeatSpec repeat;

    // Sources.
    float duration = 0.f;  // tone, noise, voice, silence
    Wave wave = Wave::Sine;
    float freq = 440.f, freqTo = -1.f;
    std::vector<Partial> partials;
    float vibratoRate = 0.f, vibratoDepth = 0.f;
    float detuneCents = 0.f;
    NoiseColor color = NoiseColor::White;
    std::vector<std::string> vowels;
    int syllables = 1;
    std::vector<float> melody;  // semitones per syllable
    float breath = 0.05f;
    float gap = 0.15f;  // fraction of a syllable left silent
    // Pattern: per entry the semitones above freq (the root) that sound together; empty for a rest.
    std::vector<std::vector<float>> notes;
    std::vector<float> holds, accents;  // pattern, per step, cycled
    float step = 0.25f;
    int count = 8;
    PatternOrder order = PatternOrder::Random;
    float noteLength = 0.2f;
    int octaves = 0;
    float rest = 0.f;  // chance a step stays silent
    Envelope noteEnv;
    std::vector<SynthNode> children;

    // Seconds from the node's own start to the end of its last repetition (without `at`).
    float Length() const;
    float BodyLength() const;  // one repetition
};

// "[3]": the field path of a list entry.
std::string ListIndex(size_t index);

// Reads a node; problems go to `context` at the current field path. Returns false on any error.
bool ParseSynthNode(const nlohmann::json& json, SynthNode& out, LoadContext& context);

}  // namespace engine
