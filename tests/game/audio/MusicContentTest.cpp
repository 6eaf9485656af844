// The game's music as the player hears it, measured: the menu theme, each map's score and the chase
// cue run at least 30 s before repeating, loop without a jump, never reach full scale, and sit within
// 3 dB of each other so no change of playlist jumps in loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/serialize/ContentFolder.h"

using namespace engine;

namespace {

TEST(MusicContent, EveryPieceIsLongLevelledAndLoopsCleanly) {
    SoundBank bank;
    std::vector<std::string> errors;
    ASSERT_TRUE(bank.LoadFolder(ContentFolder::Path("sounds"), errors) && bank.Validate(errors))
        << (errors.empty() ? "" : errors.front());
    const char* playlists[] = {"Menu", "Game", "Barrio", "Caseta", "Cafeteria", "Almacen", "Parque", "Chase"};
    std::set<std::string> mapClips;
    float quietest = 0.f, loudest = -200.f;
    for (const char* name : playlists) {
        SCOPED_TRACE(name);
        const PlaylistDef* playlist = bank.FindPlaylist(name);
        ASSERT_NE(playlist, nullptr);
        for (const std::string& clipName : playlist->clips) {
            SCOPED_TRACE(clipName);
            const MusicClipDef& def = *bank.FindClip(clipName);
            const AudioClip& clip = bank.MusicClip(def);
            EXPECT_GE(clip.length(), 30.f);
            double sum = 0.0;
            float peak = 0.f;
            int largestStep = 0;
            for (size_t i = 0; i < clip.samples.size(); ++i) {
                const float v = clip.samples[i] / 32767.f * def.volume;
                sum += static_cast<double>(v) * v;
                peak = std::max(peak, std::fabs(v));
                if (i > 0) largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
            }
            EXPECT_LT(peak, 1.f);
            const float rmsDb = 10.f * std::log10(static_cast<float>(sum / static_cast<double>(clip.samples.size())));
            quietest = std::min(quietest, rmsDb);
            loudest = std::max(loudest, rmsDb);
            // A piece that loops on its own: the jump back to the start is no bigger than a step inside
            // it (a click would be many times larger).
            if (playlist->clips.size() == 1) {
                EXPECT_GT(def.seam, 0.f);
                EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), largestStep / 8);
            }
        }
        const std::string map = name;
        if (map != "Menu" && map != "Chase" && map != "Game") mapClips.insert(playlist->clips.front());
    }
    EXPECT_EQ(mapClips.size(), 5u) << "each map has a score of its own";
    EXPECT_LE(loudest - quietest, 3.f) << "from " << quietest << " to " << loudest << " dB RMS";
}

}  // namespace
