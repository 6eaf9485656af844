/*
 * Loads the game's real sound definitions and renders them to samples, then judges those samples
 * by level, peak, length and seam rather than against stored audio. The fixture loads the sounds
 * folder afresh for each of its tests, and those tests stop at once if the load failed. The
 * remaining tests build their own banks from the sounds folder, inline JSON or temporary files,
 * and cover repeatable rendering, rejected recipes and a folder with one bad file. Throughout, a
 * group definition is handed back to the same bank that returned it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/serialize/ContentFolder.h"

using namespace engine;

namespace {

struct ClipStats {
    float rms = 0.f, peak = 0.f;
};

ClipStats Measure(const AudioClip& clip) {
    ClipStats stats;
    double sum = 0.0;
    for (int16_t s : clip.samples) {
        // Full scale is 32767, so a sample of -32768 comes out just above 1 and would fail the
        // test that requires a peak of at most 1.
        const float v = static_cast<float>(s) / 32767.f;
        sum += static_cast<double>(v) * v;
        stats.peak = std::max(stats.peak, std::fabs(v));
    }
    // An empty clip gets level 0 instead of 0/0, so it fails the audibility checks with a readable
    // number rather than NaN.
    stats.rms = clip.samples.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())));
    return stats;
}

class GameBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        ok = bank.LoadFolder(ContentFolder::Path("sounds"), errors);
        // Each load error becomes its own non-fatal failure, so one run lists them all; the tests
        // then stop on the saved result.
        for (const std::string& error : errors) ADD_FAILURE() << error;
    }
    SoundBank bank;
    bool ok = false;
};

TEST_F(GameBankTest, EveryGroupAndClipSynthesisesAudibleSoundOfSaneLength) {
    ASSERT_TRUE(ok);
    ASSERT_FALSE(bank.groups().empty());
    for (const auto& [name, group] : bank.groups()) {
        for (int v = 0; v < group.variations(); ++v) {
            const AudioClip& clip = bank.GroupClip(group, v);
            const ClipStats stats = Measure(clip);
            SCOPED_TRACE(name + " variation " + std::to_string(v));
            // A one-shot may last 0.02 to 20 seconds and a loop 1 to 40, so a new sound outside
            // its range needs these limits changed as well.
            EXPECT_GE(clip.length(), group.loop ? 1.f : 0.02f);
            EXPECT_LE(clip.length(), group.loop ? 40.f : 20.f) << "an ambient bed runs half a minute before it repeats";
            EXPECT_GT(stats.rms, 0.02f) << "too quiet to hear";
            EXPECT_GT(stats.peak, 0.5f);
            EXPECT_LE(stats.peak, 1.f);
            // The frame count comes from the shape query and the sample count from the rendered
            // clip. Their equality also means one sample per frame.
            EXPECT_EQ(bank.GroupClipShape(group, v).frames, clip.samples.size()) << "the silent backend's length";
        }
    }
    for (const auto& [name, clip] : bank.clips()) {
        const AudioClip& audio = bank.MusicClip(clip);
        SCOPED_TRACE("music " + name);
        EXPECT_GE(audio.length(), 5.f);
        EXPECT_LE(audio.length(), 60.f);
        EXPECT_GT(Measure(audio).rms, 0.02f);
        EXPECT_EQ(bank.MusicClipShape(clip).frames, audio.samples.size());
    }
    // Memory: every clip of the game synthesised at once stays modest.
    std::printf("[ bank     ] %zu clips, %.1f MB at %d Hz\n", bank.cachedClips(), bank.cachedBytes() / 1048576.0,
                bank.sampleRate());
    // Read only after both loops have requested each variation and music clip, since the figure
    // covers what the bank has cached so far. The limit is 32 MB, in the same 1048576-byte units
    // as the printed line.
    EXPECT_LT(bank.cachedBytes(), 32u * 1024u * 1024u);
}

TEST_F(GameBankTest, HoldsEveryNameTheGamePlays) {
    ASSERT_TRUE(ok);
    const char* groups[] = {
        "grass_step", "hardSurface_step", "stones_step", "grab_item", "player_scream", "put_map", "put_rope",
        "open_window", "use_insulating_tape", "break_cristal", "cut_wire", "break_floor", "grant_access",
        "deny_access", "machine_coin", "machine_gun", "machine_button", "torque_compuerta", "hit_compuerta",
        "use_oil", "fill_combustible", "check_bin", "use_lever", "kart_break_wood", "drag_wood", "remove_nail",
        "fall_wood", "van_music", "slingshot", "paintshoot", "painthit", "zov_talk", "zov_rude_talk", "zov_laugh",
        "zov_rude_laugh", "zov_singing", "zov_snore", "zov_talk_sleep", "zov_talk_awake", "zov_look", "zov_pain", "attack",
        "hit_strong", "click_button", "click_switch", "hints_notification"};
    // These are non-fatal checks, so a single run reports each missing name instead of stopping at
    // the first.
    for (const char* name : groups) EXPECT_NE(bank.FindGroup(name), nullptr) << name;
    for (const char* name : {"Menu", "Game", "Chase"}) EXPECT_NE(bank.FindPlaylist(name), nullptr) << name;
    ASSERT_NE(bank.FindBus("ZOV"), nullptr);
    // Everything the enemy says goes through his bus, so stopping it silences him.
    for (const auto& [name, group] : bank.groups())
        if (name.rfind("zov_", 0) == 0) {
            // Searching backwards from position 0 can match only at the very start, so the
            // condition above is a prefix test: "zov_look" passes, while a name with "zov_"
            // further in does not.
            EXPECT_EQ(group.bus, "ZOV") << name;
        }
    // This group lacks the "zov_" prefix, so the loop above passes over it and its bus has to be
    // checked separately.
    EXPECT_EQ(bank.FindGroup("attack")->bus, "ZOV");
    EXPECT_TRUE(bank.FindGroup("grass_step")->spatial);
    EXPECT_FALSE(bank.FindGroup("click_button")->spatial);
}

TEST_F(GameBankTest, LoopingGroupsJoinWithoutAClick) {
    ASSERT_TRUE(ok);
    int loops = 0;
    for (const auto& [name, group] : bank.groups()) {
        if (!group.loop) continue;
        ++loops;
        const AudioClip& clip = bank.GroupClip(group, 0);
        // Guards the front and back reads below, and gives the biggest step enough neighbouring
        // pairs to mean something.
        ASSERT_GT(clip.samples.size(), 100u) << name;
        // The jump from the last sample back to the first is no bigger than the steps inside the clip.
        int biggestStep = 0;
        // Samples are 16-bit but their difference is computed as int, so even a jump from -32768
        // to 32767 (65535) does not overflow.
        for (size_t i = 1; i < clip.samples.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
        EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), biggestStep) << name;
    }
    // Without a minimum count, a bank whose groups had all lost their loop flag would skip the
    // whole body and still pass.
    EXPECT_GE(loops, 5);
}

TEST(SynthesisTest, LoopSeamKeepsItsLevel) {
    // A steady 100 Hz hum looping each second: across the seam it stays as loud as anywhere else.
    SoundBank bank;
    std::vector<std::string> errors;
    ASSERT_TRUE(bank.LoadText(R"({"groups": {"hum": {"loop": true, "recipe": {"tone": {"freq": 100, "duration": 1}}}}})",
                              "hum.json", errors));
    const AudioClip& clip = bank.GroupClip(*bank.FindGroup("hum"), 0);
    // Whole samples per millisecond, with any fraction dropped: a rate of 22050 gives 22.
    const size_t ms = static_cast<size_t>(clip.sampleRate / 1000), size = clip.samples.size();
    // Mean absolute level over a window. The index wraps at the clip's end, so a window may start
    // before the seam and finish after it, just as looped playback would.
    auto level = [&](size_t from, size_t count) {
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i) sum += std::fabs(clip.samples[(from + i) % size] / 32767.0);
        return sum / static_cast<double>(count);
    };
    // The first window takes 10 ms on each side of the seam, and the second 100 ms from the
    // middle. At 100 Hz that is about two and ten full cycles, so both averages cover whole waves
    // and can be compared; the seam may lose at most a tenth.
    EXPECT_GT(level(size - 10 * ms, 20 * ms), 0.9 * level(size / 2, 100 * ms));
}

TEST(SynthesisTest, SameRecipeSameSamplesAndVariationsDiffer) {
    SoundBank a, b;
    std::vector<std::string> errors;
    ASSERT_TRUE(a.LoadFolder(ContentFolder::Path("sounds"), errors));
    ASSERT_TRUE(b.LoadFolder(ContentFolder::Path("sounds"), errors));
    const SoundGroupDef& step = *a.FindGroup("grass_step");
    // Rendered in a different order in the second bank: the result does not depend on it.
    b.GroupClip(*b.FindGroup("zov_laugh"), 1);
    EXPECT_EQ(a.GroupClip(step, 2).samples, b.GroupClip(*b.FindGroup("grass_step"), 2).samples);
    EXPECT_NE(a.GroupClip(step, 0).samples, a.GroupClip(step, 1).samples);
    // This clip is the last one rendered in the first bank but was the first in the second, so
    // equality here rules out state carried over from earlier renders.
    EXPECT_EQ(a.GroupClip(*a.FindGroup("zov_laugh"), 1).samples, b.GroupClip(*b.FindGroup("zov_laugh"), 1).samples);
}

struct BadRecipe {
    const char* what;
    const char* text;
    // A substring looked for in each reported error. Cases that spell out the "sounds/bad.json"
    // prefix pin the file name too; the others check only the entry, field or message.
    const char* expected;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsALoadErrorNamingFileEntryAndField) {
    const BadRecipe& c = GetParam();
    SoundBank bank;
    std::vector<std::string> errors;
    const bool loaded = bank.LoadText(c.text, "sounds/bad.json", errors);
    // Runs even when loading has already failed, and adds to the same error list. A case passes if
    // either stage refuses it, so a check can move between the two without breaking this test.
    const bool valid = bank.Validate(errors);
    EXPECT_FALSE(loaded && valid) << c.what;
    // Fatal, because the last message reads the first error.
    ASSERT_FALSE(errors.empty()) << c.what;
    bool found = false;
    for (const std::string& error : errors) found |= error.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": got " << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"text for a number", R"({"groups": {"g": {"recipe": {"tone": {"freq": "high", "duration": 1}}}}})",
                  "sounds/bad.json: object 'g', field 'recipe.tone.freq': expected a number"},
        BadRecipe{"misspelt field", R"({"groups": {"g": {"recipe": {"noise": {"duration": 1, "colour": "pink"}}}}})",
                  "object 'g', field 'recipe.noise.colour': unknown field"},
        BadRecipe{"no duration", R"({"groups": {"g": {"recipe": {"tone": {"freq": 100}}}}})",
                  "field 'recipe.tone.duration': missing"},
        BadRecipe{"two sources", R"({"groups": {"g": {"recipe": {"tone": {"duration": 1}, "noise": {"duration": 1}}}}})",
                  "field 'recipe': a node has exactly one of"},
        BadRecipe{"deep in a layer", R"({"groups": {"g": {"recipe": {"layer": [{"noise": {"duration": 0.1}},
                  {"voice": {"duration": 1, "vowels": ["x"]}}]}}}})",
                  "field 'recipe.layer[1].voice.vowels'"},
        BadRecipe{"out of range", R"({"groups": {"g": {"recipe": {"tone": {"duration": 1}, "filter": {"freq": 90000}}}}})",
                  "field 'recipe.filter.freq'"},
        BadRecipe{"bad spatial mode", R"({"groups": {"g": {"spatial": "4d", "recipe": {"silence": 1}}}})", "field 'spatial'"},
        BadRecipe{"no recipe", R"({"groups": {"g": {"volume": 0.5}}})", "object 'g': a sound group needs a recipe"},
        BadRecipe{"undeclared bus", R"({"groups": {"g": {"bus": "NOPE", "recipe": {"silence": 1}}}})",
                  "object 'g', field 'bus': no bus \"NOPE\""},
        BadRecipe{"playlist of a missing clip", R"({"playlists": {"P": {"clips": ["ghost"]}}})",
                  "object 'P', field 'clips': no music clip \"ghost\""},
        BadRecipe{"broken JSON", R"({"groups": {"g": )", "sounds/bad.json: line 1"}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) {
        // Test names may hold only letters, digits and underscores, so "text for a number" becomes
        // "text_for_a_number". Descriptions must still differ after this replacement, since names
        // within a suite have to be unique.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(SoundFolderTest, ManagerLogsTheBadFileAndKeepsTheGoodOnes) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("morlatch_sounds_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the bank reads it.
    std::ofstream(folder / "good.json") << R"({"groups": {"ok": {"recipe": {"tone": {"duration": 0.2}}}}})";
    std::ofstream(folder / "worse.json") << R"({"groups": {"broken": {"recipe": {"tone": {"wave": "hum", "duration": 1}}}}})";

    LogCapture log;
    AudioManager audio(std::make_unique<NullAudioBackend>());
    std::vector<std::string> errors;
    EXPECT_FALSE(audio.LoadBank(folder.string(), &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("worse.json: object 'broken', field 'recipe.tone.wave'"), std::string::npos) << errors[0];
    EXPECT_TRUE(log.Contains(LogLevel::Error, "field 'recipe.tone.wave'"));
    // The load returned false, yet the group from the good file plays: one bad file does not
    // discard its neighbours.
    EXPECT_TRUE(audio.PlaySound("ok").soundPlayed);
    EXPECT_FALSE(audio.PlaySound("broken").soundPlayed);
    fs::remove_all(folder);
}

}  // namespace
