/*
 * Drives playlist controllers through fades, cross-fades, pauses and list changes, and checks the
 * voices and buffers that result in the recording backend. Time moves only through Run, so clip
 * lengths and cross-fade times of the test bank decide what is heard at each check: "a" and "b"
 * last 10 s and overlap by 2 s, "loop" lasts 2 s.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::test;
using Kind = NullAudioBackend::CallKind;

namespace {

class PlaylistTest : public AudioFixture {
protected:
    PlaylistController& music() { return audio->playlistController(); }
};

TEST_F(PlaylistTest, FadeToVolumeCallsBackOnceWhenDone) {
    ASSERT_TRUE(music().StartPlaylist("List"));
    int done = 0;
    music().FadeToVolume(0.f, 1.f, [&] { ++done; });
    Run(0.5f);
    EXPECT_NEAR(GainOf("a"), 0.5f, 0.01f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(music().isFading());
    // Ends just past the one-second fade, since rounding in the summed frame steps could leave it
    // a hair short at exactly 1 s.
    Run(0.55f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(GainOf("a"), 0.f);
    Run(1.f);
    EXPECT_EQ(done, 1);

    // A fade that replaces another drops the first one's callback.
    int first = 0, second = 0;
    music().FadeToVolume(1.f, 1.f, [&] { ++first; });
    Run(0.5f);
    music().FadeToVolume(0.2f, 0.5f, [&] { ++second; });
    Run(0.6f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(music().playlistVolume(), 0.2f, 1e-5f);

    // The callback may stop the playlist from inside the update.
    music().FadeToVolume(0.f, 0.1f, [&] { music().StopPlaylist(); });
    Run(0.2f);
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(PlaylistTest, ClipsFollowEachOtherWithACrossFadeAndLoop) {
    music().StartPlaylist("List");
    EXPECT_EQ(music().currentClipName(), "a");
    // A clip in a longer list must not loop, or it would never end and make way for the next.
    EXPECT_FALSE(null->LastPlayOf("a")->start.loop);
    Run(7.9f);
    EXPECT_EQ(null->CountPlays("b"), 0);
    Run(0.2f);  // two seconds before "a" ends, "b" comes in
    EXPECT_EQ(music().currentClipName(), "b");
    Run(1.f);
    const float aGain = GainOf("a"), bGain = GainOf("b");
    EXPECT_NEAR(aGain, 0.5f, 0.06f);
    EXPECT_NEAR(bGain, 0.5f * 0.5f, 0.03f);  // clip volume 0.5, half-way in
    Run(1.1f);
    EXPECT_TRUE(null->playingVoicesOf("a").empty());
    EXPECT_NEAR(GainOf("b"), 0.5f, 1e-4f);
    // "b" came in at about 8 s and ends at about 18 s, so the list wraps round at 16 s; this run
    // reaches 16.2 s.
    Run(6.f);  // "b" nears its end: the list starts over
    EXPECT_EQ(music().currentClipName(), "a");
    EXPECT_EQ(null->CountPlays("a"), 2);
}

TEST_F(PlaylistTest, ChangingPlaylistCrossFadesFromTheFirstClip) {
    music().StartPlaylist("List");
    Run(1.f);
    EXPECT_TRUE(music().StartPlaylist("List"));  // already playing: nothing restarts
    EXPECT_EQ(null->CountPlays("a"), 1);

    ASSERT_TRUE(music().ChangePlaylist("Single"));
    EXPECT_EQ(music().playlistName(), "Single");
    EXPECT_TRUE(null->LastPlayOf("loop")->start.loop);  // a one-clip looping list loops its clip
    // The incoming list's cross-fade of 1 s applies, not the 2 s of the list being left, so both
    // clips are half-way after 0.5 s.
    Run(0.5f);
    EXPECT_NEAR(GainOf("a"), 0.5f, 0.06f);
    EXPECT_NEAR(GainOf("loop"), 0.5f, 0.06f);
    Run(0.6f);
    EXPECT_TRUE(null->playingVoicesOf("a").empty());
    Run(10.f);
    // The backend repeats the 2 s clip itself, so ten more seconds add no play.
    EXPECT_EQ(null->CountPlays("loop"), 1);
    EXPECT_TRUE(music().isPlaying());

    ASSERT_TRUE(music().ChangePlaylist("List"));
    EXPECT_EQ(music().currentClipName(), "a");
    // Called in the middle of the cross-fade, so both the outgoing and the incoming clip have to
    // be stopped.
    music().StopPlaylist();
    EXPECT_TRUE(null->playingVoices().empty());
    EXPECT_FALSE(music().isPlaying());
    Run(12.f);
    EXPECT_TRUE(null->playingVoices().empty()) << "a stopped playlist stays silent";
}

TEST_F(PlaylistTest, PausedPlaylistHoldsItsPlaceAndFade) {
    music().StartPlaylist("List");
    music().FadeToVolume(0.f, 1.f);
    Run(0.5f);
    music().PausePlaylist();
    EXPECT_EQ(null->CountCalls(Kind::Pause, "a"), 1);
    // Far beyond the 8 s mark where "b" would come in, so a clock that ran on during the pause
    // would show up here.
    Run(20.f);
    EXPECT_EQ(null->CountPlays("b"), 0);
    EXPECT_NEAR(music().playlistVolume(), 0.5f, 0.01f);
    music().UnpausePlaylist();
    EXPECT_EQ(null->CountCalls(Kind::Resume, "a"), 1);
    Run(0.5f);
    EXPECT_NEAR(music().playlistVolume(), 0.f, 1e-5f);
}

TEST_F(PlaylistTest, PreloadingMakesTheBuffersBeforeThePlay) {
    audio->PreloadPlaylist("List");
    audio->PreloadGroup("step");
    EXPECT_EQ(null->bufferCount(), 2 + 3);
    music().StartPlaylist("List");
    // Passes the hand-over at 8 s, so "b" too has been started from its preloaded buffer.
    Run(9.f);
    audio->PlaySound3DAtVector("step", Vector3::zero());
    EXPECT_EQ(null->bufferCount(), 5) << "nothing synthesised at play time";
    LogCapture log;
    audio->PreloadPlaylist("Nothing");
    EXPECT_EQ(log.Count("Playlist not found: Nothing"), 1);
}

TEST_F(PlaylistTest, ControllersAreIndependent) {
    audio->playlistController(1).StartPlaylist("Single");
    music().StartPlaylist("List");
    // Stopping one controller must not touch the voice of the other, although both share the
    // manager and backend.
    music().StopPlaylist();
    EXPECT_TRUE(audio->playlistController(1).isPlaying());
    EXPECT_EQ(null->playingVoicesOf("loop").size(), 1u);
}

}  // namespace
