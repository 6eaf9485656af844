// The chase music as the player's chase awareness drives it, on the enemy's test map with the map's
// music playing: the enemy comes into view, the player loses him, the enemy catches him.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/audio/MusicManager.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

// The enemy's test house at night (seed 5, as its chase scenario), the map's music playing.
class ChaseMusic : public ::testing::Test {
protected:
    static constexpr float kFull = 1.f;  // no game manager here: the music plays at full volume

    void SetUp() override {
        HeadlessOptions options;
        options.seed = 5;
        host = std::make_unique<HeadlessHost>(options);
        ASSERT_TRUE(host->LoadScene("enemy_test"));
        music = &GameObject::Create("music").AddComponent<MusicManager>();
        Run("wait 0.5");
    }
    void TearDown() override { host.reset(); }
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    PlaylistController& Playlist() { return AudioManager::Get().playlistController(0); }
    ZovBehaviour& zov() { return *ZovBehaviour::instance; }
    PlayerController& player() { return *PlayerController::instance; }
    void Wait(float seconds) { host->Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Out of the start room into the yard with a stone, then toward the enemy until he is seen chasing.
    void ComeIntoView() {
        Run("drag 360 0 0.5\njoystick 0 1 0.5\nclick interact_clickbutton\nwait 0.8\njoystick 0 1 2.2\n"
            "drag 360 0 0.5\njoystick 0 1 1.8\ndrag 360 0 0.5\njoystick 0 1 0.6\ndrag -360 0 0.5\n"
            "click interact_clickbutton\nwait 0.8\njoystick 0 1 2\nexpect playerZone zone_yard\n"
            "drag -504 0 0.5\njoystick 0 1 0.3\nwait 0.2\ndrag 0 -150 0.3\nwait 0.3\n"
            "expect knowFollowedByEnemie false");
        // The map's music starts late, so its draws leave the enemy's walk as the scenario has it.
        music->OnStartGameplayMusic("Almacen");
        host->Step(1);
        ASSERT_EQ(Playlist().playlistName(), "Almacen");
        ASSERT_TRUE(music->musicIsPlaying);
        Run("drag 144 150 0.5\njoystick 0 1 1.5\nwait 0.2\nexpect zovState FOLLOWING_PLAYER");
        for (int i = 0; i < 120 && !player().knowFollowedByEnemie; ++i) host->Step(1);
        ASSERT_TRUE(player().knowFollowedByEnemie);
    }

    std::unique_ptr<HeadlessHost> host;
    MusicManager* music = nullptr;
};

TEST_F(ChaseMusic, AChaseCutsTheBurstAndTheMapMusicComesBackWhenItEnds) {
    ComeIntoView();
    EXPECT_EQ(Playlist().playlistName(), "Chase");
    EXPECT_TRUE(Playlist().isPlaying());
    EXPECT_FALSE(music->musicIsPlaying);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(Playlist().playlistVolume(), kFull) << "the chase fades in over a quarter of a second";

    // He vanishes and the player looks away: the chase music plays on until the player knows the
    // chase is over.
    zov().gameObject().SetActive(false);
    Run("drag 720 0 0.5");
    for (int i = 0; i < 60 * 14 && player().knowFollowedByEnemie; ++i) {
        ASSERT_EQ(Playlist().playlistName(), "Chase");
        ASSERT_FLOAT_EQ(Playlist().playlistVolume(), kFull);
        host->Step(1);
    }
    ASSERT_FALSE(player().knowFollowedByEnemie);

    // The map's music at once, fading in over 1 s, and a new burst of 20 to 29 s from now.
    EXPECT_EQ(Playlist().playlistName(), "Almacen");
    EXPECT_EQ(Playlist().currentClipName(), AudioManager::Get().bank().FindPlaylist("Almacen")->clips.front());
    EXPECT_TRUE(music->musicIsPlaying);
    EXPECT_TRUE(Playlist().isFading());
    Wait(1.05f);
    EXPECT_FLOAT_EQ(Playlist().playlistVolume(), kFull);
    const float now = Time::time;
    EXPECT_NEAR(music->startedPlayingTime, now - 1.05f, 0.1f);
    EXPECT_GE(music->musicDuration, 20.f);
    EXPECT_LE(music->musicDuration, 29.f);
}

TEST_F(ChaseMusic, TheAttackStopsTheChaseMusicAtOnce) {
    ComeIntoView();
    for (int i = 0; i < 60 * 6 && zov().state() != ZovState::ATTACK; ++i) host->Step(1);
    ASSERT_EQ(zov().state(), ZovState::ATTACK);
    EXPECT_FALSE(Playlist().isPlaying());
    EXPECT_FALSE(music->musicIsPlaying);
    // A stopped playlist stays silent: no burst starts it again.
    Wait(35.f);
    EXPECT_FALSE(Playlist().isPlaying());
}

TEST_F(ChaseMusic, LeavingTheMapStopsEverything) {
    ComeIntoView();
    music->OnGamePlaySceneClosed();
    EXPECT_FALSE(Playlist().isPlaying());
    EXPECT_FALSE(music->musicIsPlaying);
    Wait(40.f);
    EXPECT_FALSE(Playlist().isPlaying()) << "the burst routine ended with the scene";
}

}  // namespace
