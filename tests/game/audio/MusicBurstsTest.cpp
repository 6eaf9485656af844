// The map music's bursts and silences over many seeded draws: every burst fades in, lasts 20 to 29 s
// and fades out into 10 to 29 s of silence, whole seconds, and the draws cover the ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/audio/MusicManager.h"
#include "src/core/GameState.h"

using namespace engine;

namespace {

TEST(MusicBursts, StayInTheirRangesOverManySeededDraws) {
    constexpr float kStep = 0.05f;
    constexpr int kCyclesPerSeed = 12;
    std::set<int> bursts, silences;
    for (uint64_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        World world;
        GameState state;
        state.musicVolume = 0.6f;
        GameState::current = &state;
        MusicManager& music = GameObject::Create("music").AddComponent<MusicManager>();
        PlaylistController& playlist = AudioManager::Get().playlistController(0);
        world.Step(kStep);
        music.OnStartGameplayMusic("Parque");

        bool audible = false, first = true;
        float changedAt = Time::time;
        int cycles = 0;
        while (cycles < kCyclesPerSeed) {
            world.Step(kStep);
            if (music.musicIsPlaying == audible) {
                // A second into a burst it is at the music volume; a second into a silence at 0.
                const float since = Time::time - changedAt;
                if (since > 1.05f && since < 1.1f) {
                    ASSERT_FLOAT_EQ(playlist.playlistVolume(), audible ? 0.6f : 0.f);
                }
                continue;
            }
            const float length = Time::time - changedAt;
            if (audible) {
                ASSERT_EQ(music.musicDuration, std::round(music.musicDuration));
                ASSERT_GE(length, 20.f);
                ASSERT_LE(length, 29.f + 2 * kStep);
                ASSERT_NEAR(length, music.musicDuration, 2 * kStep);
                bursts.insert(static_cast<int>(music.musicDuration));
                ASSERT_TRUE(music.inSilence());
            } else if (!first) {
                ASSERT_GE(length, 10.f);
                ASSERT_LE(length, 29.f + 3 * kStep);
                silences.insert(static_cast<int>(std::round(length - kStep)));
                ++cycles;
            }
            audible = music.musicIsPlaying;
            first = false;
            changedAt = Time::time;
            ASSERT_EQ(playlist.playlistName(), "Parque");
            ASSERT_TRUE(playlist.isPlaying()) << "the silences rest the music, they do not stop it";
        }
        GameState::current = nullptr;
    }
    ASSERT_FALSE(bursts.empty());
    ASSERT_FALSE(silences.empty());
    // Sixty draws of ten and of twenty values: both ends of both ranges turn up.
    EXPECT_EQ(*bursts.begin(), 20);
    EXPECT_EQ(*bursts.rbegin(), 29);
    EXPECT_LE(*silences.begin(), 11);
    EXPECT_GE(*silences.rbegin(), 28);
    EXPECT_GE(silences.size(), 12u);
}

}  // namespace
