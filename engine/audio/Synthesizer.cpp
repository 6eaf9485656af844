/*
 * Turns a recipe tree into mono samples by depth-first recursion, where a child's finished buffer
 * is added into its parent's. Render enters at the root: Node lays out the repetitions, Body makes
 * the sound of one repetition or recurses into the children, Shape then processes that buffer in
 * place, and MixInto adds it to the result. One random stream runs through the whole tree, so the
 * number and order of draws decide how everything rendered later sounds. Looping and levelling are
 * separate steps on finished samples; MakeSeamless can change the peak, so a clip that needs an
 * exact one is normalized after it.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthRandom.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530718f;
using Buffer = std::vector<float>;

// Rounds to the nearest sample and treats negative times as 0: 0.1 s at 22050 Hz gives 2205.
size_t Samples(float seconds, int rate) { return static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(rate) + 0.5f); }

// Adds rather than overwrites, and never grows `out`: whatever reaches past its end is cut off, so
// callers size the buffer first.
void MixInto(Buffer& out, const Buffer& in, size_t offset, float gain = 1.f) {
    if (offset >= out.size()) return;
    const size_t n = std::min(in.size(), out.size() - offset);
    for (size_t i = 0; i < n; ++i) out[offset + i] += in[i] * gain;
}

// Band-limited correction for the saw and square jumps (polyBLEP), so high notes do not fizz at 22 kHz.
float PolyBlep(float t, float dt) {
    // `t` is the phase in cycles and `dt` the phase step per sample, so only the sample on either
    // side of the jump is changed. Right after the wrap the correction runs from -1 up to 0, right
    // before it from 0 up to 1. A saw at phase 0 thus gives -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// Expects `phase` within 0..1; callers wrap it after each step.
float Oscillate(Wave wave, float phase, float dt) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Saw: return 2.f * phase - 1.f - PolyBlep(phase, dt);
        // A square jumps twice per cycle, up at phase 0 and down at 0.5. The second correction is
        // therefore looked up half a cycle away and subtracted.
        case Wave::Square: {
            float v = phase < 0.5f ? 1.f : -1.f;
            v += PolyBlep(phase, dt);
            float shifted = phase + 0.5f;
            if (shifted >= 1.f) shifted -= 1.f;
            return v - PolyBlep(shifted, dt);
        }
        // Starts at 1, reaches -1 at phase 0.5 and has corners but no jumps, so it goes without
        // the correction.
        case Wave::Triangle: return 4.f * std::fabs(phase - 0.5f) - 1.f;
    }
    return 0.f;
}

// RBJ biquad; coefficients refreshed every few samples while the cutoff sweeps.
struct Biquad {
    // The defaults pass the input through unchanged. x1..y2 are the last two inputs and outputs;
    // Set leaves them alone, so the cutoff can move in mid-signal without restarting the filter.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(FilterType type, float freq, float q, int rate) {
        // Keeps the cutoff below half the sample rate, where the formulas stop making sense: at
        // 22050 Hz the ceiling is 9922.5 Hz.
        freq = std::clamp(freq, 10.f, 0.45f * static_cast<float>(rate));
        const float w = kTwoPi * freq / static_cast<float>(rate);
        const float cw = std::cos(w), alpha = std::sin(w) / (2.f * q);
        float n0, n1, n2;
        switch (type) {
            case FilterType::HighPass: n0 = (1 + cw) / 2; n1 = -(1 + cw); n2 = (1 + cw) / 2; break;
            case FilterType::BandPass: n0 = alpha; n1 = 0; n2 = -alpha; break;
            default: n0 = (1 - cw) / 2; n1 = 1 - cw; n2 = (1 - cw) / 2; break;
        }
        const float a0 = 1 + alpha;
        // Dividing by a0 here, once per refresh, spares Process a division per sample.
        b0 = n0 / a0; b1 = n1 / a0; b2 = n2 / a0; a1 = -2 * cw / a0; a2 = (1 - alpha) / a0;
    }
    float Process(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

// A `to` of 0 or less means no sweep, which covers the -1 default. Otherwise `from` must be
// positive too, as the ratio is raised to a power. 440 to 220 at progress 0.5 gives about 311 Hz,
// not 330.
float Sweep(float from, float to, float progress) {
    if (to <= 0.f || to == from) return from;
    return from * std::pow(to / from, std::clamp(progress, 0.f, 1.f));  // exponential: even in pitch
}

// Centre frequencies in Hz and the matching levels; Voice blends two of these entry by entry.
struct Formants {
    float f[3];
    float a[3];
};

Formants VowelFormants(const std::string& vowel) {
    // Only the first letter counts, and an empty name or an unlisted letter gets the values of
    // 'a'.
    switch (vowel.empty() ? 'a' : vowel[0]) {
        case 'e': return {{530, 1840, 2480}, {1.f, 0.45f, 0.25f}};
        case 'i': return {{300, 2250, 3000}, {1.f, 0.35f, 0.25f}};
        case 'o': return {{570, 840, 2410}, {1.f, 0.6f, 0.15f}};
        case 'u': return {{320, 800, 2240}, {1.f, 0.3f, 0.08f}};
        case 'm': return {{260, 1500, 2500}, {1.f, 0.08f, 0.03f}};
        default: return {{760, 1150, 2500}, {1.f, 0.55f, 0.25f}};
    }
}

class Renderer {
public:
    Renderer(int rate, uint64_t seed) : rate_(rate), random_(seed) {}

    // One node with its repetitions, from its own start (its `at` is the parent's business).
    Buffer Node(const SynthNode& node, float pitch) {
        // The extra sample makes room for rounding: offset and body length are rounded separately,
        // and their sum can come out one higher than the rounded total. RenderedSamples counts on
        // this exact size.
        Buffer out(Samples(node.Length(), rate_) + 1, 0.f);
        for (int r = 0; r < node.repeat.count; ++r) {
            float offset = static_cast<float>(r) * node.repeat.interval;
            float repPitch = pitch, repGain = 1.f;
            // A node that plays once takes no draws here. With repetitions, three are taken each
            // time even if the jitters are 0, so tuning a jitter does not shift the random numbers
            // used further on.
            if (node.repeat.count > 1) {
                offset += node.repeat.jitter * random_.value();
                repPitch *= 1.f + node.repeat.pitchJitter * random_.Bipolar();
                repGain = 1.f - node.repeat.gainJitter * random_.value();
            }
            // Rendered anew for each repetition instead of copied, so noise and starting phases
            // differ from one to the next.
            Buffer body = Body(node, repPitch);
            Shape(node, body);
            MixInto(out, body, Samples(offset, rate_), repGain);
        }
        return out;
    }

private:
    Buffer Body(const SynthNode& node, float pitch) {
        switch (node.kind) {
            case SynthNode::Kind::Tone: return Tone(node, pitch);
            case SynthNode::Kind::Noise: return Noise(node);
            case SynthNode::Kind::Voice: return Voice(node, pitch);
            case SynthNode::Kind::Pattern: return Pattern(node, pitch);
            case SynthNode::Kind::Layer: {
                Buffer out(Samples(node.BodyLength(), rate_) + 1, 0.f);
                // `pitch` is handed down unchanged, so a repetition's pitch jitter on a layer
                // moves all its children together.
                for (const SynthNode& child : node.children) MixInto(out, Node(child, pitch), Samples(child.at, rate_));
                return out;
            }
            case SynthNode::Kind::Sequence: {
                Buffer out(Samples(node.BodyLength(), rate_) + 1, 0.f);
                // Kept in seconds and rounded only when mixing, so rounding errors do not add up
                // along a long sequence. Children of 0.5 s and 0.2 s, the second with "at" 0.1,
                // start at 0 and 0.6.
                float cursor = 0.f;
                for (const SynthNode& child : node.children) {
                    cursor += child.at;
                    MixInto(out, Node(child, pitch), Samples(cursor, rate_));
                    cursor += child.Length();
                }
                return out;
            }
            case SynthNode::Kind::Silence: return Buffer(Samples(node.duration, rate_), 0.f);
        }
        return {};
    }

    // Envelope, filter, drive, tremolo and gain: the shaping every node may carry.
    void Shape(const SynthNode& node, Buffer& samples) {
        // The order matters: the envelope comes before the drive, so quiet parts distort less than
        // loud ones, and the gain comes last, so it changes the level without changing the
        // distortion.
        const float dt = 1.f / static_cast<float>(rate_);
        const float length = static_cast<float>(samples.size()) * dt;
        if (node.filter.type != FilterType::None) {
            Biquad biquad;
            for (size_t i = 0; i < samples.size(); ++i) {
                // Sample 0 always passes this test, so the coefficients are set before the first
                // Process call.
                if (i % 32 == 0)
                    biquad.Set(node.filter.type,
                               Sweep(node.filter.freq, node.filter.to, static_cast<float>(i) * dt / std::max(length, dt)),
                               node.filter.q, rate_);
                samples[i] = biquad.Process(samples[i]);
            }
        }
        // Containers without an envelope are left alone, as their children have already been
        // through Shape with a fade of their own.
        const bool source = node.kind == SynthNode::Kind::Tone || node.kind == SynthNode::Kind::Noise ||
                            node.kind == SynthNode::Kind::Voice;
        if (node.hasEnv || source) {
            Envelope clickFree;  // sources without an envelope still start and stop without a click
            const Envelope& env = node.hasEnv ? node.env : clickFree;
            // Exact at every 8th sample, straight lines between: the envelope's corners are far coarser.
            constexpr size_t kStride = 8;
            float from = env.LevelAt(0.f, length);
            for (size_t block = 0; block < samples.size(); block += kStride) {
                const size_t end = std::min(samples.size(), block + kStride);
                // Taken at the full stride even when the last block is shorter, so the slope stays
                // right: with 20 samples the last block covers 16 to 19 but heads for the level at
                // 24.
                const float to = env.LevelAt(static_cast<float>(block + kStride) * dt, length);
                for (size_t i = block; i < end; ++i)
                    samples[i] *= from + (to - from) * static_cast<float>(i - block) / static_cast<float>(kStride);
                from = to;
            }
        }
        if (node.drive > 0.f) {
            // Scaled so that an input of 1 still comes out as 1 while lower levels are pushed up:
            // with drive 1, 0.5 becomes tanh(1) / tanh(2), about 0.79.
            const float norm = 1.f / std::tanh(1.f + node.drive);
            for (float& s : samples) s = std::tanh(s * (1.f + node.drive)) * norm;
        }
        if (node.tremoloDepth > 0.f) {
            // A rotating phasor instead of a sine per sample, re-anchored every block against drift.
            const float w = kTwoPi * node.tremoloRate * dt;
            const float cw = std::cos(w), sw = std::sin(w);
            float c = 1.f, sn = 0.f;
            for (size_t i = 0; i < samples.size(); ++i) {
                if (i % 4096 == 0) {
                    const float angle = w * static_cast<float>(i);
                    c = std::cos(angle);
                    sn = std::sin(angle);
                }
                // Only ever turns the level down: depth 0.4 swings between 0.6 and 1, starting at
                // 0.8.
                samples[i] *= 1.f - node.tremoloDepth * (0.5f + 0.5f * sn);
                // Held in a temporary because the next line still needs the old `c`.
                const float next = c * cw - sn * sw;
                sn = sn * cw + c * sw;
                c = next;
            }
        }
        if (node.gain != 1.f)
            for (float& s : samples) s *= node.gain;
    }

    Buffer Tone(const SynthNode& node, float pitch) {
        const size_t n = Samples(node.duration, rate_);
        Buffer out(n, 0.f);
        std::vector<Partial> partials = node.partials;
        if (partials.empty()) partials.push_back({1.f, 1.f});
        // Amplitudes are divided by their sum, so adding partials does not raise the peak: 1 and
        // 0.5 become 0.667 and 0.333. A sum of 0 or less gives silence and avoids the division.
        float totalAmp = 0.f;
        for (const Partial& p : partials) totalAmp += p.amplitude;
        if (totalAmp <= 0.f) return out;
        // Detuning adds a second copy, raised by the given cents, with each copy at half level. 10
        // cents on 440 Hz gives about 442.5 Hz, and the two beat roughly 2.5 times a second.
        const int layers = node.detuneCents > 0.f ? 2 : 1;
        const float detune = std::pow(2.f, node.detuneCents / 1200.f);
        const float dt = 1.f / static_cast<float>(rate_);
        const float nyquist = 0.48f * static_cast<float>(rate_);
        for (int layer = 0; layer < layers; ++layer) {
            const float layerMul = layer == 0 ? 1.f : detune;
            for (const Partial& p : partials) {
                float phase = random_.value();  // free-running oscillators do not all start at zero
                const float amp = p.amplitude / totalAmp / static_cast<float>(layers);
                const float base = pitch * p.ratio * layerMul;
                const bool steady = node.freqTo <= 0.f && node.vibratoDepth <= 0.f;
                float step = node.freq * base * dt;
                for (size_t i = 0; i < n; ++i) {
                    if (!steady && i % 16 == 0) {  // sweeps and vibrato move slowly against the sample rate
                        const float t = static_cast<float>(i) * dt;
                        float f = Sweep(node.freq, node.freqTo, t / node.duration) * base;
                        if (node.vibratoDepth > 0.f) f *= 1.f + node.vibratoDepth * std::sin(kTwoPi * node.vibratoRate * t);
                        step = f * dt;
                    }
                    // Leaves out partials too high for the sample rate, which would fold back as
                    // false tones. It skips the sample instead of ending the loop, since a falling
                    // sweep can bring the partial back into range.
                    if (step * static_cast<float>(rate_) >= nyquist) continue;
                    out[i] += amp * Oscillate(node.wave, phase, step);
                    phase += step;
                    if (phase >= 1.f) phase -= std::floor(phase);
                }
            }
        }
        return out;
    }

    Buffer Noise(const SynthNode& node) {
        const size_t n = Samples(node.duration, rate_);
        Buffer out(n);
        float b0 = 0, b1 = 0, b2 = 0, brown = 0;
        for (size_t i = 0; i < n; ++i) {
            // Drawn once per sample whatever the colour, so changing the colour leaves later draws
            // as they were.
            const float white = random_.Bipolar();
            switch (node.color) {
                case NoiseColor::White: out[i] = white; break;
                case NoiseColor::Pink:  // Paul Kellet's economical pink filter
                    b0 = 0.99765f * b0 + white * 0.0990460f;
                    b1 = 0.96300f * b1 + white * 0.2965164f;
                    b2 = 0.57000f * b2 + white * 1.0526913f;
                    out[i] = (b0 + b1 + b2 + white * 0.1848f) * 0.25f;
                    break;
                case NoiseColor::Brown:
                    // A leaky sum: each step adds 2% of the new value, and dividing by 1.02 keeps
                    // the result within the range of its input instead of wandering off.
                    brown = (brown + 0.02f * white) / 1.02f;
                    out[i] = brown * 3.5f;
                    break;
            }
        }
        return out;
    }

    // Pulses shaped by three formant band-passes: a voice saying vowels, one hump per syllable.
    Buffer Voice(const SynthNode& node, float pitch) {
        const size_t n = Samples(node.duration, rate_);
        Buffer out(n, 0.f);
        const float dt = 1.f / static_cast<float>(rate_);
        // Needs at least one syllable, and the lookups below need at least one vowel.
        const float syllable = node.duration / static_cast<float>(node.syllables);
        Biquad formant[3];
        float phase = 0.f;
        float jitter = 1.f;
        Formants current = VowelFormants(node.vowels[0]);
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) * dt;
            // The cap keeps rounding near the end from starting one syllable too many.
            const int s = std::min(node.syllables - 1, static_cast<int>(t / syllable));
            const float local = (t - static_cast<float>(s) * syllable) / syllable;  // 0..1 inside the syllable
            if (i % 64 == 0) {
                // Each syllable glides from the previous vowel to its own over its first 30%; the
                // first has none before it and starts on its own. Vowels "a", "o" over three
                // syllables give a, o, a.
                const Formants from = VowelFormants(node.vowels[static_cast<size_t>(std::max(0, s - 1)) % node.vowels.size()]);
                const Formants to = VowelFormants(node.vowels[static_cast<size_t>(s) % node.vowels.size()]);
                const float blend = s == 0 ? 1.f : std::clamp(local / 0.3f, 0.f, 1.f);
                const float basePitch = Sweep(node.freq, node.freqTo, t / node.duration);
                // Raises the formants for high voices: none up to 150 Hz, 1.15 times at 450 Hz,
                // 1.3 times from 750 Hz. It follows the recipe's base pitch only, so melody,
                // vibrato and pitch scale do not alter the vowel.
                const float lift = 1.f + 0.3f * std::clamp((basePitch - 150.f) / 600.f, 0.f, 1.f);
                for (int k = 0; k < 3; ++k) {
                    current.f[k] = (from.f[k] + (to.f[k] - from.f[k]) * blend) * lift;
                    current.a[k] = from.a[k] + (to.a[k] - from.a[k]) * blend;
                    formant[k].Set(FilterType::BandPass, current.f[k], 6.f + 2.f * static_cast<float>(k), rate_);
                }
                // A new deviation of up to about 1% every 64 samples keeps the pitch from sounding
                // mechanically steady.
                jitter = 1.f + 0.01f * random_.Bipolar();
            }
            float semis = node.melody.empty() ? 0.f : node.melody[static_cast<size_t>(s) % node.melody.size()];
            float f = Sweep(node.freq, node.freqTo, t / node.duration) * std::pow(2.f, semis / 12.f) * pitch * jitter;
            if (node.vibratoDepth > 0.f) f *= 1.f + node.vibratoDepth * std::sin(kTwoPi * node.vibratoRate * t);
            const float step = std::min(f * dt, 0.45f);
            const float source = Oscillate(Wave::Saw, phase, step) * (1.f - node.breath) + random_.Bipolar() * node.breath;
            phase += step;
            phase -= std::floor(phase);
            float voiced = 0.f;
            for (int k = 0; k < 3; ++k) voiced += formant[k].Process(source) * current.a[k];
            // Syllable hump: quick onset, rounded fall, then the gap.
            const float open = 1.f - node.gap;
            float hump = 0.f;
            if (local < open) {
                const float x = local / open;
                // Rises over the first 15% of the open part, then follows a quarter cosine from 1
                // down to 0, so the gap begins without a jump. With gap 0.2 the peak is at 0.12 of
                // the syllable and silence starts at 0.8.
                hump = x < 0.15f ? x / 0.15f : std::cos((x - 0.15f) / 0.85f * 1.5707963f);
            }
            out[i] = voiced * 3.f * hump;
        }
        return out;
    }

    Buffer Pattern(const SynthNode& node, float pitch) {
        Buffer out(Samples(node.BodyLength(), rate_) + 1, 0.f);
        // A copy, because Up sorts it by each entry's first note with rests last: 7, rest, 0, 3
        // becomes 0, 3, 7, rest.
        std::vector<std::vector<float>> notes = node.notes;
        if (node.order == PatternOrder::Up)
            std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
                return !a.empty() && (b.empty() || a.front() < b.front());
            });
        SynthNode note;
        note.kind = SynthNode::Kind::Tone;
        note.wave = node.wave;
        note.duration = node.noteLength;
        note.partials = node.partials;
        // Always set, so Shape uses the pattern's note envelope and not its click-free default.
        note.hasEnv = true;
        note.env = node.noteEnv;
        for (int i = 0; i < node.count; ++i) {
            // A skipped step still takes up its time, and holds and accents are indexed by step,
            // so they stay in place. A `rest` of 0 takes no draw.
            if (node.rest > 0.f && random_.value() < node.rest) continue;
            // Relies on Range excluding its upper bound and on `notes` not being empty.
            const size_t index = node.order == PatternOrder::Random ? static_cast<size_t>(random_.Range(0, static_cast<int>(notes.size())))
                                                                   : static_cast<size_t>(i) % notes.size();
            const int octave = node.octaves > 0 ? random_.Range(0, node.octaves + 1) : 0;
            const std::vector<float>& chord = notes[index];
            if (chord.empty()) continue;  // a written rest
            const size_t step = static_cast<size_t>(i);
            note.duration = node.noteLength * (node.holds.empty() ? 1.f : node.holds[step % node.holds.size()]);
            // A chord sounds as loud as a note: its voices share the level (by power).
            const float accent = node.accents.empty() ? 1.f : node.accents[step % node.accents.size()];
            // Three notes play at 0.577 of the accent each.
            const float gain = accent / std::sqrt(static_cast<float>(chord.size()));
            for (float semitones : chord) {
                // From a root of 55 Hz, 7 semitones plus one octave give about 164.8 Hz.
                note.freq = node.freq * std::pow(2.f, semitones / 12.f + static_cast<float>(octave));
                Buffer rendered = Body(note, pitch);
                Shape(note, rendered);
                // Notes longer than a step overlap the following ones and add up.
                MixInto(out, rendered, Samples(node.step * static_cast<float>(i), rate_), gain);
            }
        }
        return out;
    }

    int rate_;
    SynthRandom random_;
};
}  // namespace

std::vector<float> Synthesizer::Render(const SynthNode& recipe, int sampleRate, uint64_t seed, float pitchScale) {
    Renderer renderer(sampleRate, seed);
    Buffer body = renderer.Node(recipe, pitchScale);
    // The root's start offset is leading silence.
    Buffer out(Samples(recipe.at, sampleRate), 0.f);
    out.insert(out.end(), body.begin(), body.end());
    // Take out any DC (brown noise drifts, formant pulses lean): a 10 Hz one-pole high-pass.
    const float r = 1.f - kTwoPi * 10.f / static_cast<float>(sampleRate);
    float x1 = 0.f, y1 = 0.f;
    // A constant input makes s - x1 zero, so what is left of it shrinks by `r` per sample, about
    // 0.997 at 22050 Hz.
    for (float& s : out) {
        // Must come before the filter: y1 feeds back, so a single NaN would spread to every later
        // sample.
        if (!std::isfinite(s)) s = 0.f;
        const float y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
    return out;
}

// Has to mirror Render: the root offset and the length are rounded separately, plus Node's extra
// sample. 0.1 s and 0.5 s at 22050 Hz give 2205 + 11025 + 1 = 13231.
size_t Synthesizer::RenderedSamples(const SynthNode& recipe, int sampleRate) {
    return Samples(recipe.at, sampleRate) + Samples(recipe.Length(), sampleRate) + 1;
}

// Clips shorter than four overlaps are not folded: 1000 samples with overlap 200 leave 800, with
// overlap 300 they stay 1000.
size_t Synthesizer::SeamlessSamples(size_t samples, size_t overlap) {
    return overlap == 0 || samples < 4 * overlap ? samples : samples - overlap;
}

void Synthesizer::MakeSeamless(std::vector<float>& samples, size_t overlap, bool equalPower) {
    // Asking SeamlessSamples keeps the two in agreement and ensures that `tail` below cannot wrap
    // around.
    if (SeamlessSamples(samples.size(), overlap) == samples.size()) return;
    const size_t tail = samples.size() - overlap;
    // At i = 0 the result is purely samples[tail], the sample that originally followed the last
    // one kept, so the jump back to the start carries straight on. The tail lies beyond the part
    // being written, so working in place is fine.
    for (size_t i = 0; i < overlap; ++i) {
        const float in = static_cast<float>(i) / static_cast<float>(overlap);
        // A quarter turn of sine and cosine, whose squares add up to 1: both are 0.707 halfway,
        // where the linear fade has 0.5.
        const float gainIn = equalPower ? std::sin(in * kTwoPi * 0.25f) : in;
        const float gainOut = equalPower ? std::cos(in * kTwoPi * 0.25f) : 1.f - in;
        samples[i] = samples[i] * gainIn + samples[tail + i] * gainOut;
    }
    samples.resize(tail);
}

void Synthesizer::Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Near-silence is left as it is, which avoids a division by zero and blowing up rounding
    // residue.
    if (loudest < 1e-6f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

}  // namespace engine
