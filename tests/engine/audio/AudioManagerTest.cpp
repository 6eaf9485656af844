/*
 * Checks AudioManager by reading back what it told a recording NullAudioBackend: plays, stops,
 * pauses, gains and positions. The first group of tests uses the fixture's manager and moves time
 * by hand with Run or Update. The AudioWorldTest cases take the manager from a World instead, so
 * that transforms, the listener component, timelines and probes take part. Expected gains are
 * products of the numbers in the test bank, and clip lengths matter too, since a one-shot that
 * runs out no longer counts as playing.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Probes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;
using namespace engine::test;
using Kind = NullAudioBackend::CallKind;

namespace {

class AudioManagerTest : public AudioFixture {};

TEST_F(AudioManagerTest, RecordsPlayedGroupsWithVolumeAndPosition) {
    audio->SetListener(Vector3::zero());
    ASSERT_TRUE(audio->PlaySound("beep", 0.6f).soundPlayed);
    // Linear roll-off from 1 to 11 m: at 6 m half the gain.
    ASSERT_TRUE(audio->PlaySound3DAtVector("step", Vector3(0.f, 0.f, 6.f), 0.5f).soundPlayed);

    const auto* beep = null->LastPlayOf("beep");
    ASSERT_NE(beep, nullptr);
    // A 2D sound's gain is the group volume times the play volume: 0.5 * 0.6 = 0.3.
    EXPECT_FLOAT_EQ(beep->start.gain, 0.5f * 0.6f);
    EXPECT_FALSE(beep->start.spatial);
    EXPECT_EQ(beep->start.bus, "SFX");

    const auto* step = null->LastPlayOf("step");
    ASSERT_NE(step, nullptr);
    EXPECT_NEAR(step->start.gain, 0.8f * 0.5f * 0.5f, 1e-5f);
    EXPECT_TRUE(step->start.spatial);
    EXPECT_EQ(step->start.position, Vector3(0.f, 0.f, 6.f));

    // The listener walking up to the sound brings it to full gain; past the maximum distance it is silent.
    audio->SetListener(Vector3(0.f, 0.f, 5.5f));
    // Gains of running voices follow the listener on the next Update. The steps are kept to 0.01 s
    // because the sound lasts 0.2 s and GainOf expects it to be playing still. At 5.5 m the
    // listener is 0.5 m away, inside the minimum distance, so the gain is 0.4.
    audio->Update(0.01f);
    EXPECT_NEAR(GainOf("step"), 0.8f * 0.5f, 1e-5f);
    audio->SetListener(Vector3(0.f, 0.f, -6.f));
    audio->Update(0.01f);
    // At 12 m, beyond the maximum of 11, the gain is zero but the voice goes on playing, so
    // walking back could make it audible again.
    EXPECT_FLOAT_EQ(GainOf("step"), 0.f);
}

TEST_F(AudioManagerTest, TwoDimensionalGroupPlayedInTheWorldStaysTwoDimensional) {
    audio->SetListener(Vector3::zero());
    // The group's own settings decide whether a sound is spatial, not the method that plays it:
    // 500 m away the beep keeps its full 0.5.
    audio->PlaySound3DAtVector("beep", Vector3(500.f, 0.f, 0.f));
    const auto* beep = null->LastPlayOf("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FALSE(beep->start.spatial);
    EXPECT_FLOAT_EQ(beep->start.gain, 0.5f);
}

TEST_F(AudioManagerTest, VariationsAvoidRepeatsAndTheOldestVoiceMakesRoom) {
    std::vector<int> variations;
    for (int i = 0; i < 12; ++i) {
        const PlaySoundResult result = audio->PlaySound3DAtVector("step", Vector3::zero());
        ASSERT_TRUE(result.soundPlayed);
        variations.push_back(result.variation.variation());
    }
    // With three variations a random choice could repeat; this asks that no variation follows
    // itself.
    for (size_t i = 1; i < variations.size(); ++i) EXPECT_NE(variations[i], variations[i - 1]) << i;
    EXPECT_NE(std::count(variations.begin(), variations.end(), 0), 12);
    // "step" allows two at once: every play past the second stopped the oldest.
    EXPECT_EQ(null->playingVoicesOf("step").size(), 2u);
    // No time passes between the plays, so no voice ends by itself and the 12 plays with 2 voices
    // left mean exactly 10 stops.
    EXPECT_EQ(null->CountCalls(Kind::Stop, "step"), 10);
}

TEST_F(AudioManagerTest, StoppingTheEnemyBusLeavesOtherSounds) {
    audio->PlaySound3DAtVector("voice", Vector3::zero());
    audio->PlaySound("beep");
    audio->StopBus("ZOV");
    EXPECT_EQ(null->CountCalls(Kind::Stop, "voice"), 1);
    EXPECT_FALSE(audio->IsSoundGroupPlaying("voice"));
    EXPECT_TRUE(audio->IsSoundGroupPlaying("beep"));

    // A paused bus holds its sounds, new ones included, until it is unpaused.
    audio->PauseBus("ZOV");
    audio->PlaySound3DAtVector("voice", Vector3::zero());
    // The bus was empty when it was paused, so this one Pause call belongs to the voice started
    // afterwards: it is started and then held at once.
    EXPECT_EQ(null->CountCalls(Kind::Pause, "voice"), 1);
    // Twice the clip's length of 1 s passes without ending it. After the resume the full second is
    // still to play, so 1.1 s is enough to finish it.
    Run(2.f);
    EXPECT_TRUE(audio->IsSoundGroupPlaying("voice"));
    audio->UnpauseBus("ZOV");
    EXPECT_EQ(null->CountCalls(Kind::Resume, "voice"), 1);
    Run(1.1f);
    EXPECT_FALSE(audio->IsSoundGroupPlaying("voice"));

    audio->PlaySound("beep");
    audio->SetBusVolume("SFX", 0.5f);
    // The first beep ran out during the earlier runs, so one voice is left for GainOf. The bus
    // volume reaches it without an Update: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(GainOf("beep"), 0.25f);
}

TEST_F(AudioManagerTest, StopAllOfSoundAndFadeOutStopOnlyThatGroup) {
    audio->PlaySound("hum");
    // The group loops, so the fade alone can end it. Half-way the gain is 0.6 * 0.5 = 0.3, and
    // once the fade is over the voice is stopped, unlike with FadeToVolume on a variation.
    audio->FadeOutAllOfSound("hum", 1.f);
    Run(0.5f);
    EXPECT_NEAR(GainOf("hum"), 0.3f, 0.02f);
    Run(0.55f);
    EXPECT_FALSE(audio->IsSoundGroupPlaying("hum"));
    audio->PlaySound("hum");
    audio->PlaySound("beep");
    audio->StopAllOfSound("hum");
    EXPECT_FALSE(audio->IsSoundGroupPlaying("hum"));
    EXPECT_TRUE(audio->IsSoundGroupPlaying("beep"));
}

TEST_F(AudioManagerTest, PlayingVariationFadesAndReadsItsGroupVolume) {
    PlaySoundResult hum = audio->PlaySound("hum");
    ASSERT_TRUE(hum.variation.IsPlaying());
    EXPECT_FLOAT_EQ(hum.variation.groupVolume(), 0.6f);
    hum.variation.FadeToVolume(0.f, 1.f);
    Run(1.f);
    EXPECT_FLOAT_EQ(hum.variation.volume(), 0.f);
    EXPECT_TRUE(hum.variation.IsPlaying());  // a fade to zero keeps the loop running
    // The target is the whole volume, not a share of the group's: half-way from 0 to 0.6 reads
    // 0.3, where scaling by the group volume again would give 0.18.
    hum.variation.FadeToVolume(hum.variation.groupVolume(), 0.5f);
    Run(0.25f);
    EXPECT_NEAR(GainOf("hum"), 0.3f, 0.02f);
    hum.variation.Stop();
    EXPECT_FALSE(hum.variation.IsPlaying());
    hum.variation.FadeToVolume(1.f, 1.f);  // a stale handle does nothing
    EXPECT_FALSE(audio->IsSoundGroupPlaying("hum"));

    // A one-shot ends on its own and its handle goes stale.
    PlaySoundResult beep = audio->PlaySound("beep");
    Run(0.6f);
    EXPECT_FALSE(beep.variation.IsPlaying());
    EXPECT_EQ(audio->playingSoundCount(), 0);
}

TEST_F(AudioManagerTest, MasterVolumesScaleTheirOwnSide) {
    audio->PlaySound("beep");
    audio->playlistController().StartPlaylist("List");
    // Sounds and music have separate master volumes. This one halves the beep to 0.25 and leaves
    // clip "a" at 1; the playlist volume then does the reverse.
    audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(GainOf("beep"), 0.25f);
    EXPECT_FLOAT_EQ(GainOf("a"), 1.f);
    audio->SetPlaylistMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(GainOf("a"), 0.25f);
    EXPECT_FLOAT_EQ(GainOf("beep"), 0.25f);
    audio->PlaySound("hum");
    // A sound started later has the master volume in its very first gain, 0.6 * 0.5, with no
    // Update needed.
    EXPECT_FLOAT_EQ(null->LastPlayOf("hum")->start.gain, 0.3f);
}

TEST_F(AudioManagerTest, PauseEverythingHoldsSoundsMusicAndFades) {
    audio->PlaySound("beep");
    PlaylistController& music = audio->playlistController();
    music.StartPlaylist("List");
    music.FadeToVolume(0.f, 1.f);
    Run(0.2f);
    audio->PauseEverything();
    EXPECT_EQ(null->CountCalls(Kind::Pause, "beep"), 1);
    EXPECT_EQ(null->CountCalls(Kind::Pause, "a"), 1);
    // About 0.8, since 0.2 s of the one-second fade have passed; the fade must stand still there
    // while everything is paused.
    const float heldVolume = music.playlistVolume();
    Run(3.f);
    EXPECT_TRUE(audio->IsSoundGroupPlaying("beep"));  // 0.5 s long, but paused after 0.2 s
    EXPECT_FLOAT_EQ(music.playlistVolume(), heldVolume);
    // A button clicked in the pause window still sounds.
    audio->PlaySound("hum");
    EXPECT_EQ(null->CountCalls(Kind::Pause, "hum"), 0);

    audio->UnpauseEverything();
    EXPECT_EQ(null->CountCalls(Kind::Resume, "beep"), 1);
    EXPECT_EQ(null->CountCalls(Kind::Resume, "a"), 1);
    // Together with the 0.2 s before the pause this makes 0.55 s, just past the beep's length,
    // while the music fade is still under way.
    Run(0.35f);
    EXPECT_FALSE(audio->IsSoundGroupPlaying("beep"));
    EXPECT_LT(music.playlistVolume(), heldVolume);

    // Pausing the playlists alone leaves sound effects running.
    audio->PauseAllPlaylists();
    audio->PlaySound("beep");
    EXPECT_EQ(null->CountCalls(Kind::Pause, "a"), 2);
    // Still the one call from PauseEverything, so the new beep was not held along with the music.
    EXPECT_EQ(null->CountCalls(Kind::Pause, "beep"), 1);
    audio->UnpauseAllPlaylists();
    EXPECT_EQ(null->CountCalls(Kind::Resume, "a"), 2);
}

TEST_F(AudioManagerTest, MissingNamesWarnOnceAndPlayNothing) {
    // The names already warned about are kept in static state that outlives a manager; without
    // clearing it, an earlier warning for the same name could leave nothing to count here.
    AudioManager::ClearMissingNames();
    LogCapture log;
    EXPECT_FALSE(audio->PlaySound("no_such_sound").soundPlayed);
    EXPECT_FALSE(audio->PlaySound3DAtVector("no_such_sound", Vector3::zero()).soundPlayed);
    EXPECT_FALSE(audio->playlistController().StartPlaylist("NoSuchList"));
    audio->playlistController().StartPlaylist("NoSuchList");
    audio->StopBus("NOBUS");
    // Two different play methods asked for the name, yet there is one warning: the full message
    // text is the key, as the lookup in MissingNames shows.
    EXPECT_EQ(log.Count("Sound group not found: no_such_sound"), 1);
    EXPECT_EQ(log.Count("Playlist not found: NoSuchList"), 1);
    EXPECT_EQ(log.Count("Sound bus not found: NOBUS"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound group not found: no_such_sound"));
    // A failed lookup ends before the backend is reached, even for StopBus.
    EXPECT_TRUE(null->calls().empty());
    EXPECT_EQ(AudioManager::MissingNames().count("Sound group not found: no_such_sound"), 1u);
    EXPECT_FALSE(audio->playlistController().isPlaying());
}

TEST_F(AudioManagerTest, StopEverythingSilencesSoundsAndMusic) {
    audio->PlaySound("hum");
    audio->playlistController().StartPlaylist("Single");
    // Music does not count as a sound here and plays on; StopEverything is the call that ends
    // both.
    audio->StopAllSounds();
    EXPECT_FALSE(audio->IsSoundGroupPlaying("hum"));
    EXPECT_TRUE(audio->playlistController().isPlaying());
    audio->StopEverything();
    EXPECT_FALSE(audio->playlistController().isPlaying());
    EXPECT_TRUE(null->playingVoices().empty());
}

// Sounds in a world: at and following transforms, heard from the AudioListener.
class AudioWorldTest : public ::testing::Test {
protected:
    // Owns the AudioManager as a subsystem, so stepping the world also updates the audio.
    World world;
};

TEST_F(AudioWorldTest, SoundsFollowTransformsAndTheListener) {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move, since the manager owns the backend from then on and the test needs it
    // for reading.
    NullAudioBackend* null = backend.get();
    AudioManager& audio = world.Subsystem<AudioManager>();
    audio.UseBackend(std::move(backend));
    auto bank = std::make_unique<SoundBank>();
    std::vector<std::string> errors;
    ASSERT_TRUE(bank->LoadText(kTestBank, "test.json", errors));
    audio.UseBank(std::move(bank));
    EXPECT_EQ(&AudioManager::Get(), &audio);

    GameObject& camera = world.CreateGameObject("camera");
    camera.AddComponent<AudioListener>();
    GameObject& enemy = world.CreateGameObject("enemy");
    enemy.transform().SetPosition(Vector3(0.f, 0.f, 3.f));
    world.Step(0.02f);

    PlaySoundResult talk = audio.PlaySound3DFollowTransform("voice", enemy.transform());
    audio.PlaySound3DAtTransform("step", enemy.transform());
    // The enemy moves after both sounds have started: the following voice must move with it to (4,
    // 0, 3), while the step stays where it was played, at (0, 0, 3).
    enemy.transform().SetPosition(Vector3(4.f, 0.f, 3.f));
    camera.transform().SetPosition(Vector3(1.f, 0.f, 0.f));
    world.Step(0.02f);
    const auto voices = null->playingVoicesOf("voice");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(null->voice(voices[0])->position, Vector3(4.f, 0.f, 3.f));
    EXPECT_EQ(null->voice(null->playingVoicesOf("step")[0])->position, Vector3(0.f, 0.f, 3.f));
    EXPECT_EQ(null->listenerPosition(), Vector3(1.f, 0.f, 0.f));
    // Linear step group: 1 + sqrt(10) m from the listener.
    const float d = (Vector3(0.f, 0.f, 3.f) - Vector3(1.f, 0.f, 0.f)).magnitude();
    // The distance is sqrt(1 + 9) = 3.162, so the roll-off leaves 1 - 2.162 / 10 = 0.784 and the
    // gain is about 0.627.
    EXPECT_NEAR(null->voice(null->playingVoicesOf("step")[0])->gain, 0.8f * (1.f - (d - 1.f) / 10.f), 1e-4f);

    GameObject& eyes = world.CreateGameObject("eyes", &enemy.transform());
    audio.PlaySound3DAtTransform("beep", eyes.transform());
    // Reaches sounds that merely started at the transform as well as those following it, and those
    // of its children, 2D ones included.
    audio.StopAllSoundsOn(enemy.transform());
    EXPECT_FALSE(audio.IsSoundGroupPlaying("beep")) << "played at a child of the enemy";
    EXPECT_FALSE(audio.IsSoundGroupPlaying("step"));
    EXPECT_FALSE(audio.IsSoundGroupPlaying("voice"));

    audio.PlaySound3DFollowTransform("hum", enemy.transform());
    // The hum is a loop and would not end by itself; the manager drops it in the next world step,
    // when it finds the transform gone.
    Object::DestroyImmediate(&enemy);
    world.Step(0.02f);
    EXPECT_FALSE(audio.IsSoundGroupPlaying("hum")) << "a sound attached to a destroyed object stops";
    (void)talk;
}

}  // namespace

namespace {

TEST_F(AudioManagerTest, BackendKeepsTheOnlyCopyOfPlayedClips) {
    audio->PlaySound3DAtVector("step", Vector3::zero(), 0.5f);
    audio->PlaySound3DAtVector("step", Vector3::zero(), 0.25f);
    audio->playlistController().StartPlaylist("List");
    // The bank keeps no samples once the backend has its buffers, so memory is not spent twice.
    EXPECT_EQ(audio->bank().cachedBytes(), 0u);
    EXPECT_EQ(audio->PlayCount("step"), 2);
    // The volume of the latest play, 0.8 * 0.25 = 0.2, replaces that of the one before.
    EXPECT_FLOAT_EQ(audio->LastPlayVolume("step"), 0.8f * 0.25f);
    EXPECT_EQ(audio->PlayCount("beep"), 0);
    // Two step variations, and both clips of the list (made when it starts, not when "b" comes in);
    // playing the list again after a stop reuses them.
    EXPECT_EQ(null->bufferCount(), 4);
    audio->playlistController().StopPlaylist();
    audio->playlistController().StartPlaylist("List");
    EXPECT_EQ(null->bufferCount(), 4);
}

TEST_F(AudioManagerTest, SilentBackendGetsLengthsWithoutSynthesis) {
    audio->PlaySound("beep");
    const auto* beep = null->LastPlayOf("beep");
    ASSERT_NE(beep, nullptr);
    // This backend asks for no samples, so the buffer is empty, yet the voice still has a length;
    // one-shots can therefore end on time without any synthesis.
    EXPECT_EQ(null->bufferSamples(beep->start.buffer), 0u);
    EXPECT_NEAR(null->voice(beep->voice)->length, 0.5f, 0.001f);

    // A backend that wants samples gets the synthesised clip, of the same length.
    auto real = std::make_unique<NullAudioBackend>();
    real->SetWantsSamples(true);
    NullAudioBackend* wants = real.get();
    // The bank stays in place when the backend is swapped, so the beep plays again without loading
    // anything. From here the checks go through wants, as null still points to the earlier
    // backend.
    audio->UseBackend(std::move(real));
    audio->PlaySound("beep");
    const auto* synthesised = wants->LastPlayOf("beep");
    ASSERT_NE(synthesised, nullptr);
    EXPECT_EQ(wants->bufferSamples(synthesised->start.buffer), 11026u);  // 0.5 s at 22050 Hz, and the end sample
    EXPECT_NEAR(wants->voice(synthesised->voice)->length, 0.5f, 0.001f);
}

TEST_F(AudioWorldTest, CutSceneCuesAndProbesGoThroughTheWorldsManager) {
    RegisterAudioTypes();
    AudioManager& audio = world.Subsystem<AudioManager>();
    auto backend = std::make_unique<NullAudioBackend>();
    NullAudioBackend* null = backend.get();
    audio.UseBackend(std::move(backend));
    auto bank = std::make_unique<SoundBank>();
    std::vector<std::string> errors;
    ASSERT_TRUE(bank->LoadText(kTestBank, "test.json", errors));
    audio.UseBank(std::move(bank));

    GameObject& window = world.CreateGameObject("window");
    window.transform().SetPosition(Vector3(2.f, 1.f, 0.f));
    GameObject& director = world.CreateGameObject("director");
    Timeline& timeline = director.AddComponent<Timeline>();
    timeline.soundCues.push_back({0.5f, "step", 0.5f, Ref<Transform>(window.transform())});
    timeline.soundCues.push_back({0.6f, "beep", 1.f, {}});
    world.Step(0.02f);
    timeline.Play();
    // Moves the timeline by hand over both cues, at 0.5 and 0.6 s, in a single step. The world is
    // not stepped afterwards, so the beep still counts as playing when the probes are read.
    timeline.Advance(1.f);
    const auto* step = null->LastPlayOf("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->start.position, Vector3(2.f, 1.f, 0.f));
    EXPECT_EQ(null->CountPlays("beep"), 1);

    audio.playlistController().StartPlaylist("Single");
    EXPECT_EQ(Probes::Read("sound.played.step")->ToString(), "1");
    EXPECT_EQ(Probes::Read("sound.played.hum")->ToString(), "0");
    // Group volume times cue volume, 0.8 * 0.5, with no roll-off factor in it.
    EXPECT_EQ(Probes::Read("sound.volume.step")->ToString(), "0.4");
    EXPECT_EQ(Probes::Read("sound.playing.beep")->ToString(), "true");
    EXPECT_EQ(Probes::Read("music.playlist")->ToString(), "Single");
    audio.playlistController().StopPlaylist();
    EXPECT_EQ(Probes::Read("music.playlist")->ToString(), "");
}

}  // namespace
