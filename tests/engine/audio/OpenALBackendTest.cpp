// The OpenAL backend on a real OpenAL implementation (the test environment sets ALSOFT_DRIVERS=null,
// so OpenAL Soft mixes into nothing). Skipped where the build has no OpenAL or no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioManager.h"

using namespace engine;

namespace {

TEST(OpenALBackendTest, PlaysPausesAndStopsVoices) {
    std::unique_ptr<AudioBackend> backend = CreateOpenALBackend();
    if (!backend) GTEST_SKIP() << "no OpenAL device";
    EXPECT_STREQ(backend->name(), "openal");
    AudioClip clip;
    clip.samples.assign(22050, 1000);  // one second
    const AudioBufferId buffer = backend->CreateBuffer(clip);
    ASSERT_NE(buffer, 0u);

    VoiceStart start;
    start.sound = "test";
    start.buffer = buffer;
    start.gain = 0.5f;
    start.spatial = true;
    start.position = Vector3(1.f, 0.f, 2.f);
    const AudioVoiceId voice = backend->Play(start);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->SetListener(Vector3::zero(), Vector3::forward(), Vector3::up());
    backend->SetGain(voice, 0.2f);
    backend->SetPosition(voice, Vector3(-1.f, 0.f, 2.f));
    backend->Pause(voice);
    EXPECT_TRUE(backend->IsPlaying(voice)) << "paused still counts as playing";
    backend->Resume(voice);
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend->Stop(voice);  // twice is harmless

    // A short looping voice keeps playing; a one-shot ends.
    AudioClip blip;
    blip.samples.assign(220, 1000);  // 10 ms
    const AudioBufferId shortBuffer = backend->CreateBuffer(blip);
    start.buffer = shortBuffer;
    start.loop = true;
    const AudioVoiceId looping = backend->Play(start);
    start.loop = false;
    const AudioVoiceId once = backend->Play(start);
    ASSERT_NE(looping, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(looping, once);
    for (int i = 0; i < 100 && backend->IsPlaying(once); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(backend->IsPlaying(once));
    EXPECT_TRUE(backend->IsPlaying(looping));
}

TEST(OpenALBackendTest, ManagerPlaysTheGameBankThroughIt) {
    std::unique_ptr<AudioBackend> backend = CreateOpenALBackend();
    if (!backend) GTEST_SKIP() << "no OpenAL device";
    AudioManager audio(std::move(backend));
    // The device plays in real time: a footstep may be over before a slow (sanitizer) build gets
    // here, so "still playing" is asked of a looping group.
    EXPECT_TRUE(audio.PlaySound3DAtVector("grass_step", Vector3(2.f, 0.f, 1.f)).soundPlayed);
    EXPECT_TRUE(audio.PlaySound("click_button").soundPlayed);
    EXPECT_TRUE(audio.playlistController().StartPlaylist("Chase"));
    EXPECT_TRUE(audio.PlaySound3DAtVector("kart_engine", Vector3(2.f, 0.f, 1.f)).soundPlayed);
    audio.Update(0.02f);
    EXPECT_TRUE(audio.IsSoundGroupPlaying("kart_engine"));
    audio.PauseEverything();
    audio.UnpauseEverything();
    audio.StopEverything();
    EXPECT_FALSE(audio.IsSoundGroupPlaying("kart_engine"));
}

}  // namespace
