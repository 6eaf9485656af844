#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/audio/AudioManager.h"
#include "src/audio/MusicManager.h"

using namespace engine;

namespace {

// The whole game from start-up: the music the configuration scene's manager plays in the menu, on the
// first map and back in the menu, read through the probes scripts use.
class MusicFlow : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        // A returning player (the tutorial played through and left off), so the pause button shows.
        Run("returning-player\nwait 12\nexpect-scene 2\nslide-age 1 30 0\nclick age_clickagree\nwait 1.5");
        ASSERT_NE(MusicManager::instance, nullptr);
    }
    void TearDown() override { host.reset(); }

    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    float Volume() { return AudioManager::Get().playlistController(0).playlistVolume(); }

    std::unique_ptr<HeadlessHost> host;
};

TEST_F(MusicFlow, MenuThenMapBurstsThenBackToTheMenu) {
    // The menu music has faded in to the music volume (0.5 by default) long before the age answer.
    Run("expect musicPlaylist Menu\nexpect musicPlaylistVolume 0.5");

    // Play: the menu music fades out over 1 s and stops; the map's music starts with the new game.
    Run("click playsettings_clickopen\nclick playsettings_clickplay\nwait 0.5");
    EXPECT_NEAR(Volume(), 0.25f, 0.03f);
    Run("wait 0.6\nexpect musicPlaylist \"\"\nexpect musicPlaylistVolume 0");
    Run("wait 2\nexpect-scene 3\nexpect musicPlaylist Game");

    // The first burst fades in over 1 s.
    MusicManager& music = *MusicManager::instance;
    const float start = music.startedPlayingTime;
    EXPECT_TRUE(music.musicIsPlaying);
    EXPECT_FALSE(music.inSilence());
    host->Step(30);
    EXPECT_GT(Volume(), 0.15f);
    EXPECT_LT(Volume(), 0.45f);
    Run("wait 0.6\nexpect musicPlaylistVolume 0.5\nexpect musicSilence false");
    EXPECT_GE(music.musicDuration, 20.f);
    EXPECT_LE(music.musicDuration, 29.f);

    // It lasts its drawn length, then fades out for a silence of its drawn length.
    const float burst = music.musicDuration, silence = music.waitTimeForPlayMusic;
    const float elapsed = host->Probe("time").empty() ? 0.f : std::stof(host->Probe("time")) - start;
    host->Run("wait " + std::to_string(burst - elapsed - 0.2f));
    EXPECT_FALSE(music.inSilence());
    EXPECT_FLOAT_EQ(Volume(), 0.5f);
    Run("wait 0.4\nexpect musicSilence true\nexpect musicIsPlaying false\nwait 1.1\nexpect musicPlaylistVolume 0");
    Run("expect musicPlaylist Game");  // silent, not stopped: the next burst goes on in the same piece
    host->Run("wait " + std::to_string(silence - 1.6f));
    EXPECT_TRUE(music.inSilence());
    Run("wait 0.4\nexpect musicSilence false\nexpect musicIsPlaying true\nwait 1.1\nexpect musicPlaylistVolume 0.5");

    // Back to the menu from the pause window: the map's music stops with the scene, the menu's
    // starts again a quarter of a second after the menu has loaded.
    Run("click pause_clickbutton\nclick pause_backtomenu\nwait 5\nexpect-scene 2\nexpect musicPlaylist Menu");
    EXPECT_FALSE(music.musicIsPlaying);
    Run("wait 20\nexpect musicPlaylist Menu\nexpect musicPlaylistVolume 0.5");
}

}  // namespace
