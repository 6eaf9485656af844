// What the recipe language offers for writing music: chords, written rests, held notes, accents, and
// clips that loop on their own through a cross-faded seam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"

using namespace engine;

namespace {

constexpr int kRate = 16000;

const AudioClip& Clip(SoundBank& bank, const std::string& recipe, const std::string& extra = "") {
    std::vector<std::string> errors;
    const std::string text = R"({"clips": {"c": {"sampleRate": 16000, )" + extra + R"("recipe": )" + recipe + "}}}";
    EXPECT_TRUE(bank.LoadText(text, "score.json", errors)) << (errors.empty() ? "" : errors.front());
    static AudioClip empty;
    const MusicClipDef* clip = bank.FindClip("c");
    return clip ? bank.MusicClip(*clip) : empty;
}

float Rms(const AudioClip& clip, float from, float to) {
    const size_t a = static_cast<size_t>(from * kRate), b = std::min(clip.samples.size(), static_cast<size_t>(to * kRate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += std::pow(clip.samples[i] / 32767.0, 2.0);
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.f;
}

// The strength of one frequency over a stretch (Goertzel), relative to the stretch's level.
float Strength(const AudioClip& clip, float from, float to, float freq) {
    const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    const double w = 2.0 * M_PI * freq / kRate, k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = a; i < b; ++i) {
        const double s = clip.samples[i] / 32767.0 + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return static_cast<float>(std::sqrt(power) / static_cast<double>(b - a));
}

TEST(SynthScore, ChordsRestsHoldsAndAccentsPlayAsWritten) {
    // Four steps of half a second: a fifth (220 + 330 Hz), a rest, a held octave, a soft note.
    SoundBank bank;
    const AudioClip& clip = Clip(bank, R"({"pattern": {"root": 220, "notes": [[0, 7.02], null, 12, 0], "step": 0.5,
        "count": 4, "order": "cycle", "wave": "sine", "noteLength": 0.4, "holds": [1, 1, 2.2, 1], "accents": [1, 1, 1, 0.25],
        "noteEnv": {"attack": 0.01, "sustain": 1, "release": 0.02}}})");
    // It ends where its last sound does: the soft note at 1.5 s + 0.4 s, just after the held octave.
    ASSERT_NEAR(clip.length(), 1.9f, 0.01f);
    // The chord: both voices, neither louder than the other by much.
    const float root = Strength(clip, 0.05f, 0.35f, 220.f), fifth = Strength(clip, 0.05f, 0.35f, 330.f);
    EXPECT_GT(root, 0.1f);
    EXPECT_NEAR(fifth / root, 1.f, 0.2f);
    EXPECT_LT(Strength(clip, 0.05f, 0.35f, 440.f), 0.05f * root);
    // The rest is silent.
    EXPECT_LT(Rms(clip, 0.5f, 0.95f), 0.001f);
    // The held octave still sounds 0.8 s after it began, under the soft note that follows it.
    EXPECT_GT(Strength(clip, 1.05f, 1.85f, 440.f), 0.1f);
    EXPECT_GT(Strength(clip, 1.55f, 1.85f, 440.f), 0.5f * Strength(clip, 1.05f, 1.35f, 440.f));
    // The accent: the last note a quarter of the chord's level (the chord's voices share it by power).
    const float chordLevel = std::hypot(root, fifth);
    EXPECT_NEAR(Strength(clip, 1.55f, 1.85f, 220.f) / chordLevel, 0.25f, 0.05f);
}

TEST(SynthScore, ASeamFoldsTheTailOverTheStartSoTheLoopNeverJumps) {
    // 101.3 Hz never fits a whole number of cycles in the 2 s loop: a plain cut would jump.
    SoundBank bank;
    const AudioClip& clip = Clip(bank, R"({"tone": {"freq": 101.3, "duration": 2.5}, "env": {"attack": 0.005, "sustain": 1, "release": 0.005}})",
                                 R"("seam": 0.5, )");
    EXPECT_NEAR(clip.length(), 2.f, 0.01f) << "the seam's seconds are folded away";
    EXPECT_EQ(bank.MusicClipShape(*bank.FindClip("c")).frames, clip.samples.size());
    int biggestStep = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i)
        biggestStep = std::max(biggestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
    EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), biggestStep);
}

TEST(SynthScore, ASeamKeepsTheLevelOfMusicThatDiffersAcrossIt) {
    // Noise: the tail and the start have nothing in common, as music running on past its loop point.
    // A linear cross-fade would sag 3 dB in the middle of the seam; the seam keeps the level.
    SoundBank bank;
    const AudioClip& clip = Clip(bank, R"({"noise": {"color": "pink", "duration": 4.5}, "env": {"attack": 0.005, "sustain": 1, "release": 0.005}})",
                                 R"("seam": 0.5, )");
    const float middleOfSeam = Rms(clip, 0.15f, 0.35f), body = Rms(clip, 1.f, 3.f);
    EXPECT_GT(middleOfSeam, 0.88f * body);
    EXPECT_LT(middleOfSeam, 1.12f * body);
}

TEST(SynthScore, BadNotesAndSeamsAreLoadErrorsNamingTheField) {
    struct Case {
        const char* what;
        const char* clip;
        const char* field;
    };
    const Case cases[] = {
        {"a word for a note", R"("recipe": {"pattern": {"notes": [0, "C"]}})", "field 'recipe.pattern.notes'"},
        {"an empty chord", R"("recipe": {"pattern": {"notes": [0, []]}})", "field 'recipe.pattern.notes'"},
        {"a chord note out of range", R"("recipe": {"pattern": {"notes": [[0, 60]]}})", "field 'recipe.pattern.notes'"},
        {"a hold of nothing", R"("recipe": {"pattern": {"holds": [0]}})", "field 'recipe.pattern.holds'"},
        {"an accent that is a word", R"("recipe": {"pattern": {"accents": ["loud"]}})", "field 'recipe.pattern.accents'"},
        {"a negative seam", R"("seam": -1, "recipe": {"silence": 1})", "field 'seam'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundBank bank;
        std::vector<std::string> errors;
        EXPECT_FALSE(bank.LoadText(std::string(R"({"clips": {"c": {)") + c.clip + "}}}", "sounds/score.json", errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.field), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("sounds/score.json: object 'c'"), std::string::npos) << errors.front();
    }
}

}  // namespace
