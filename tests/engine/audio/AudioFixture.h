#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundBank.h"

namespace engine::test {

// A small bank with known numbers: a 2D beep at volume 0.5, a 3D step with linear roll-off from 1 to
// 11 m, the enemy's voice on the ZOV bus, a loop, two 10 s music clips and a 2 s loop.
inline constexpr const char* kTestBank = R"({
  "buses": [{"name": "ZOV"}, {"name": "SFX"}],
  "groups": {
    "beep":  {"bus": "SFX", "volume": 0.5, "recipe": {"tone": {"freq": 440, "duration": 0.5}}},
    "step":  {"bus": "SFX", "volume": 0.8, "spatial": "3d", "minDistance": 1, "maxDistance": 11, "rolloff": "linear",
              "variations": 3, "voices": 2, "recipe": {"noise": {"duration": 0.2}}},
    "voice": {"bus": "ZOV", "spatial": "3d", "recipe": {"voice": {"duration": 1.0}}},
    "hum":   {"loop": true, "volume": 0.6, "recipe": {"tone": {"freq": 100, "duration": 1.0}}}
  },
  "clips": {
    "a":    {"recipe": {"tone": {"freq": 220, "duration": 10}}},
    "b":    {"recipe": {"tone": {"freq": 330, "duration": 10}}, "volume": 0.5},
    "loop": {"recipe": {"tone": {"freq": 110, "duration": 2}}}
  },
  "playlists": {
    "List":   {"clips": ["a", "b"], "crossfade": 2},
    "Single": {"clips": ["loop"], "crossfade": 1}
  }
})";

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<NullAudioBackend>();
        null = backend.get();
        audio = std::make_unique<AudioManager>(std::move(backend));
        auto bank = std::make_unique<SoundBank>();
        std::vector<std::string> errors;
        ASSERT_TRUE(bank->LoadText(kTestBank, "test.json", errors)) << (errors.empty() ? "" : errors[0]);
        ASSERT_TRUE(bank->Validate(errors)) << (errors.empty() ? "" : errors[0]);
        audio->UseBank(std::move(bank));
    }

    // Real time passing in frames of `step` seconds.
    void Run(float seconds, float step = 0.05f) {
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i) audio->Update(step);
    }

    // The gain the backend has now for the only playing voice of `sound`.
    float GainOf(const std::string& sound) const {
        const auto voices = null->playingVoicesOf(sound);
        EXPECT_EQ(voices.size(), 1u) << sound;
        return voices.empty() ? -1.f : null->voice(voices.front())->gain;
    }

    NullAudioBackend* null = nullptr;
    std::unique_ptr<AudioManager> audio;
};

}  // namespace engine::test
