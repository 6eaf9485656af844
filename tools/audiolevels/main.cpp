// morlatch-audiolevels [--out FOLDER]
//
// Renders every music clip and every looping sound group of content/sounds at the volume the bank gives
// it, writes each to FOLDER/<name>.wav (16-bit mono; default build/audiolevels) and prints a table: length,
// peak and RMS in dBFS, each clip's RMS against the music's mean, and the loop seam (the jump from the
// last sample to the first against the largest step inside the clip). Exits 1 when a music clip clips,
// jumps at its seam, or the music's RMS levels spread wider than 3 dB.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/serialize/ContentFolder.h"

namespace {

constexpr double kMaxSpreadDb = 3.0;
// The settings' defaults: the music slider sets the playlists' master volume and the music manager fades
// the playlist to the same value; the sound slider sets the sounds' master volume.
constexpr double kDefaultMusicVolume = 0.5, kDefaultSoundVolume = 0.5;

struct Level {
    std::string name;
    double seconds = 0, peakDb = 0, rmsDb = 0;
    int seamJump = 0, largestStep = 0;
    bool music = false;
};

double Db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -200.0; }

void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// The clip at `volume`, as the mixer plays it at full master volume.
Level Measure(const std::string& name, const engine::AudioClip& clip, float volume, const std::filesystem::path& folder) {
    std::vector<int16_t> scaled(clip.samples.size());
    double sum = 0, peak = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        const double v = clip.samples[i] / 32767.0 * volume;
        scaled[i] = static_cast<int16_t>(std::lround(v * 32767.0));
        sum += v * v;
        peak = std::max(peak, std::fabs(v));
    }
    Level level;
    level.name = name;
    level.seconds = clip.length();
    level.peakDb = Db(peak);
    level.rmsDb = Db(scaled.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(scaled.size())));
    for (size_t i = 1; i < scaled.size(); ++i)
        level.largestStep = std::max(level.largestStep, std::abs(scaled[i] - scaled[i - 1]));
    if (!scaled.empty()) level.seamJump = std::abs(scaled.front() - scaled.back());
    WriteWav(folder / (name + ".wav"), scaled, clip.sampleRate);
    return level;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = "build/audiolevels";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: morlatch-audiolevels [--out FOLDER]\n");
            return 2;
        }
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "%s: %s\n", folder.string().c_str(), made.message().c_str());
        return 2;
    }
    engine::SoundBank bank;
    std::vector<std::string> errors;
    const bool loaded = bank.LoadFolder(engine::ContentFolder::Path("sounds"), errors) && bank.Validate(errors);
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!loaded) return 2;

    std::vector<Level> levels;
    for (const auto& [name, clip] : bank.clips()) {
        levels.push_back(Measure(name, bank.MusicClip(clip), clip.volume, folder));
        levels.back().music = true;
        bank.ReleaseMusicClip(clip);
    }
    std::vector<double> effects;  // the one-shot sounds' RMS at their group volume
    for (const auto& [name, group] : bank.groups()) {
        if (!group.loop) {
            const engine::AudioClip& clip = bank.GroupClip(group, 0);
            double sum = 0;
            for (int16_t v : clip.samples) sum += std::pow(v / 32767.0 * group.volume, 2.0);
            if (!clip.samples.empty()) effects.push_back(Db(std::sqrt(sum / static_cast<double>(clip.samples.size()))));
            bank.ReleaseGroupClip(group, 0);
            continue;
        }
        levels.push_back(Measure(name, bank.GroupClip(group, 0), group.volume, folder));
        bank.ReleaseGroupClip(group, 0);
    }

    double mean = 0;
    int pieces = 0;
    for (const Level& level : levels)
        if (level.music) mean += level.rmsDb, ++pieces;
    mean = pieces ? mean / pieces : 0;
    double lowest = 200, highest = -200;
    bool fault = false;
    std::printf("%-20s %-7s %8s %8s %8s %12s\n", "clip", "kind", "seconds", "peak dB", "RMS dB", "seam/step");
    for (const Level& level : levels) {
        const bool seamOk = level.seamJump <= level.largestStep;
        std::printf("%-20s %-7s %8.1f %8.2f %8.2f %6d/%-5d%s", level.name.c_str(), level.music ? "music" : "ambient",
                    level.seconds, level.peakDb, level.rmsDb, level.seamJump, level.largestStep, seamOk ? "" : " JUMP");
        if (level.music) {
            std::printf("  %+5.2f dB from the music's mean", level.rmsDb - mean);
            lowest = std::min(lowest, level.rmsDb);
            highest = std::max(highest, level.rmsDb);
            fault |= level.peakDb >= 0.0 || !seamOk;
        }
        std::printf("\n");
    }
    const double spread = highest - lowest;
    std::printf("music: %d clips, RMS %.2f dB mean, %.2f dB from the quietest to the loudest (at most %.0f)\n", pieces,
                mean, spread, kMaxSpreadDb);
    if (!effects.empty()) {
        std::sort(effects.begin(), effects.end());
        const double musicHeard = mean + Db(kDefaultMusicVolume * kDefaultMusicVolume);
        const double effectsHeard = effects[effects.size() / 2] + Db(kDefaultSoundVolume);
        std::printf("at the default volumes: music %.2f dB RMS, the median sound effect %.2f dB RMS (%d effects): "
                    "the music %.1f dB below\n",
                    musicHeard, effectsHeard, static_cast<int>(effects.size()), effectsHeard - musicHeard);
    }
    std::printf("WAV files in %s (sox FILE -n stats)\n", folder.string().c_str());
    return fault || spread > kMaxSpreadDb ? 1 : 0;
}
